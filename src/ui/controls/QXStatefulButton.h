// The general button of the terminal: plain text button, image button, radio button, check box
// with or without a title, and the confirm (positive) and cancel (negative) dialog buttons.
//
// Every visual value (image, title colour, background, border, font, tool tip) may be stored per
// tracking category (QXStatefulButtonLook.h); the button shows the value of its current category
// or of the first category down the fallback chain that has one. The setters only store: the
// look changes at the next updateAppearance(), which the caller runs after configuring:
//
//     auto *b = new QXStatefulButton(tr("Buy"), this, [](QXStatefulButton *) { … });
//     b->setColor(QXPalette::C101(), {QXStatefulTrackingCategory::unselectedNormal});
//     b->setColor(QXPalette::C032(), {QXStatefulTrackingCategory::unselectedHover});
//     b->updateAppearance(QXStatefulControlState::normal);
//
// The button refreshes itself on hover, press, release, click, title, state, mixed-state and
// enabled changes, and after every theme switch.
//
// Enabled: the button keeps its own flag (isEnabled/setEnabled hide QWidget's and never reach
// Qt), so hover and tool tips still arrive while it is disabled; a disabled button shows the
// disable look, takes no press, no Return and no Space, and never sends its action. A button in
// a view that Qt disabled shows the disable look too.
//
// States stay integers: on 1, off 0, mixed −1. A click does not change the state (the owner sets
// it) unless togglesOnClick is set.
//
// Subclasses override updateAppearance() to compose their own look from the lookups. As C++
// does not dispatch virtually from a base constructor, a subclass that overrides it runs
// updateAppearance(normal) at the end of its own constructor.
#pragma once

#include "ui/controls/QXStatefulButtonLook.h"
#include "ui/controls/QXXButton.h" // QXEdgeInsets
#include "ui/views/QXLayer.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QEnterEvent;

class QXStatefulButton : public QAbstractButton, public QXLayerHost {
    Q_OBJECT
public:
    using Action = std::function<void(QXStatefulButton *sender)>;
    using Categories = QList<QXStatefulTrackingCategory>;

    // ---- initialisers -------------------------------------------------------------------------
    // initWithFrame: the frame, no title, no refresh.
    explicit QXStatefulButton(QWidget *parent = nullptr);
    explicit QXStatefulButton(const QRect &frame, QWidget *parent = nullptr);
    // initWithTarget:action: 100 × 30, empty title. The action runs while `target` lives (none:
    // while the button lives).
    QXStatefulButton(QObject *target, Action action, QWidget *parent = nullptr);
    // initWithTitle:target:action: 100 × 30.
    QXStatefulButton(const QString &title, QObject *target, Action action, QWidget *parent = nullptr);
    // initWithImage:target:action: 100 × 30, empty title, the image stored for unselectedNormal.
    QXStatefulButton(const APPImage &image, QObject *target, Action action, QWidget *parent = nullptr);
    // Title " " + title, image leading, title colours C119 (the three disable categories) and C101
    // (unselectedNormal).
    static QXStatefulButton *initWithRadioButtonWithTitle(const QString &title, QObject *target,
                                                          Action action, QWidget *parent = nullptr);
    static QXStatefulButton *initWithCheckboxWithTitle(const QString &title, QObject *target, Action action,
                                                       QWidget *parent = nullptr);
    // A 20 × 16 check box without title (image only); the title colours are stored all the same.
    static QXStatefulButton *initWithCheckboxOnly(QObject *target, Action action, QWidget *parent = nullptr);
    // Confirm (accent background) and cancel (grey background) buttons, corner radius 2.
    static QXStatefulButton *initWithPositiveButtonWithTitle(const QString &title, QObject *target,
                                                             Action action, QWidget *parent = nullptr);
    static QXStatefulButton *initWithNegativeButtonWithTitle(const QString &title, QObject *target,
                                                             Action action, QWidget *parent = nullptr);
    ~QXStatefulButton() override;

    // ---- per-category values (store only) --------------------------------------------------
    // A value is stored for every listed category; none (a null image, an invalid colour, a null
    // text, no font) removes their entries.
    void setImage(const APPImage &image, const Categories &categories);
    void setColor(const APPColor &color, const Categories &categories);
    void setBackgroundColor(const APPColor &color, const Categories &categories);
    void setBorderColor(const APPColor &color, const Categories &categories);
    void setFont(const std::optional<QFont> &font, const Categories &categories);
    void setToolTip(const QString &toolTip, const Categories &categories);
    using QAbstractButton::setToolTip;
    // The single-category entry points by raw category value; a value outside 0…11 is ignored.
    void objc_setWithImage(const APPImage &image, qint64 category);
    void objc_setWithColor(const APPColor &color, qint64 category);
    void objc_setWithBackgroundColor(const APPColor &color, qint64 category);
    void objc_setWithBorderColor(const APPColor &color, qint64 category);
    void objc_setWithStateFont(const std::optional<QFont> &font, qint64 category);
    void objc_setWithToolTip(const QString &toolTip, qint64 category);

    const QMap<QXStatefulTrackingCategory, APPImage> &imagesCache() const { return m_caches.imagesCache; }
    const QMap<QXStatefulTrackingCategory, APPColor> &colorsCache() const { return m_caches.colorsCache; }
    const QMap<QXStatefulTrackingCategory, APPColor> &backgroundColorsCache() const {
        return m_caches.backgroundColorsCache;
    }
    const QMap<QXStatefulTrackingCategory, APPColor> &borderColorsCache() const {
        return m_caches.borderColorsCache;
    }
    const QMap<QXStatefulTrackingCategory, QFont> &stateFontCache() const { return m_caches.stateFontCache; }
    const QMap<QXStatefulTrackingCategory, QString> &toolTipsCache() const { return m_caches.toolTipsCache; }
    const QXStatefulCaches &caches() const { return m_caches; }

    // ---- properties ----------------------------------------------------------------------------
    std::optional<QXStatefulSystemState> systemState() const { return m_systemState; }
    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant &object) { m_representedObject = object; }
    // Stands in for the state in every category decision; setting it refreshes with normal.
    std::optional<qint64> customizedState() const { return m_customizedState; }
    void setCustomizedState(std::optional<qint64> state);
    // Store only: no relayout, no redraw.
    QXEdgeInsets contentInsets() const { return m_contentInsets; }
    void setContentInsets(const QXEdgeInsets &insets) { m_contentInsets = insets; }
    // The content rectangle: the bounds less the insets.
    QRectF contentRect() const;

    // The state: on 1, off 0, mixed −1 (mixed becomes on unless allowsMixedState). Refreshes
    // with normal unless customizedState is set.
    qint64 state() const { return m_state; }
    void setState(qint64 state);
    bool allowsMixedState() const { return m_allowsMixedState; }
    void setAllowsMixedState(bool allows);
    // A click turns off → on and on/mixed → off before the action is sent. Off by default.
    bool togglesOnClick() const { return m_togglesOnClick; }
    void setTogglesOnClick(bool toggles) { m_togglesOnClick = toggles; }

    // The own enabled flag (cachedEnableState); Qt's flag stays on.
    bool isEnabled() const { return m_cachedEnableState; }
    void setEnabled(bool enabled);
    bool cachedEnableState() const { return m_cachedEnableState; }
    // Positive for true, negative for false, then a refresh; the enabled flag is not touched.
    void objc_setIsEnabled(bool enabled);

    // Never null; setting it refreshes with normal.
    QString title() const;
    void setTitle(const QString &title);
    // Sets the font and rebuilds the title colour only (no refresh).
    void setFont(const QFont &font);

    // Image position: image only (1), leading (7, the default) or trailing (8).
    enum class ImagePosition : int { imageOnly = 1, imageLeading = 7, imageTrailing = 8 };
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // ---- the action ----------------------------------------------------------------------------
    void setTarget(QObject *target, Action action);
    bool hasAction() const { return bool(m_action); }
    // Refreshes with hover (the pointer is over the button), then runs the action and emits
    // actionSent. False when nothing was sent (disabled, or no action and nobody connected).
    // Subclasses wrap it (busy buttons, pin buttons).
    virtual bool sendAction();

    // ---- the look ---------------------------------------------------------------------------------
    // Applies the look of control state c (a disabled button uses disable).
    virtual void updateAppearance(QXStatefulControlState c);
    // The raw entry point; a value outside 0…3 is ignored.
    void updateAppearanceFor(qint64 rawControlState);

    QXStatefulTrackingCategory trackingCategory(QXStatefulControlState c) const;
    std::optional<APPImage> image(QXStatefulTrackingCategory category) const;
    std::optional<QColor> color(QXStatefulTrackingCategory category) const;
    std::optional<APPColor> backgroundColor(QXStatefulTrackingCategory category) const;
    std::optional<APPColor> borderColor(QXStatefulTrackingCategory category) const;
    std::optional<QFont> font(QXStatefulTrackingCategory category) const;
    std::optional<QString> toolTip(QXStatefulTrackingCategory category) const;
    using QAbstractButton::font;
    using QAbstractButton::toolTip;
    // The title drawn with the colour (none: the palette's button text) and the current font.
    void applyTitleAttributes(const std::optional<QColor> &color);

    // What is shown now (tests, the contact sheet).
    QIcon shownImage() const { return m_shownImage; }
    std::optional<QColor> titleColor() const { return m_titleColor; }
    QColor displayedTitleColor() const;
    QXStatefulControlState lastControlState() const { return m_lastControlState; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

signals:
    // After the action ran (target/action users may connect here instead).
    void actionSent(QXStatefulButton *sender);

protected:
    // The steps every initialiser shares after its own (font, theme callback, focus).
    enum class Init { frame, target, title, image, radio, check, checkOnly, positive, negative };
    QXStatefulButton(Init kind, const QString &title, const APPImage &image, QObject *target, Action action,
                     QWidget *parent);
    // Shows an image chosen by a subclass's own look (a null icon clears it).
    void setShownImage(const QIcon &image);

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void commonSetup();
    void applyLook(const QXStatefulLook &look);
    void handleClick();

    QXStatefulCaches m_caches;
    std::optional<QXStatefulSystemState> m_systemState;
    QVariant m_representedObject;
    std::optional<qint64> m_customizedState;
    bool m_cachedEnableState = true;
    QXEdgeInsets m_contentInsets;
    qint64 m_state = QXStatefulStateOff;
    bool m_allowsMixedState = false;
    bool m_togglesOnClick = false;
    ImagePosition m_imagePosition = ImagePosition::imageLeading;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    Action m_action;
    QIcon m_shownImage;
    std::optional<QColor> m_titleColor;
    QXStatefulControlState m_lastControlState = QXStatefulControlState::normal;
    QXLayer m_layer;
};
