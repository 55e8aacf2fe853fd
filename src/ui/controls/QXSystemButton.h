// The system button: a plain button with themed title and background colours, hover images,
// the pointing-hand cursor while enabled, and the terminal's confirm, cancel and switch looks.
//
// Hover: while the pointer is over an enabled button it shows its enter image and enter title
// colour (when set), otherwise its exit image and exit colour; with selectedWithHighlighted on
// it keeps the entered look after the pointer left. A list scrolled from under a still pointer
// counts as the pointer leaving.
//
// Enabled: Qt's flag, so a button in a disabled view is disabled too. Disabling shows C306
// titles (and a C504 background on a button whose background was set through
// setBackgroundColor); enabling restores the colours set while it was enabled. Colours set
// while disabled are shown but not restored.
//
// The title is drawn in the title colour (black without one), elided at the right.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXLayer.h"

#include <QPushButton>

#include <optional>

class QXSystemButton : public QPushButton, public QXLayerHost {
    Q_OBJECT
public:
    explicit QXSystemButton(QWidget *parent = nullptr);
    // An image button showing `enterImage` while the pointer is over it and `exitImage`
    // otherwise; the action runs on click.
    static QXSystemButton *initWithMouseEnterImage(const QIcon &enterImage, const QIcon &exitImage,
                                                   QObject *target, std::function<void()> action);
    // A title left of an image (either may be empty).
    static QXSystemButton *initWithTitle(const QString &title, const QIcon &image, QObject *target,
                                         std::function<void()> action);
    // A text button in `exitColor` that turns `enterColor` while the pointer is over it.
    static QXSystemButton *initWithTitle(const QString &title, const APPColor &enterColor,
                                         const APPColor &exitColor, QObject *target,
                                         std::function<void()> action);
    ~QXSystemButton() override;

    // Background C002, title C106, corner radius 3, double clicks ignored.
    void yellowHighlightedStyle();

    // A themed colour is recorded with the theme engine and applied again after every switch;
    // a plain one is applied at once. While enabled the colour is remembered for re-enabling.
    void setTitleColor(const APPColor &color);
    QColor titleColor() const { return m_titleColor; }
    // Themed background (the layer's).
    void setBackgroundColor(const APPColor &color);
    // Both colours, then corner radius 3, no border and the 12-point digit font.
    void setTitleColor(const APPColor &titleColor, const APPColor &backgroundColor);
    // The colours restored when the button is enabled again (none before one was set).
    std::optional<APPColor> cachedTitleColor() const { return m_cachedTitleColor; }
    std::optional<APPColor> cachedBackgroundColor() const { return m_cachedBackgroundColor; }
    void setCornerRadius(qreal radius);

    // ---- hover looks ----------------------------------------------------------------------------
    // Stores both images; the shown image changes at the next pointer movement.
    void setupEnterImage(const QIcon &enterImage, const QIcon &exitImage);
    QIcon enterImage() const { return m_hoverImage; }
    QIcon exitImage() const { return m_exitImage; }
    // Title colours while the pointer is over the button and otherwise (none: unchanged).
    std::optional<APPColor> mouseEnterColor() const { return m_mouseEnterColor; }
    std::optional<APPColor> mouseExitColor() const { return m_mouseExitColor; }
    void setMouseEnterColor(const std::optional<APPColor> &color) { m_mouseEnterColor = color; }
    void setMouseExitColor(const std::optional<APPColor> &color) { m_mouseExitColor = color; }
    // Keeps the entered look while on; setting it shows the entered (on) or exit (off) look at
    // once: the image and title colour are set even when the chosen one is none.
    bool selectedWithHighlighted() const { return m_selectedWithHighlighted; }
    void setSelectedWithHighlighted(bool selected);
    // The pointer at `pos` (button coordinates): the entered look inside, the exit look outside.
    // Nothing while disabled.
    void mouseMoving(const QPoint &pos);
    // The exit look, unless disabled or selectedWithHighlighted.
    void mouseExitAction();
    // Runs the exit action.
    void clear() { mouseExitAction(); }

    // The title stands left of the image (image position "right").
    bool imageTrailing() const { return m_imageTrailing; }
    void setImageTrailing(bool trailing);
    // Horizontal alignment of the title in its rectangle (centred by default).
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // The title as drawn in a rectangle `width` wide: elided at the right.
    QString displayedTitle(qreal width) const;
    // The colour the title is drawn in: the title colour, black without one.
    QColor displayedTitleColor() const;

    // Double clicks give one click only.
    bool ignoresMultiClick() const { return m_ignoresMultiClick; }
    void setIgnoresMultiClick(bool ignores) { m_ignoresMultiClick = ignores; }
    // The cell highlights nothing when pressed (no pressed look).
    bool noHighlights() const { return m_noHighlights; }
    void setNoHighlights(bool noHighlights = true);
    bool bordered() const { return m_bordered; }
    void setBordered(bool bordered);
    // Image only: the title is not drawn.
    bool imageOnly() const { return m_imageOnly; }
    void setImageOnly(bool imageOnly);
    // The image shown while checked (a toggle button).
    QIcon alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QIcon &image);
    // No cursor change over the button (noCursorRect).
    void setNoCursor(bool noCursor);
    bool noCursor() const { return m_noCursor; }

    // The image drawn now: the alternate image while checked, else the button's image (which
    // the hover looks swap).
    QIcon displayedImage() const;
    bool isHovered() const { return m_hovered; }

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateCursor();
    void applyEnabledColors();

    QXLayer m_layer;
    QColor m_titleColor;
    std::optional<APPColor> m_cachedTitleColor;
    std::optional<APPColor> m_cachedBackgroundColor;
    std::optional<APPColor> m_mouseEnterColor;
    std::optional<APPColor> m_mouseExitColor;
    QIcon m_hoverImage;
    QIcon m_exitImage;
    QIcon m_alternateImage;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_selectedWithHighlighted = false;
    bool m_showsEnabledColors = true;
    bool m_imageTrailing = false;
    bool m_ignoresMultiClick = false;
    bool m_noHighlights = false;
    bool m_bordered = true;
    bool m_imageOnly = false;
    bool m_noCursor = false;
    bool m_hovered = false;
};
