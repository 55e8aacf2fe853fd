#include "ui/controls/QXTextFieldWithImage.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXTextField.h"
#include "ui/controls/QXVerticalCenterTextField.h"

#include "platform/dispatch.h"

#include <QHBoxLayout>

QXTextFieldWithImage::QXTextFieldWithImage(QWidget *parent, unsigned style)
    : QXView(parent)
    , m_style(style) {
    setupTextFieldWithImage();
}

QXTextFieldWithImage::QXTextFieldWithImage(const QIcon &image, const QIcon &alternateImage, QWidget *parent)
    : QXTextFieldWithImage(parent) {
    if (!image.isNull()) m_imageButton->setIcon(image);
    if (!alternateImage.isNull()) {
        m_imageButton->setAlternateImage(alternateImage);
        m_imageButton->setCheckable(true);
    }
}

void QXTextFieldWithImage::setupTextFieldWithImage() {
    m_textField = new QXVerticalCenterTextField;
    m_textField->setCanMouseDownToChangeInputSourceToEnglish(true);
    m_textField->setFrame(false);
    m_textField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textField->setPlaceholderString(QString());
    QPointer<QXTextFieldWithImage> weakSelf(this);
    m_textField->setFirstResponderCallBack([weakSelf] {
        if (weakSelf) weakSelf->updateBorderColorFocused(true);
    });
    m_textField->installEventFilter(this);
    connect(m_textField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });

    m_imageButton = new QXSystemButton;
    m_imageButton->setImageOnly(true);
    m_imageButton->setBordered(false);
    m_imageButton->setNoHighlights(true);
    m_imageButton->setBackgroundColor(QColor(Qt::transparent));
    m_imageButton->setCornerRadius(3);
    m_imageButton->setFocusPolicy(Qt::NoFocus);
    connect(m_imageButton, &QAbstractButton::clicked, this, [this] { handleImageButtonEvent(); });

    setPlaceholderColor(QXPalette::C103());
    setTextFieldDefaultBorderColor(QXPalette::C103());
    setTextFieldBgColor(QXPalette::C001());
    setTextFieldTextColor(QXPalette::C101());
    setTextFieldHighLightBorderColor(QXPalette::C101());

    m_layout = new QHBoxLayout(this);
    // The border lies over the parts, as a layer's border does over its sublayers.
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    if (m_style != 0) m_layout->addWidget(m_imageButton);
    m_layout->addWidget(m_textField, 1);
    if (m_style == 0) m_layout->addWidget(m_imageButton);
    m_imageButton->setFixedWidth(80);
    m_imageButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_textField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    qxLayer().cornerRadius = 3;
    qxLayer().borderWidth = 1;
    applyEchoMode();
}

bool QXTextFieldWithImage::isShowingHiddenText() const {
    return m_textField->echoMode() == QLineEdit::Password;
}

int QXTextFieldWithImage::state() const {
    return m_imageButton->isChecked() ? 1 : 0;
}

void QXTextFieldWithImage::applyEchoMode() {
    const bool hidden = m_ciphertext && !m_imageButton->isChecked();
    m_textField->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    // Hidden text is Latin only; the readable field switches to Latin on its own.
    m_textField->setAttribute(Qt::WA_InputMethodEnabled, !hidden);
}

void QXTextFieldWithImage::setCiphertext(bool ciphertext) {
    m_ciphertext = ciphertext;
    applyEchoMode();
}

void QXTextFieldWithImage::handleImageButtonEvent() {
    if (m_ciphertext) {
        // The text stays in the field; only what the field shows changes.
        m_password = m_textField->text();
        applyEchoMode();
        makeItFirstResponder();
        update();
    }
    QPointer<QXTextFieldWithImage> control(this);
    qx::dispatch::postToMain([control] {
        if (!control || !control->m_action || (control->m_hasTarget && !control->m_target)) return;
        control->m_action(control);
    });
}

void QXTextFieldWithImage::makeItFirstResponder() {
    m_textField->setFocus(Qt::OtherFocusReason);
}

void QXTextFieldWithImage::addTraget(QObject *target, std::function<void(QXTextFieldWithImage *)> action) {
    m_target = target;
    m_hasTarget = target != nullptr;
    m_action = std::move(action);
}

void QXTextFieldWithImage::updateBorderColorFocused(bool focused) {
    if (!m_borderLess) setQx_borderColor(this, focused ? m_highlightBorderColor : m_defaultBorderColor);
    if (m_focusChangedBlock) m_focusChangedBlock(focused);
}

bool QXTextFieldWithImage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_textField && event->type() == QEvent::FocusOut) updateBorderColorFocused(false);
    return QXView::eventFilter(watched, event);
}

void QXTextFieldWithImage::showEvent(QShowEvent *event) {
    QXView::showEvent(event);
    setCustomizeCursorColor(m_textField, m_cursorColor.value_or(QXPalette::C101()));
}

void QXTextFieldWithImage::controlTextDidChange() {
    m_password = m_textField->text();
    if (const auto delegate = m_delegate.lock()) delegate->textFieldWithImageTextDidChange(m_textField);
    m_subject.sendNext(m_password);
}

void QXTextFieldWithImage::setPlaceholderString(const QString &placeholder) {
    m_placeholderString = placeholder;
    // One field shows both the plain and the hidden text, so the placeholder takes the field's
    // font; the colour is the control's (black when none).
    m_textField->setPlaceholderString(placeholder);
    m_textField->setPlaceholderColor(m_placeholderColor.color.isValid() || m_placeholderColor.isThemed()
                                         ? m_placeholderColor
                                         : APPColor(QColor(Qt::black)));
}

void QXTextFieldWithImage::setPlaceholderColor(const APPColor &color) {
    m_placeholderColor = color;
    m_textField->setPlaceholderColor(color);
}

void QXTextFieldWithImage::setInputFont(const QFont &font) {
    m_inputFont = font;
    m_textField->setFont(font);
    if (!m_placeholderString.isEmpty()) setPlaceholderString(m_placeholderString);
}

QFont QXTextFieldWithImage::plainPlaceholderFont() const {
    return m_inputFont.value_or(m_textField->font());
}

QFont QXTextFieldWithImage::securePlaceholderFont() const {
    return m_inputFont.value_or(QXDigitFontWithWeight(12, QFont::Light));
}

void QXTextFieldWithImage::setTextFieldTextColor(const APPColor &color) {
    m_textColor = color;
    setApp_textColor(m_textField, color);
}

void QXTextFieldWithImage::setTextFieldBgColor(const APPColor &color) {
    m_bgColor = color;
    setQx_backgroundColor(m_textField, color);
}

void QXTextFieldWithImage::setTextFieldDefaultBorderColor(const APPColor &color) {
    m_defaultBorderColor = color;
    if (!m_borderLess) setQx_borderColor(this, color);
}

void QXTextFieldWithImage::setBorderLess(bool borderLess) {
    m_borderLess = borderLess;
    if (borderLess) {
        qxLayer().cornerRadius = 0;
        setApp_borderColor(this, QColor(Qt::transparent));
        qxLayer().borderWidth = 0;
        if (m_layout) m_layout->setContentsMargins(0, 0, 0, 0);
    } else {
        qxLayer().cornerRadius = 3;
        setQx_borderColor(this, m_defaultBorderColor);
        qxLayer().borderWidth = 1;
        if (m_layout) m_layout->setContentsMargins(1, 1, 1, 1);
    }
    update();
}

void QXTextFieldWithImage::setNoRightClipBounds(bool noRightClipBounds) {
    m_noRightClipBounds = noRightClipBounds;
    if (noRightClipBounds) m_imageButton->setCornerRadius(0);
}

void QXTextFieldWithImage::setRightImageWidth(double width) {
    m_rightImageWidth = width;
    m_imageButton->setFixedSize(qRound(width), 30);
}

void QXTextFieldWithImage::setRightImageSize(const QSizeF &size) {
    m_rightImageSize = size;
    m_imageButton->setFixedSize(size.toSize());
}

void QXTextFieldWithImage::setInputFormatter(QValidator *formatter) {
    m_inputFormatter = formatter;
    m_textField->setValidator(formatter);
}

void QXTextFieldWithImage::clear() {
    m_textField->setText(QString());
}

void QXTextFieldWithImage::reset() {
    clear();
    m_password.clear();
}
