#include "ui/popups/QXLoadFailedRetryView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXStringUtil.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

// ---- link label -------------------------------------------------------------------------------

QXHTMLLinkLabel::QXHTMLLinkLabel(QWidget *parent)
    : QXXHTMLLabel(parent)
    , m_textColor(QXPalette::C101())
    , m_linkColor(QXPalette::C104()) {
    // Links only: the text cannot be selected.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    viewport()->setMouseTracking(true);
    // Every link does one thing, whatever its address: nothing is ever opened from here.
    setLinkClickAction([this](const QUrl &, quint64) {
        if (m_linkClickBlock) m_linkClickBlock();
    });
    configureAppearanceIfNeeded();
}

void QXHTMLLinkLabel::configureAppearanceIfNeeded() {
    if (m_appearanceConfigured) return;
    m_appearanceConfigured = true;
    // Runs now (rebuilding a kept text) and after every theme switch.
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("updateAppearance"),
        [](QObject *object, const QVariantList &) { static_cast<QXHTMLLinkLabel *>(object)->reapplyHTML(); });
}

void QXHTMLLinkLabel::setCustomizedHTMLString(const QString &text) {
    m_htmlString = text;
    // Blank text leaves the shown text, as the base does.
    if (!QXIsNonEmptyString(text)) return;
    // Every anchor is a link here, whatever its address ("qx-retry" is none a browser knows):
    // the address is never opened, only the click counts. The rest is inserted as text, so
    // nothing of it is read as markup.
    static const QRegularExpression anchor(QStringLiteral("<a\\s+href=[\"'](.*?)[\"']>(.*?)</a>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    QTextCharFormat plain;
    if (m_font) plain.setFont(*m_font);
    QTextDocument *doc = document();
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    qsizetype at = 0;
    for (auto it = anchor.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart(0) > at) cursor.insertText(text.mid(at, match.capturedStart(0) - at), plain);
        QTextCharFormat link = plain;
        link.setAnchor(true);
        link.setAnchorHref(match.captured(1).isEmpty() ? QStringLiteral("#") : match.captured(1));
        cursor.insertText(match.captured(2), link);
        at = match.capturedEnd(0);
    }
    if (at < text.size()) cursor.insertText(text.mid(at), plain);
    cursor.endEditBlock();
    // A rebuilt text keeps wrapping at the width it was measured for.
    if (const std::optional<qreal> width = textContainerWidth())
        doc->setTextWidth(*width);
    else
        doc->adjustSize();
    updateGeometry();
    recolorLinks();
}

void QXHTMLLinkLabel::reapplyHTML() {
    if (m_htmlString.isEmpty()) return;
    setCustomizedHTMLString(m_htmlString);
}

void QXHTMLLinkLabel::setTextFont(const QFont &font) {
    m_font = font;
    setFont(font);
    reapplyHTML();
}

void QXHTMLLinkLabel::setTextColor(const APPColor &color) {
    m_textColor = color;
    recolorLinks();
}

void QXHTMLLinkLabel::setLinkColor(const APPColor &color) {
    m_linkColor = color;
    recolorLinks();
}

void QXHTMLLinkLabel::setTextAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    recolorLinks();
}

void QXHTMLLinkLabel::recolorLinks() {
    QTextDocument *doc = document();
    if (doc->isEmpty()) return;
    const QColor plain = m_textColor.correctParam();
    const QColor link = m_linkColor.correctParam();
    // Collect first, then paint: changing formats while walking the fragments would split them.
    struct Run {
        int start, length;
        bool link;
    };
    QList<Run> runs;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                runs.append({fragment.position(), fragment.length(), fragment.charFormat().isAnchor()});
        }
    }
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (const Run &run : runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(run.link ? link : plain);
        cursor.mergeCharFormat(format);
    }
    cursor.select(QTextCursor::Document);
    QTextBlockFormat blockFormat;
    blockFormat.setAlignment(m_alignment);
    cursor.mergeBlockFormat(blockFormat);
    cursor.endEditBlock();
    viewport()->update();
    emit textRebuilt();
}

std::optional<QString> QXHTMLLinkLabel::linkAt(const QPoint &point) const {
    if (document()->isEmpty()) return std::nullopt;
    const QString anchor = anchorAt(point);
    if (anchor.isEmpty()) return std::nullopt;
    return anchor;
}

void QXHTMLLinkLabel::mouseMoveEvent(QMouseEvent *event) {
    QXXHTMLLabel::mouseMoveEvent(event);
    viewport()->setCursor(linkAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// ---- retry view -------------------------------------------------------------------------------

QXLoadFailedRetryView::QXLoadFailedRetryView(QWidget *parent)
    : QXView(parent) {
    setupViews();
}

QXLoadFailedRetryView::QXLoadFailedRetryView(const QRect &frame, QWidget *parent)
    : QXView(frame, parent) {
    setupViews();
}

void QXLoadFailedRetryView::setupViews() {
    QWidget::hide();
    setApp_backgroundColor(this, QXPalette::C001());
    QXHTMLLinkLabel *label = messageLabel();
    QPointer<QXLoadFailedRetryView> view(this);
    label->setLinkClickBlock([view] {
        if (view) view->retry();
    });
    applyDefaultMessage();
}

QXHTMLLinkLabel *QXLoadFailedRetryView::messageLabel() {
    if (!m_messageLabel) {
        m_messageLabel = new QXHTMLLinkLabel(this);
        m_messageLabel->setTextFont(QXDigitFontWithWeight(12, QFont::Normal));
        m_messageLabel->setTextColor(QXPalette::C101());
        m_messageLabel->setLinkColor(QXPalette::C104());
        m_messageLabel->setTextAlignment(Qt::AlignHCenter);
    }
    return m_messageLabel;
}

qreal QXLoadFailedRetryView::textWidthForViewWidth(qreal viewWidth) {
    if (!(viewWidth > 48)) return 480;
    return std::min<qreal>(viewWidth - 48, 480);
}

QString QXLoadFailedRetryView::defaultMessage() {
    const QString linkText =
        localizedString(QStringLiteral("desktop_trade_history_tap_to_retry"), "点击重试");
    const QString link = QStringLiteral("<a href=\"qx-retry\">") + linkText + QStringLiteral("</a>");
    QString message = localizedString(QStringLiteral("desktop_trade_history_loading_failed"), QVariantMap(),
                                      "加载失败，{refresh}");
    message.replace(QStringLiteral("{refresh}"), link);
    return message;
}

void QXLoadFailedRetryView::applyDefaultMessage() {
    messageLabel()->setCustomizedHTMLString(defaultMessage());
    updateMessageLayout(true);
}

void QXLoadFailedRetryView::showDefaultFailure() {
    applyDefaultMessage();
    show();
}

void QXLoadFailedRetryView::showMessage(const QString &message) {
    const QString text =
        message.isEmpty()
            ? localizedString(QStringLiteral("desktop_comm_common_request_failed"), "数据请求失败")
            : message;
    messageLabel()->setCustomizedHTMLString(text);
    updateMessageLayout(true);
    show();
}

void QXLoadFailedRetryView::hide() {
    QWidget::hide();
}

void QXLoadFailedRetryView::retry() {
    QPointer<QXLoadFailedRetryView> view(this);
    qx::dispatch::postToMain([view] {
        if (!view) return;
        view->hide();
        if (view->m_retryBlock) view->m_retryBlock();
    });
}

void QXLoadFailedRetryView::updateMessageLayout(bool force) {
    const qreal textWidth = textWidthForViewWidth(width());
    if (!force && std::abs(textWidth - m_lastMeasuredTextWidth) <= 0.5) return;
    m_lastMeasuredTextWidth = textWidth;
    QXHTMLLinkLabel *label = messageLabel();
    label->setTextContainerWidth(textWidth);
    label->document()->setTextWidth(textWidth);
    const qreal measured = std::min<qreal>(label->document()->documentLayout()->documentSize().height(), 200);
    const int w = int(std::ceil(textWidth));
    const int h = int(std::ceil(measured));
    label->setMaximumSize(w, 200);
    label->setMinimumSize(0, 0);
    label->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void QXLoadFailedRetryView::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    updateMessageLayout(false);
    // The label stays centred whether or not it was measured again.
    if (m_messageLabel)
        m_messageLabel->move((width() - m_messageLabel->width()) / 2,
                             (height() - m_messageLabel->height()) / 2);
}

void QXLoadFailedRetryView::mousePressEvent(QMouseEvent *event) {
    // Presses on the overlay reach neither the content behind it nor the window.
    event->accept();
}

void QXLoadFailedRetryView::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
}
