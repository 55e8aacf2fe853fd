// A short notice in a borderless window that never takes the focus and lets every click pass
// through: an optional icon and wrapped text on a rounded card. It shows up under the top of the
// main window (or centred on the screen), slides in, stays for its duration and fades out by
// itself. Every call makes a new toast; toasts shown in quick succession overlap.
//
//     QXMessageToast::showSuccess(tr("Saved"));
//     QXMessageToast::Config config;           // the plain dark card, centred
//     config.duration = 1;
//     config.animationMode = QXMessageToast::AnimationMode::none;
//     QXMessageToast::show(tr("Copied"), config);
//
// The window is the toast window of QXToast (same flags: never active, transparent for input).
// It closes itself: the caller keeps no reference, and the scheduled fade only touches a toast
// that still exists.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

class QXView;

class QXMessageToast : public QWidget {
    Q_OBJECT
public:
    enum class ImageType { none, success, pending, warning };
    enum class AnimationMode { none, drawer };

    struct Position {
        enum class Kind { center, topCenterWithOffset, custom };
        Kind kind = Kind::center;
        QPointer<QWidget> window;
        qreal offset = 0;
        QPoint point;

        static Position center() { return {}; }
        static Position topCenterWithOffset(QWidget *window, qreal offset) {
            return {Kind::topCenterWithOffset, window, offset, {}};
        }
        static Position custom(const QPoint &point) { return {Kind::custom, nullptr, 0, point}; }
    };

    struct Config {
        std::optional<qreal> textWidth = 500;
        APPColor backgroundColor;
        qreal cornerRadius = 4;
        // top, left, bottom, right as 12, 16, 12, 16.
        QMargins padding = QMargins(16, 12, 16, 12);
        qreal imagePadding = 5;
        double duration = 3.0;
        Position position;
        AnimationMode animationMode = AnimationMode::drawer;
        APPColor textColor;
        qreal fontSize = 14;

        // The plain configuration: C001 card, C101 text, centred on the screen.
        Config();
        // For an image type: the type's colour (C204 also for none), C105 text, 80 under the top
        // of the main window when there is one, else centred.
        explicit Config(ImageType imageType);
    };

    // "toast_success", "toast_pending", "toast_warning"; empty for none.
    static QString imageNameOfType(ImageType type);
    // The icon through the safe image loader; a null image for none.
    static QImage imageOfType(ImageType type);
    // C204, C908, C203; nothing for none.
    static std::optional<APPColor> colorOfType(ImageType type);

    // ---- class operations: build and show at once ----------------------------------------
    static QXMessageToast *showSuccess(const QString &text);
    static QXMessageToast *showPending(const QString &text);
    static QXMessageToast *showWarning(const QString &text);
    static QXMessageToast *showText(const QString &text);
    static QXMessageToast *show(const QString &text, ImageType imageType);
    static QXMessageToast *show(const QString &text, ImageType imageType, const Config &config);
    static QXMessageToast *show(const QString &text, const Config &config);
    static QXMessageToast *show(const QImage &image, const QString &text, const Config &config);
    static QXMessageToast *show(const QImage &image, const QString &text);

    // Built, sized and placed at its target frame; not shown. A null image: no icon.
    QXMessageToast(const QImage &image, const QString &text, const Config &config);
    ~QXMessageToast() override;

    // Shows the toast (sliding in with the drawer) and schedules its fade and close.
    void show();

    const Config &config() const { return m_config; }
    // The frame the toast comes to rest at.
    QRect targetFrame() const { return m_target; }
    bool hasIcon() const { return m_icon != nullptr; }
    QLabel *textLabel() const { return m_label; }
    QXView *contentView() const { return m_content; }

    // ---- the rules ----------------------------------------------------------------------
    static constexpr int minimumSide = 30;
    static constexpr int iconSide = 20;
    static constexpr double fadeDuration = 0.2;
    // The toast's window level (above floating windows).
    static constexpr int windowLevel = 101;
    // How long the toast stays before fading: the duration, 0.4 less with the drawer, at
    // least 0.1 s.
    static double stayDuration(const Config &config);
    // The preferred text width: textWidth − left and right padding − 2 × imagePadding.
    static std::optional<qreal> preferredTextWidth(const Config &config);
    // The window size for a content size: each side at least 30.
    static QSize windowSize(const QSize &fitting);
    // The target origin: under the top of a shown anchor window (its centre x, its top +
    // offset), else the centre of the screen area; the point itself for custom. `anchor` is the
    // anchor window's frame when it is shown and not minimised; `screen` the main screen's
    // available area (none: the origin stays (0, 0)).
    static QPoint targetOrigin(const Position &position, const std::optional<QRect> &anchor,
                               const std::optional<QRect> &screen, const QSize &size);
    struct Slide {
        QRect from;
        double seconds = 0;
    };
    // Where the drawer starts and how long it takes: from the anchor's top edge in 0.2 s when
    // anchored under a shown window, else from one height above the target in 0.4 s; nothing
    // for no animation or a zero-sized toast (which is not shown at all with the drawer).
    static std::optional<Slide> slideFor(const Config &config, const QRect &target,
                                         const std::optional<QRect> &anchor);

    // The last toast shown while it is up (tests).
    static QXMessageToast *current();

private:
    // The anchor window's frame when it is visible and not minimised.
    std::optional<QRect> anchorFrame() const;
    void fadeOut();

    Config m_config;
    QRect m_target;
    QXView *m_content = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_label = nullptr;
    QPointer<QPropertyAnimation> m_animation;
};
