#include "ui/controls/QXXButton.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/controls/QXKeyView.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

bool qxxButtonIsEnterKey(const QKeyEvent *event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

QXXButton::QXXButton(QWidget *parent)
    : QAbstractButton(parent) {
    // Not bordered, no focus ring: the look comes from the per-look values alone.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setFont(QXDigitFont(12));
    setButtonState(QXXButtonState::normal);
    setTitleColor(QColor(Qt::black), QXXButtonState::normal);
    setBackgroundColor(QColor(Qt::transparent), QXXButtonState::normal);
    // Connected first, so the look changes before any action runs.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_look.clicked(isChecked())) applyShownLook();
    });
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("appearanceChanged"),
        [](QObject *object, const QVariantList &) { static_cast<QXXButton *>(object)->appearanceChanged(); });
    updateCursor();
}

QXXButton::~QXXButton() = default;

QXXButton *QXXButton::buttonWithTitle(const QString &title, const QIcon &image, QObject *target,
                                      std::function<void()> action) {
    auto *button = new QXXButton;
    button->setText(title);
    button->setIcon(image);
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, target ? target : button,
                         [action = std::move(action)] { action(); });
    return button;
}

QXXButton *QXXButton::buttonWithTitle(const QString &title, QObject *target, std::function<void()> action) {
    return buttonWithTitle(title, QIcon(), target, std::move(action));
}

QXXButton *QXXButton::buttonWithImage(const QIcon &image, QObject *target, std::function<void()> action) {
    auto *button = buttonWithTitle(QString(), image, target, std::move(action));
    button->setImageOnly(true);
    return button;
}

// ---- per-look values ------------------------------------------------------------------------

QXXButtonLookRecord &QXXButton::validateAppearanceWithControlState(QXXButtonState state) {
    return m_appearances[unsigned(state)];
}

void QXXButton::setTitle(const QString &title, QXXButtonState state) {
    // A null title would read as "no title": an empty one is stored as given.
    validateAppearanceWithControlState(state).appearance.title =
        title.isNull() ? QString(QLatin1String("")) : title;
    applyShownLook();
}

void QXXButton::setImage(const APPImage &image, QXXButtonState state) {
    validateAppearanceWithControlState(state).appearance.image = image;
    applyShownLook();
}

void QXXButton::setAttributedTitle(const QXAttributedText &title, QXXButtonState state) {
    validateAppearanceWithControlState(state).appearance.attibutedTitle = title;
    applyShownLook();
}

void QXXButton::setTitleColor(const APPColor &color, QXXButtonState state) {
    auto &record = validateAppearanceWithControlState(state);
    const bool disabled = APPAppearanceManager::sharedManager().chameleonDisabled(this);
    record.appearance.setTitleColor(color, disabled);
    record.hasTitleColor = true;
    applyShownLook();
}

void QXXButton::setBackgroundColor(const APPColor &color, QXXButtonState state) {
    auto &record = validateAppearanceWithControlState(state);
    const bool disabled = APPAppearanceManager::sharedManager().chameleonDisabled(this);
    record.appearance.setBackgroundColor(color, disabled);
    record.hasBackgroundColor = true;
    applyShownLook();
}

QString QXXButton::titleForState(QXXButtonState state) const {
    const auto it = m_appearances.constFind(unsigned(state));
    return it == m_appearances.cend() ? QString() : it->appearance.title;
}

QIcon QXXButton::imageForState(QXXButtonState state) const {
    const auto it = m_appearances.constFind(unsigned(state));
    return it == m_appearances.cend() ? QIcon() : it->appearance.image.image;
}

std::optional<QXAttributedText> QXXButton::attributedTitleForState(QXXButtonState state) const {
    const auto it = m_appearances.constFind(unsigned(state));
    return it == m_appearances.cend() ? std::nullopt : it->appearance.attibutedTitle;
}

std::optional<QColor> QXXButton::titleColorForState(QXXButtonState state) const {
    const auto it = m_appearances.constFind(unsigned(state));
    if (it == m_appearances.cend() || !it->hasTitleColor) return std::nullopt;
    return it->appearance.titleColor.correctParam();
}

std::optional<QColor> QXXButton::backgroundColorForState(QXXButtonState state) const {
    const auto it = m_appearances.constFind(unsigned(state));
    if (it == m_appearances.cend() || !it->hasBackgroundColor) return std::nullopt;
    return it->appearance.backgroundColor.correctParam();
}

// ---- looks ----------------------------------------------------------------------------------

void QXXButton::setButtonState(QXXButtonState state) {
    if (m_look.setButtonState(state)) applyShownLook();
}

void QXXButton::setSelectedState() {
    setChecked(true);
    if (m_look.setSelectedState()) applyShownLook();
}

void QXXButton::setNormalState() {
    setChecked(false);
    if (m_look.setNormalState()) applyShownLook();
}

void QXXButton::clearPreviewState() {
    m_look.clearPreviewState();
}

void QXXButton::clearMouseEnterState() {
    m_look.clearMouseEnterState();
}

void QXXButton::setEnabled(bool enabled) {
    QAbstractButton::setEnabled(enabled);
}

void QXXButton::changeEvent(QEvent *event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (m_look.setEnabled(isEnabled())) applyShownLook();
        updateCursor();
    }
}

void QXXButton::applyShownLook() {
    changeAttributeWithState(m_look.shown());
}

void QXXButton::changeAttributeWithState(QXXButtonState state) {
    const QXXButtonAppliedLook look = QXXButtonLook::resolve(m_appearances, state);
    if (look.backgroundColor) setPrivateBackgroundColor(look.backgroundColor->correctParam());
    if (look.titleColor) setTitleColor(*look.titleColor);
    if (look.title) {
        setText(*look.title);
        m_attributedTitle.reset();
    }
    if (look.image) setIcon(look.image->correctImage());
    if (look.attibutedTitle) m_attributedTitle = look.attibutedTitle;
    updateGeometry();
    update();
}

// ---- drawing --------------------------------------------------------------------------------

void QXXButton::setTitleColor(const APPColor &color) {
    m_titleColor = color;
    update();
}

void QXXButton::setPrivateBackgroundColor(const QColor &color) {
    m_layer.backgroundColor = color;
    update();
}

void QXXButton::setInset(const QXEdgeInsets &inset) {
    m_inset = inset;
    updateGeometry();
    update();
}

QRect QXXButton::rectWithInset(const QRect &frame) const {
    return QRectF(m_inset.left, m_inset.top, frame.width() - m_inset.left - m_inset.right,
                  frame.height() - m_inset.top - m_inset.bottom)
        .toRect();
}

void QXXButton::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void QXXButton::setImageOnly(bool imageOnly) {
    m_imageOnly = imageOnly;
    updateGeometry();
    update();
}

QString QXXButton::displayedTitle() const {
    return m_attributedTitle ? m_attributedTitle->text() : text();
}

QColor QXXButton::displayedTitleColor() const {
    const QColor color = m_titleColor.correctParam();
    return color.isValid() ? color : QColor(Qt::black);
}

void QXXButton::setMouseEnteredBlock(std::function<void(QEnterEvent *)> block) {
    m_mouseEnteredBlock = std::move(block);
}

QSize QXXButton::sizeHint() const {
    const QString title = m_imageOnly ? QString() : displayedTitle();
    const QFontMetrics metrics(font());
    int width = title.isEmpty() ? 0 : metrics.horizontalAdvance(title);
    int height = title.isEmpty() ? 0 : metrics.height();
    if (!icon().isNull()) {
        const QSize image = iconSize();
        width += image.width() + (title.isEmpty() ? 0 : 4);
        height = std::max(height, image.height());
    }
    return QSize(width + qRound(m_inset.left + m_inset.right), height + qRound(m_inset.top + m_inset.bottom));
}

void QXXButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_layer.paint(painter, rect());
    const QRect content = rectWithInset(rect());
    const QString title = m_imageOnly ? QString() : displayedTitle();
    QRect textRect = content;
    if (!icon().isNull()) {
        const QSize image = iconSize();
        QRect imageRect(QPoint(), image);
        if (title.isEmpty()) {
            imageRect.moveCenter(content.center());
        } else {
            const int textWidth = painter.fontMetrics().horizontalAdvance(title);
            const int total = image.width() + 4 + textWidth;
            int left = content.left();
            if (m_alignment & Qt::AlignHCenter)
                left = content.left() + (content.width() - total) / 2;
            else if (m_alignment & Qt::AlignRight)
                left = content.right() - total;
            imageRect.moveTo(left, content.top() + (content.height() - image.height()) / 2);
            textRect.setLeft(imageRect.right() + 5);
        }
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        icon().paint(&painter, imageRect, Qt::AlignCenter, mode, isChecked() ? QIcon::On : QIcon::Off);
        if (title.isEmpty()) return;
    }
    if (title.isEmpty()) return;
    // Only the characters: the title's own attributes are not drawn.
    painter.setFont(font());
    painter.setPen(displayedTitleColor());
    const Qt::Alignment alignment = icon().isNull() ? m_alignment : (Qt::AlignLeft | Qt::AlignVCenter);
    painter.drawText(textRect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, title);
}

void QXXButton::enterEvent(QEnterEvent *event) {
    QAbstractButton::enterEvent(event);
    if (m_mouseEnteredBlock) m_mouseEnteredBlock(event);
    if (m_look.pointerEntered(isEnabled())) applyShownLook();
}

void QXXButton::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    if (m_look.pointerExited()) applyShownLook();
}

void QXXButton::keyPressEvent(QKeyEvent *event) {
    if (canBeKeyView(this) && qxxButtonIsEnterKey(event) && isEnabled() && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void QXXButton::focusInEvent(QFocusEvent *event) {
    QAbstractButton::focusInEvent(event);
    if (canBeKeyView(this)) becomeKeyView(this);
}

void QXXButton::focusOutEvent(QFocusEvent *event) {
    QAbstractButton::focusOutEvent(event);
    if (canBeKeyView(this)) resignKeyView(this);
}

void QXXButton::appearanceChanged() {
    // The look's background and image were resolved for the theme when the look was applied:
    // resolve them again for the new one (this also repaints, so the title colour follows).
    applyShownLook();
}

void QXXButton::updateCursor() {
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
