#include "ui/controls/QXLabel.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXTextField.h"

#include "core/utilities/QXAttributedTextHTML.h"
#include "platform/dispatch.h"

#include <QMouseEvent>
#include <QTextDocumentFragment>
#include <QUrl>

// ---- QXLabel ------------------------------------------------------------------------------------

QXLabel::QXLabel(QWidget *parent)
    : QLabel(parent) {
    // A string value is shown as it stands; markup only where an owner asks for rich text.
    setTextFormat(Qt::PlainText);
    qx_labelStyle(this);
}

QXLabel::QXLabel(qint64 type, QWidget *parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    qx_labelStyle(this);
    m_recognisesClicks = type == 1 || type == 2 || type == 3;
    setType(type);
}

void QXLabel::setType(qint64 type) {
    m_type = type;
    resetCursorRects();
    if (type == 2) addStringValueWithUnderline(true);
    setToolTip(type == 1 || type == 3 ? text() : QString());
}

void QXLabel::resetCursorRects() {
    if (m_type == 1 || m_type == 3)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void QXLabel::setStringValue(const std::optional<QString> &text) {
    const QString value = text.value_or(QString());
    setText(value);
    if (m_type == 1 || m_type == 3) setToolTip(value);
}

void QXLabel::addStringValueWithUnderline(bool underline) {
    if (textFormat() != Qt::PlainText) {
        const bool rich = textFormat() == Qt::RichText || Qt::mightBeRichText(text());
        const QString plain = rich ? QTextDocumentFragment::fromHtml(text()).toPlainText() : text();
        setTextFormat(Qt::PlainText);
        setText(plain);
    }
    if (font().underline() == underline) return;
    QFont underlined = font();
    underlined.setUnderline(underline);
    setFont(underlined);
}

void QXLabel::setAction(QObject *target, std::function<void(QXLabel *)> action) {
    m_target = target;
    m_hasTarget = target != nullptr;
    m_action = std::move(action);
}

void QXLabel::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    if (m_type == 1) addStringValueWithUnderline(true);
}

void QXLabel::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    if (m_type == 1) addStringValueWithUnderline(false);
}

void QXLabel::mousePressEvent(QMouseEvent *event) {
    QLabel::mousePressEvent(event);
    if (m_recognisesClicks && event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
    }
}

void QXLabel::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    if (!m_recognisesClicks || event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    event->accept();
    // A click ends inside the label; released outside it is no click.
    if (rect().contains(event->position().toPoint())) handleClickEvent();
}

void QXLabel::handleClickEvent() {
    QPointer<QXLabel> label(this);
    qx::dispatch::postToMain([label] {
        if (!label) return;
        emit label->clicked(label);
        if (!label || !label->m_action || (label->m_hasTarget && !label->m_target)) return;
        label->m_action(label);
    });
}

// ---- QXHTMLLabel --------------------------------------------------------------------------------

QXHTMLLabel::QXHTMLLabel(QWidget *parent)
    : QXLabel(parent) {
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("appearanceChangedAction"), [](QObject *object, const QVariantList &) {
            static_cast<QXHTMLLabel *>(object)->appearanceChangedAction();
        });
}

void QXHTMLLabel::setHtmlString(const std::optional<QString> &html) {
    m_htmlString = html;
    customizedAttributedString();
}

void QXHTMLLabel::customizedAttributedString() {
    if (!m_htmlString) return;
    if (const auto text = QXAttributedTextHTML::attributedStringFromHTML(*m_htmlString)) {
        setTextFormat(Qt::RichText);
        setText(qx_richTextFromAttributedText(*text));
    } else {
        setTextFormat(Qt::PlainText);
        setText(*m_htmlString);
    }
}

// ---- QXSetLabel ---------------------------------------------------------------------------------

QXSetLabel::QXSetLabel(QWidget *parent)
    : QLineEdit(parent) {
    qx_labelStyle(this);
    setFont(QXDigitFont(9));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::NoFocus);
}

void QXSetLabel::addAttributes() {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setApp_textColor(this, QXPalette::C101());
}

void QXSetLabel::setStringValue(const std::optional<QString> &text) {
    setText(text.value_or(QString()));
    setCursorPosition(0); // a long text shows its start, cut at the end
    setToolTip(text.value_or(QString()));
}

void QXSetLabel::beginEdit() {
    setReadOnly(false);
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

void QXSetLabel::endEidt() {
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    if (QWidget *w = window(); w && w->focusWidget()) w->focusWidget()->clearFocus();
}

// ---- QXInternalGroupItemLabel -------------------------------------------------------------------

QXInternalGroupItemLabel::QXInternalGroupItemLabel(QWidget *parent)
    : QXLabel(parent) {
    resetCursorRects();
}

void QXInternalGroupItemLabel::resetCursorRects() {
    setCursor(Qt::PointingHandCursor);
}

// ---- rich text ----------------------------------------------------------------------------------

QString qx_richTextFromAttributedText(const QXAttributedText &text) {
    QString html;
    for (const auto &run : text.runs()) {
        QString piece = text.text().mid(run.start, run.length).toHtmlEscaped();
        piece.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        const QXTextAttributes &a = run.attributes;
        QStringList style;
        if (a.foregroundColor)
            style << QStringLiteral("color:%1")
                         .arg(QXPalette::colorForReference(*a.foregroundColor)
                                  .correctParam()
                                  .name(QColor::HexArgb));
        if (a.font) {
            const QFont font = QXFontFromDescriptor(*a.font);
            style << QStringLiteral("font-size:%1px").arg(a.font->pointSize);
            style << QStringLiteral("font-weight:%1").arg(font.weight());
            if (font.italic()) style << QStringLiteral("font-style:italic");
        }
        const bool underline = a.underlineStyle ? *a.underlineStyle != 0 : a.underline.value_or(false);
        QStringList decoration;
        if (underline) decoration << QStringLiteral("underline");
        if (a.strikethrough.value_or(false)) decoration << QStringLiteral("line-through");
        if (!decoration.isEmpty()) style << QStringLiteral("text-decoration:%1").arg(decoration.join(u' '));
        if (!style.isEmpty())
            piece = QStringLiteral("<span style=\"%1\">%2</span>").arg(style.join(u';'), piece);
        if (a.link) {
            const QUrl url(*a.link);
            const QString scheme = url.scheme().toLower();
            if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
                piece = QStringLiteral("<a href=\"%1\">%2</a>")
                            .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), piece);
        }
        html += piece;
    }
    return html;
}
