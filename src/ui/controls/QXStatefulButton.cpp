#include "ui/controls/QXStatefulButton.h"

#include "core/persistence/QXPreferenceMonitor.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXKeyView.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

// Space between the image and the title.
constexpr qreal kStatefulImageTitleGap = 2;

} // namespace

// ---- initialisers -------------------------------------------------------------------------------

QXStatefulButton::QXStatefulButton(QWidget *parent)
    : QXStatefulButton(QRect(), parent) {}

QXStatefulButton::QXStatefulButton(const QRect &frame, QWidget *parent)
    : QXStatefulButton(Init::frame, QString(), APPImage(), nullptr, nullptr, parent) {
    setGeometry(frame);
}

QXStatefulButton::QXStatefulButton(QObject *target, Action action, QWidget *parent)
    : QXStatefulButton(Init::target, QString(), APPImage(), target, std::move(action), parent) {}

QXStatefulButton::QXStatefulButton(const QString &title, QObject *target, Action action, QWidget *parent)
    : QXStatefulButton(Init::title, title, APPImage(), target, std::move(action), parent) {}

QXStatefulButton::QXStatefulButton(const APPImage &image, QObject *target, Action action, QWidget *parent)
    : QXStatefulButton(Init::image, QString(), image, target, std::move(action), parent) {}

QXStatefulButton *QXStatefulButton::initWithRadioButtonWithTitle(const QString &title, QObject *target,
                                                                 Action action, QWidget *parent) {
    return new QXStatefulButton(Init::radio, title, APPImage(), target, std::move(action), parent);
}

QXStatefulButton *QXStatefulButton::initWithCheckboxWithTitle(const QString &title, QObject *target,
                                                              Action action, QWidget *parent) {
    return new QXStatefulButton(Init::check, title, APPImage(), target, std::move(action), parent);
}

QXStatefulButton *QXStatefulButton::initWithCheckboxOnly(QObject *target, Action action, QWidget *parent) {
    return new QXStatefulButton(Init::checkOnly, QString(), APPImage(), target, std::move(action), parent);
}

QXStatefulButton *QXStatefulButton::initWithPositiveButtonWithTitle(const QString &title, QObject *target,
                                                                    Action action, QWidget *parent) {
    return new QXStatefulButton(Init::positive, title, APPImage(), target, std::move(action), parent);
}

QXStatefulButton *QXStatefulButton::initWithNegativeButtonWithTitle(const QString &title, QObject *target,
                                                                    Action action, QWidget *parent) {
    return new QXStatefulButton(Init::negative, title, APPImage(), target, std::move(action), parent);
}

QXStatefulButton::QXStatefulButton(Init kind, const QString &title, const APPImage &image, QObject *target,
                                   Action action, QWidget *parent)
    : QAbstractButton(parent) {
    // Steps before the common setup.
    if (kind != Init::frame) resize(kind == Init::checkOnly ? QSize(20, 16) : QSize(100, 30));
    switch (kind) {
    case Init::frame:
    case Init::target:
        break;
    case Init::title:
    case Init::positive:
    case Init::negative:
        setText(title);
        break;
    case Init::image:
        setText(QString());
        setImage(image, {QXStatefulTrackingCategory::unselectedNormal});
        break;
    case Init::radio:
    case Init::check:
        setText(QStringLiteral(" ") + title);
        m_imagePosition = ImagePosition::imageLeading;
        break;
    case Init::checkOnly:
        setText(QString());
        m_imagePosition = ImagePosition::imageOnly;
        break;
    }
    if (kind == Init::radio) m_systemState = QXStatefulSystemState::radio;
    if (kind == Init::check || kind == Init::checkOnly) m_systemState = QXStatefulSystemState::check;
    if (kind == Init::positive) m_systemState = QXStatefulSystemState::positive;
    if (kind == Init::negative) m_systemState = QXStatefulSystemState::negative;
    if (kind == Init::positive || kind == Init::negative) m_layer.cornerRadius = 2;
    if (kind != Init::frame) setTarget(target, std::move(action));

    commonSetup();

    // Steps after it.
    if (kind == Init::target) setText(QString());
    if (kind == Init::radio || kind == Init::check || kind == Init::checkOnly) {
        setColor(QXPalette::C119(),
                 {QXStatefulTrackingCategory::unselectedDisable, QXStatefulTrackingCategory::selectedDisable,
                  QXStatefulTrackingCategory::mixedDisable});
        setColor(QXPalette::C101(), {QXStatefulTrackingCategory::unselectedNormal});
    }
    if (kind != Init::frame) updateAppearance(QXStatefulControlState::normal);
}

QXStatefulButton::~QXStatefulButton() = default;

void QXStatefulButton::commonSetup() {
    // Not bordered, no focus ring, no press highlight: the look comes from the categories alone.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(canBeKeyView(this) ? Qt::StrongFocus : Qt::NoFocus);
    setFont(QXDigitFont(14));
    connect(this, &QAbstractButton::clicked, this, &QXStatefulButton::handleClick);
    // The theme: the engine's switch, and the theme preference the settings post.
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this,
            [this] { updateAppearance(QXStatefulControlState::normal); });
    QPointer<QXStatefulButton> weak(this);
    QXPreferenceMonitor::monitorPreferenceBlock(
        this, QXPreferencesChanges::theme(), [weak](const qx::Notification &) {
            if (weak) weak->updateAppearance(QXStatefulControlState::normal);
        });
}

// ---- per-category values ------------------------------------------------------------------------

namespace {

template <class V>
void statefulStore(QMap<QXStatefulTrackingCategory, V> &map, const std::optional<V> &value,
                   const QList<QXStatefulTrackingCategory> &categories) {
    for (const QXStatefulTrackingCategory category : categories) {
        if (value)
            map.insert(category, *value);
        else
            map.remove(category);
    }
}

// A colour is "none" when invalid; a themed one is kept as its record.
std::optional<APPColor> statefulColorValue(const APPColor &color) {
    if (!color.color.isValid() && !color.isThemed()) return std::nullopt;
    return color;
}

} // namespace

void QXStatefulButton::setImage(const APPImage &image, const Categories &categories) {
    statefulStore(m_caches.imagesCache, image.isNull() ? std::nullopt : std::optional<APPImage>(image),
                  categories);
}

void QXStatefulButton::setColor(const APPColor &color, const Categories &categories) {
    statefulStore(m_caches.colorsCache, statefulColorValue(color), categories);
}

void QXStatefulButton::setBackgroundColor(const APPColor &color, const Categories &categories) {
    statefulStore(m_caches.backgroundColorsCache, statefulColorValue(color), categories);
}

void QXStatefulButton::setBorderColor(const APPColor &color, const Categories &categories) {
    statefulStore(m_caches.borderColorsCache, statefulColorValue(color), categories);
}

void QXStatefulButton::setFont(const std::optional<QFont> &font, const Categories &categories) {
    statefulStore(m_caches.stateFontCache, font, categories);
}

void QXStatefulButton::setToolTip(const QString &toolTip, const Categories &categories) {
    statefulStore(m_caches.toolTipsCache, toolTip.isNull() ? std::nullopt : std::optional<QString>(toolTip),
                  categories);
}

void QXStatefulButton::objc_setWithImage(const APPImage &image, qint64 category) {
    if (const auto c = QXStatefulTracking::category(category)) setImage(image, {*c});
}

void QXStatefulButton::objc_setWithColor(const APPColor &color, qint64 category) {
    if (const auto c = QXStatefulTracking::category(category)) setColor(color, {*c});
}

void QXStatefulButton::objc_setWithBackgroundColor(const APPColor &color, qint64 category) {
    if (const auto c = QXStatefulTracking::category(category)) setBackgroundColor(color, {*c});
}

void QXStatefulButton::objc_setWithBorderColor(const APPColor &color, qint64 category) {
    if (const auto c = QXStatefulTracking::category(category)) setBorderColor(color, {*c});
}

void QXStatefulButton::objc_setWithStateFont(const std::optional<QFont> &font, qint64 category) {
    if (const auto c = QXStatefulTracking::category(category)) setFont(font, Categories{*c});
}

void QXStatefulButton::objc_setWithToolTip(const QString &toolTip, qint64 category) {
    if (const auto c = QXStatefulTracking::category(category)) setToolTip(toolTip, Categories{*c});
}

// ---- properties -----------------------------------------------------------------------------------

void QXStatefulButton::setCustomizedState(std::optional<qint64> state) {
    m_customizedState = state;
    updateAppearance(QXStatefulControlState::normal);
}

QRectF QXStatefulButton::contentRect() const {
    return QRectF(m_contentInsets.left, m_contentInsets.top,
                  width() - m_contentInsets.left - m_contentInsets.right,
                  height() - m_contentInsets.top - m_contentInsets.bottom);
}

void QXStatefulButton::setState(qint64 state) {
    if (state > 0)
        m_state = QXStatefulStateOn;
    else if (state < 0)
        m_state = m_allowsMixedState ? QXStatefulStateMixed : QXStatefulStateOn;
    else
        m_state = QXStatefulStateOff;
    // With a customised state the look ignores this one.
    if (!m_customizedState) updateAppearance(QXStatefulControlState::normal);
}

void QXStatefulButton::setAllowsMixedState(bool allows) {
    m_allowsMixedState = allows;
    updateAppearance(QXStatefulControlState::normal);
}

void QXStatefulButton::setEnabled(bool enabled) {
    m_cachedEnableState = enabled;
    // A press in progress ends without a click.
    if (!enabled && isDown()) setDown(false);
    updateAppearance(enabled ? QXStatefulControlState::normal : QXStatefulControlState::disable);
}

void QXStatefulButton::objc_setIsEnabled(bool enabled) {
    m_systemState = enabled ? QXStatefulSystemState::positive : QXStatefulSystemState::negative;
    updateAppearance(QXStatefulControlState::normal);
}

QString QXStatefulButton::title() const {
    const QString t = text();
    return t.isNull() ? QStringLiteral("") : t;
}

void QXStatefulButton::setTitle(const QString &title) {
    setText(title);
    updateGeometry();
    updateAppearance(QXStatefulControlState::normal);
}

void QXStatefulButton::setFont(const QFont &font) {
    QAbstractButton::setFont(font);
    std::optional<QColor> color;
    if (m_systemState == QXStatefulSystemState::positive)
        color = QXPalette::C106().color;
    else if (m_systemState == QXStatefulSystemState::negative)
        color = QXPalette::C105().color;
    else
        color = this->color(trackingCategory(QXStatefulControlState::normal));
    applyTitleAttributes(color);
    updateGeometry();
}

void QXStatefulButton::setImagePosition(ImagePosition position) {
    m_imagePosition = position;
    updateGeometry();
    update();
}

void QXStatefulButton::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

// ---- the action -------------------------------------------------------------------------------------

void QXStatefulButton::setTarget(QObject *target, Action action) {
    m_target = target;
    m_hasTarget = target != nullptr;
    m_action = std::move(action);
}

bool QXStatefulButton::sendAction() {
    // A disabled button never sends, whatever path the click came by.
    if (!m_cachedEnableState) return false;
    QPointer<QXStatefulButton> self(this);
    updateAppearance(QXStatefulControlState::hover);
    bool sent = false;
    if (m_action && (!m_hasTarget || m_target)) {
        const Action action = m_action; // the action may replace itself
        action(this);
        sent = true;
    }
    if (!self) return sent;
    if (isSignalConnected(QMetaMethod::fromSignal(&QXStatefulButton::actionSent))) {
        emit actionSent(this);
        sent = true;
    }
    return sent;
}

void QXStatefulButton::handleClick() {
    if (!m_cachedEnableState) return;
    if (m_togglesOnClick) setState(m_state == QXStatefulStateOff ? QXStatefulStateOn : QXStatefulStateOff);
    sendAction();
}

// ---- the look -------------------------------------------------------------------------------------------

QXStatefulTrackingCategory QXStatefulButton::trackingCategory(QXStatefulControlState c) const {
    return QXStatefulTracking::category(m_customizedState.value_or(m_state), c);
}

std::optional<APPImage> QXStatefulButton::image(QXStatefulTrackingCategory category) const {
    return QXStatefulButtonLook(m_caches, m_systemState).image(category);
}

std::optional<QColor> QXStatefulButton::color(QXStatefulTrackingCategory category) const {
    return QXStatefulButtonLook(m_caches, m_systemState).color(category);
}

std::optional<APPColor> QXStatefulButton::backgroundColor(QXStatefulTrackingCategory category) const {
    return QXStatefulButtonLook(m_caches, m_systemState).backgroundColor(category);
}

std::optional<APPColor> QXStatefulButton::borderColor(QXStatefulTrackingCategory category) const {
    return QXStatefulButtonLook(m_caches, m_systemState).borderColor(category);
}

std::optional<QFont> QXStatefulButton::font(QXStatefulTrackingCategory category) const {
    return QXStatefulButtonLook(m_caches, m_systemState).font(category);
}

std::optional<QString> QXStatefulButton::toolTip(QXStatefulTrackingCategory category) const {
    return QXStatefulButtonLook(m_caches, m_systemState).toolTip(category);
}

void QXStatefulButton::applyTitleAttributes(const std::optional<QColor> &color) {
    m_titleColor = color;
    update();
}

QColor QXStatefulButton::displayedTitleColor() const {
    return m_titleColor ? *m_titleColor : palette().color(QPalette::ButtonText);
}

void QXStatefulButton::updateAppearanceFor(qint64 rawControlState) {
    if (const auto c = QXStatefulTracking::controlState(rawControlState)) updateAppearance(*c);
}

void QXStatefulButton::updateAppearance(QXStatefulControlState c) {
    // A button inside a view that Qt disabled takes no events either: it shows the disable look.
    const bool enabled = m_cachedEnableState && QWidget::isEnabled();
    applyLook(QXStatefulButtonLook(m_caches, m_systemState)
                  .resolve(m_customizedState.value_or(m_state), enabled, c));
}

void QXStatefulButton::setShownImage(const QIcon &image) {
    const bool imageChanged = m_shownImage.isNull() != image.isNull();
    m_shownImage = image;
    if (imageChanged) updateGeometry();
    update();
}

void QXStatefulButton::applyLook(const QXStatefulLook &look) {
    m_lastControlState = look.controlState;
    if (look.paletteStyle) {
        setQx_backgroundColor(this, *look.backgroundColor);
        applyTitleAttributes(look.titleColor);
        return;
    }
    const bool imageChanged = m_shownImage.isNull() != look.image.isNull();
    m_shownImage = look.image.image;
    applyTitleAttributes(look.titleColor);
    if (look.backgroundColor) setQx_backgroundColor(this, *look.backgroundColor);
    if (look.borderColor) {
        setQx_borderColor(this, *look.borderColor);
        m_layer.borderWidth = 1;
    } else {
        setQx_borderColor(this, QColor(Qt::transparent));
        m_layer.borderWidth = 0;
    }
    if (look.font) {
        // The control font; the title keeps the colour applied above.
        QAbstractButton::setFont(*look.font);
        updateGeometry();
    }
    if (look.toolTip) QAbstractButton::setToolTip(*look.toolTip);
    if (imageChanged) updateGeometry();
    update();
}

// ---- size and drawing -------------------------------------------------------------------------------

QSize QXStatefulButton::sizeHint() const {
    const bool imageOnly = m_imagePosition == ImagePosition::imageOnly;
    const QString t = imageOnly ? QString() : title();
    const QFontMetricsF metrics(font());
    qreal w = t.isEmpty() ? 0 : metrics.horizontalAdvance(t);
    qreal h = t.isEmpty() ? 0 : metrics.height();
    if (!m_shownImage.isNull() || m_systemState == QXStatefulSystemState::radio ||
        m_systemState == QXStatefulSystemState::check) {
        const QSize image = iconSize();
        w += image.width() + (t.isEmpty() ? 0 : kStatefulImageTitleGap);
        h = std::max(h, qreal(image.height()));
    }
    return QSize(qCeil(w + m_contentInsets.left + m_contentInsets.right),
                 qCeil(h + m_contentInsets.top + m_contentInsets.bottom));
}

void QXStatefulButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_layer.paint(painter, rect());
    const QRectF content = contentRect();
    const bool imageOnly = m_imagePosition == ImagePosition::imageOnly;
    const QString t = imageOnly ? QString() : title();
    const QFontMetricsF metrics(font());
    const QSizeF image = m_shownImage.isNull() ? QSizeF() : QSizeF(iconSize());
    const qreal gap = (!image.isEmpty() && !t.isEmpty()) ? kStatefulImageTitleGap : 0;
    const qreal textWidth =
        t.isEmpty() ? 0 : std::min(metrics.horizontalAdvance(t), content.width() - image.width() - gap);
    const qreal total = image.width() + gap + textWidth;
    qreal left = content.left();
    if (m_alignment & Qt::AlignHCenter)
        left += (content.width() - total) / 2;
    else if (m_alignment & Qt::AlignRight)
        left = content.right() - total;
    const bool trailing = m_imagePosition == ImagePosition::imageTrailing;
    if (!image.isEmpty()) {
        const qreal x = trailing ? left + textWidth + gap : left;
        const QRectF imageRect(x, content.top() + (content.height() - image.height()) / 2, image.width(),
                               image.height());
        m_shownImage.paint(&painter, imageRect.toAlignedRect(), Qt::AlignCenter);
    }
    if (t.isEmpty() || textWidth <= 0) return;
    const qreal x = trailing ? left : left + image.width() + gap;
    const QRectF textRect(x, content.top(), textWidth, content.height());
    painter.setFont(font());
    painter.setPen(displayedTitleColor());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(t, Qt::ElideRight, textWidth + 0.5));
}

// ---- mouse and keyboard -------------------------------------------------------------------------

void QXStatefulButton::enterEvent(QEnterEvent *event) {
    QAbstractButton::enterEvent(event);
    if (m_cachedEnableState) updateAppearance(QXStatefulControlState::hover);
}

void QXStatefulButton::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    if (m_cachedEnableState) updateAppearance(QXStatefulControlState::normal);
}

void QXStatefulButton::mousePressEvent(QMouseEvent *event) {
    if (!m_cachedEnableState) {
        // Swallowed: neither this button nor the view behind it acts on the press.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) updateAppearance(QXStatefulControlState::click);
    QAbstractButton::mousePressEvent(event);
}

void QXStatefulButton::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_cachedEnableState) {
        setDown(false);
        event->accept();
        return;
    }
    QPointer<QXStatefulButton> self(this);
    const bool inside = hitButton(event->position().toPoint());
    QAbstractButton::mouseReleaseEvent(event);
    if (!self || !m_cachedEnableState) return;
    // After a click the pointer is still over the button.
    updateAppearance(inside ? QXStatefulControlState::hover : QXStatefulControlState::normal);
}

void QXStatefulButton::mouseDoubleClickEvent(QMouseEvent *event) {
    // Multiple clicks are ignored: a double click gives one click.
    event->accept();
}

void QXStatefulButton::keyPressEvent(QKeyEvent *event) {
    if (isEnterKey(event) && canBeKeyView(this)) {
        if (m_cachedEnableState && !event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    if (!m_cachedEnableState && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void QXStatefulButton::keyReleaseEvent(QKeyEvent *event) {
    if (!m_cachedEnableState && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void QXStatefulButton::focusInEvent(QFocusEvent *event) {
    QAbstractButton::focusInEvent(event);
    if (canBeKeyView(this)) becomeKeyView(this);
}

void QXStatefulButton::focusOutEvent(QFocusEvent *event) {
    QAbstractButton::focusOutEvent(event);
    if (canBeKeyView(this)) resignKeyView(this);
}

void QXStatefulButton::changeEvent(QEvent *event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) updateAppearance(QXStatefulControlState::normal);
}
