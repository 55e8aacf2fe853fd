#include "ui/popups/QXMessageToast.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXToast.h"
#include "ui/views/QXView.h"
#include "ui/views/QXWindow.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

QPointer<QXMessageToast> &messageToastCurrent() {
    static QPointer<QXMessageToast> toast;
    return toast;
}

std::optional<QRect> messageToastScreenArea() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->availableGeometry();
}

int messageToastMs(double seconds) {
    return int(std::lround(std::max(0.0, seconds) * 1000));
}

} // namespace

QXMessageToast::Config::Config()
    : backgroundColor(QXPalette::C001())
    , textColor(QXPalette::C101()) {}

QXMessageToast::Config::Config(ImageType imageType)
    : backgroundColor(colorOfType(imageType).value_or(QXPalette::C204()))
    , textColor(QXPalette::C105()) {
    if (QWidget *main = qx_mainWindow()) position = Position::topCenterWithOffset(main, 80);
}

QString QXMessageToast::imageNameOfType(ImageType type) {
    switch (type) {
    case ImageType::success:
        return QStringLiteral("toast_success");
    case ImageType::pending:
        return QStringLiteral("toast_pending");
    case ImageType::warning:
        return QStringLiteral("toast_warning");
    case ImageType::none:
        break;
    }
    return QString();
}

QImage QXMessageToast::imageOfType(ImageType type) {
    const QString name = imageNameOfType(type);
    if (name.isEmpty()) return QImage();
    return QXImages::safeImageNamed(name);
}

std::optional<APPColor> QXMessageToast::colorOfType(ImageType type) {
    switch (type) {
    case ImageType::success:
        return QXPalette::C204();
    case ImageType::pending:
        return QXPalette::C908();
    case ImageType::warning:
        return QXPalette::C203();
    case ImageType::none:
        break;
    }
    return std::nullopt;
}

// ---- class operations ------------------------------------------------------------------------

QXMessageToast *QXMessageToast::showSuccess(const QString &text) {
    return show(text, ImageType::success);
}

QXMessageToast *QXMessageToast::showPending(const QString &text) {
    return show(text, ImageType::pending);
}

QXMessageToast *QXMessageToast::showWarning(const QString &text) {
    return show(text, ImageType::warning);
}

QXMessageToast *QXMessageToast::showText(const QString &text) {
    return show(text, Config());
}

QXMessageToast *QXMessageToast::show(const QString &text, ImageType imageType) {
    return show(text, imageType, Config(imageType));
}

QXMessageToast *QXMessageToast::show(const QString &text, ImageType imageType, const Config &config) {
    return show(imageOfType(imageType), text, config);
}

QXMessageToast *QXMessageToast::show(const QString &text, const Config &config) {
    return show(QImage(), text, config);
}

QXMessageToast *QXMessageToast::show(const QImage &image, const QString &text, const Config &config) {
    auto *toast = new QXMessageToast(image, text, config);
    toast->show();
    return toast;
}

QXMessageToast *QXMessageToast::show(const QImage &image, const QString &text) {
    return show(image, text, Config(ImageType::none));
}

// ---- the toast ---------------------------------------------------------------------------------

QXMessageToast::QXMessageToast(const QImage &image, const QString &text, const Config &config)
    : QWidget(nullptr, QXToast::toastWindowFlags())
    , m_config(config) {
    QXToast::setUpToastWindow(this);
    m_content = QXView::make<QXView>(this);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_content->qxLayer().cornerRadius = config.cornerRadius;
    setApp_backgroundColor(m_content, config.backgroundColor);

    auto *layout = new QHBoxLayout(m_content);
    layout->setContentsMargins(config.padding);
    layout->setSpacing(0);
    if (!image.isNull()) {
        m_icon = new QLabel(m_content);
        QPixmap pixmap = QPixmap::fromImage(image);
        const QSize side = (pixmap.deviceIndependentSize().toSize()).boundedTo(QSize(iconSide, iconSide));
        m_icon->setPixmap(
            pixmap.scaled(side * pixmap.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_icon->setFixedSize(side);
        // Centred one point below the middle, as the text's baseline sits.
        m_icon->setContentsMargins(0, 1, 0, 0);
        layout->addWidget(m_icon, 0, Qt::AlignVCenter);
        layout->addSpacing(int(std::lround(config.imagePadding)));
    }
    m_label = new QLabel(m_content);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setWordWrap(true);
    m_label->setFont(QXDigitFont(config.fontSize));
    m_label->setText(text);
    setApp_textColor(m_label, config.textColor);
    layout->addWidget(m_label, 1);

    // Measure: the text at its natural width, wrapped at the preferred width when one is set.
    const QRect natural = m_label->fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, text);
    int textWidth = natural.width() + 1;
    if (const std::optional<qreal> limit = preferredTextWidth(config))
        textWidth = std::min(textWidth, std::max(1, int(std::floor(*limit))));
    const int textHeight = m_label->heightForWidth(textWidth) > 0 ? m_label->heightForWidth(textWidth)
                                                                  : m_label->sizeHint().height();
    int fittingWidth = config.padding.left() + config.padding.right() + textWidth;
    int fittingHeight = config.padding.top() + config.padding.bottom() + textHeight;
    if (m_icon) {
        fittingWidth += m_icon->width() + int(std::lround(config.imagePadding));
        fittingHeight =
            std::max(fittingHeight, config.padding.top() + config.padding.bottom() + m_icon->height());
    }
    const QSize size = windowSize(QSize(fittingWidth, fittingHeight));
    setFixedSize(size);
    m_content->setGeometry(QRect(QPoint(0, 0), size));

    m_target = QRect(targetOrigin(config.position, anchorFrame(), messageToastScreenArea(), size), size);
    setGeometry(m_target);
}

QXMessageToast::~QXMessageToast() = default;

std::optional<QRect> QXMessageToast::anchorFrame() const {
    if (m_config.position.kind != Position::Kind::topCenterWithOffset) return std::nullopt;
    QWidget *window = m_config.position.window;
    if (!window || !window->isVisible() || window->isMinimized()) return std::nullopt;
    return window->frameGeometry();
}

void QXMessageToast::show() {
    const std::optional<Slide> slide = slideFor(m_config, m_target, anchorFrame());
    if (m_config.animationMode == AnimationMode::drawer && !slide) {
        // A toast without size is never ordered in; it still goes away on time.
    } else {
        setGeometry(slide ? slide->from : m_target);
        if (windowOpacity() != 1.0) setWindowOpacity(1);
        QWidget::show();
        raise();
        messageToastCurrent() = this;
        if (slide) {
            auto *animation = new QPropertyAnimation(this, "geometry", this);
            animation->setDuration(messageToastMs(slide->seconds));
            animation->setStartValue(slide->from);
            animation->setEndValue(m_target);
            animation->setEasingCurve(QEasingCurve::OutCubic);
            m_animation = animation;
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    QPointer<QXMessageToast> self(this);
    qx::dispatch::runOnMainAfter(qint64(messageToastMs(stayDuration(m_config))), [self] {
        if (self) self->fadeOut();
    });
}

void QXMessageToast::fadeOut() {
    if (!isVisible()) {
        close();
        deleteLater();
        return;
    }
    auto *animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setDuration(messageToastMs(fadeDuration));
    animation->setStartValue(windowOpacity());
    animation->setEndValue(0.0);
    QPointer<QXMessageToast> self(this);
    connect(animation, &QPropertyAnimation::finished, this, [self] {
        if (self) self->close();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QXMessageToast *QXMessageToast::current() {
    return messageToastCurrent();
}

// ---- rules ---------------------------------------------------------------------------------

double QXMessageToast::stayDuration(const Config &config) {
    const double delay = config.duration - (config.animationMode == AnimationMode::drawer ? 0.4 : 0.0);
    return std::max(0.1, delay);
}

std::optional<qreal> QXMessageToast::preferredTextWidth(const Config &config) {
    if (!config.textWidth) return std::nullopt;
    return *config.textWidth - config.padding.left() - config.padding.right() - 2 * config.imagePadding;
}

QSize QXMessageToast::windowSize(const QSize &fitting) {
    return {std::max(minimumSide, fitting.width()), std::max(minimumSide, fitting.height())};
}

QPoint QXMessageToast::targetOrigin(const Position &position, const std::optional<QRect> &anchor,
                                    const std::optional<QRect> &screen, const QSize &size) {
    if (!screen) return {0, 0};
    const auto centreOf = [&size](const QRect &area) {
        return QPoint(int(std::floor(area.x() + area.width() / 2.0 - size.width() / 2.0)),
                      int(std::floor(area.y() + area.height() / 2.0 - size.height() / 2.0)));
    };
    switch (position.kind) {
    case Position::Kind::topCenterWithOffset:
        if (anchor)
            return {int(std::floor(anchor->x() + anchor->width() / 2.0 - size.width() / 2.0)),
                    int(std::lround(anchor->y() + position.offset))};
        return centreOf(*screen);
    case Position::Kind::custom:
        return position.point;
    case Position::Kind::center:
        break;
    }
    return centreOf(*screen);
}

std::optional<QXMessageToast::Slide> QXMessageToast::slideFor(const Config &config, const QRect &target,
                                                              const std::optional<QRect> &anchor) {
    if (config.animationMode != AnimationMode::drawer) return std::nullopt;
    if (config.position.kind == Position::Kind::topCenterWithOffset && anchor)
        return Slide{QRect(QPoint(target.x(), anchor->y()), target.size()), 0.2};
    if (target.width() <= 0 || target.height() <= 0) return std::nullopt;
    return Slide{target.translated(0, -target.height()), 0.4};
}
