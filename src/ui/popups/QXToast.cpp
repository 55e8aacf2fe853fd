#include "ui/popups/QXToast.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPointer<QXToast> &toastCurrent() {
    static QPointer<QXToast> toast;
    return toast;
}

} // namespace

QXToast::QXToast(const QString &text, bool html, double afterSeconds)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    , m_isHTML(html) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    setApp_backgroundColor(this, QXPalette::C004());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    m_label = new QLabel(this);
    m_label->setFont(QXDigitFont(14));
    // Markup only where asked for; links are never followed from a toast.
    m_label->setTextFormat(html ? Qt::RichText : Qt::PlainText);
    m_label->setOpenExternalLinks(false);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setWordWrap(true);
    m_label->setMaximumWidth(400);
    m_label->setText(text);
    setApp_textColor(m_label, QXPalette::C101());
    layout->addWidget(m_label);
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QPointer<QXToast> self(this);
    qx::dispatch::runOnMainAfter(qint64(afterSeconds * 1000), [self] {
        if (self) self->close();
    });
}

QXToast *QXToast::toastWithLabelString(const QString &text) {
    if (text.contains(QStringLiteral("</")) && text.contains(u'>')) return toastWithHTMLString(text);
    return toastWithLabelString(text, 2);
}

QXToast *QXToast::toastWithLabelString(const QString &text, double afterSeconds) {
    auto *toast = new QXToast(text, false, afterSeconds);
    toast->show();
    toastCurrent() = toast;
    return toast;
}

QXToast *QXToast::toastWithHTMLString(const QString &html) {
    auto *toast = new QXToast(html, true, 2);
    toast->show();
    toastCurrent() = toast;
    return toast;
}

QString QXToast::text() const {
    return m_label->text();
}

QXToast *QXToast::current() {
    return toastCurrent();
}
