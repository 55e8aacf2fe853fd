#include "ui/popups/QXToast.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXHTMLLabel.h"
#include "ui/views/QXView.h"
#include "ui/views/QXWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPointer<QXToast> &toastCurrent() {
    static QPointer<QXToast> toast;
    return toast;
}

} // namespace

QXToast::QXToast(QWidget *content, const QString &text, bool html, double afterSeconds)
    : QWidget(nullptr, toastWindowFlags())
    , m_content(content)
    , m_text(text)
    , m_isHTML(html) {
    setUpToastWindow(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_card = QXView::make<QXView>();
    m_card->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_card->qxLayer().cornerRadius = cornerRadius;
    setApp_backgroundColor(m_card, QXPalette::C001());
    layout->addWidget(m_card);
    QSize contentSize;
    if (content) {
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->setParent(m_card);
        content->setMaximumWidth(std::min(content->maximumWidth(), maxContentWidth));
        contentSize = contentSizeForView(content);
        content->setGeometry(QRect(QPoint(horizontalInset, verticalInset), contentSize));
        content->show();
    }
    const QSize card = cardSize(contentSize);
    m_card->setFixedSize(card);
    setFixedSize(card);
    qx_centerAtScreen(this);
    QPointer<QXToast> self(this);
    // The delay is timed on the current clock; 0 closes on the next pass of the main queue.
    qx::dispatch::runOnMainAfter(qint64(std::max(0.0, afterSeconds) * 1000), [self] {
        if (self) self->close();
    });
}

QXToast *QXToast::present(QXToast *toast) {
    // On top of the others by its flags, without taking the focus.
    toast->show();
    toastCurrent() = toast;
    return toast;
}

Qt::WindowFlags QXToast::toastWindowFlags() {
    return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
           Qt::WindowDoesNotAcceptFocus;
}

void QXToast::setUpToastWindow(QWidget *window) {
    if (!window) return;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A clear window: only the rounded card shows.
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

bool QXToast::isHTMLText(const QString &text) {
    return text.contains(QStringLiteral("</")) && text.contains(u'>');
}

QXToast *QXToast::toastWithLabelString(const QString &text) {
    if (isHTMLText(text)) return toastWithHTMLString(text);
    return toastWithLabelString(text, defaultDuration);
}

QXToast *QXToast::toastWithLabelString(const QString &text, double afterSeconds) {
    return present(new QXToast(htmlViewWithString(text), text, false, afterSeconds));
}

QXToast *QXToast::toastWithHTMLString(const QString &html) {
    return present(new QXToast(htmlWithString(html), html, true, defaultDuration));
}

QXToast *QXToast::toastWithView(QWidget *view) {
    return toastWithView(view, defaultDuration);
}

QXToast *QXToast::toastWithView(QWidget *view, double afterSeconds) {
    return present(new QXToast(view, QString(), false, afterSeconds));
}

QLabel *QXToast::htmlViewWithString(const QString &text) {
    auto *label = new QLabel;
    label->setFont(QXDigitFont(13));
    // Markup only in the HTML form; the plain form shows the text as it stands.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(true);
    label->setText(text);
    setApp_textColor(label, QXPalette::C101());
    return label;
}

QXXHTMLLabel *QXToast::htmlWithString(const QString &html) {
    auto *label = new QXXHTMLLabel;
    label->setFont(QXDigitFont(13));
    label->setMaximumWidth(htmlContentWidth);
    label->setTextContainerWidth(htmlContentWidth);
    // A toast ignores the mouse, so its links are only shown, never followed.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setLinkClickAction([](const QUrl &, quint64) {});
    label->document()->setDefaultStyleSheet(QStringLiteral("a { color: %1; text-decoration: none; }")
                                                .arg(QXPalette::C102().correctParam().name(QColor::HexArgb)));
    label->document()->setDefaultFont(label->font());
    setApp_textColor(label, QXPalette::C101());
    label->setHTMLString(html);
    // The text is laid out 300 wide whatever the label's own size.
    label->document()->setTextWidth(htmlContentWidth);
    return label;
}

QSize QXToast::contentSizeForView(QWidget *view) {
    if (!view) return {};
    int preferred = view->sizeHint().expandedTo(view->minimumSize()).width();
    // A wrapping label prefers its unwrapped width (Qt's hint for it is a compromise shape).
    if (auto *label = qobject_cast<QLabel *>(view); label && label->wordWrap() && !label->text().isEmpty()) {
        const QRect natural =
            label->fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, label->text());
        const QMargins margins = label->contentsMargins();
        preferred = natural.width() + margins.left() + margins.right() + 2 * label->margin() + 1;
    }
    const int width = std::clamp(preferred, 0, std::min(maxContentWidth, view->maximumWidth()));
    const int height = view->hasHeightForWidth() ? view->heightForWidth(width) : view->sizeHint().height();
    return {width, std::max(0, height)};
}

QString QXToast::text() const {
    return m_text;
}

QXToast *QXToast::current() {
    return toastCurrent();
}

QXToastWindowController::QXToastWindowController(QXViewController *viewController, unsigned windowMask,
                                                 QObject *parent)
    : QXWindowController(viewController, windowMask, parent) {
    QXWindow *host = window();
    host->setAttribute(Qt::WA_TransparentForMouseEvents);
    host->setAttribute(Qt::WA_TranslucentBackground);
    host->setWindowFlag(Qt::WindowTransparentForInput);
    setApp_backgroundColor(host, QColor(Qt::transparent));
}
