// The system button: a plain button with themed title and background colours, hover images,
// the pointing-hand cursor while enabled, and the terminal's confirm, cancel and switch looks.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXLayer.h"

#include <QPushButton>

class QXSystemButton : public QPushButton, public QXLayerHost {
    Q_OBJECT
public:
    explicit QXSystemButton(QWidget *parent = nullptr);
    // An image button showing `enterImage` while the pointer is over it and `exitImage`
    // otherwise; the action runs on click.
    static QXSystemButton *initWithMouseEnterImage(const QIcon &enterImage, const QIcon &exitImage,
                                                   QObject *target, std::function<void()> action);

    // Background C002, title C106, corner radius 3, double clicks ignored.
    void yellowHighlightedStyle();

    // A themed colour is recorded with the theme engine and applied again after every switch;
    // a plain one is applied at once. While enabled the colour is remembered for re-enabling.
    void setTitleColor(const APPColor &color);
    QColor titleColor() const { return m_titleColor; }
    // Themed background (the layer's).
    void setBackgroundColor(const APPColor &color);
    void setCornerRadius(qreal radius);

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
    // No cursor change over the button.
    void setNoCursor(bool noCursor);

    // The image drawn now: hover image while hovered, alternate image while checked, else icon().
    QIcon displayedImage() const;
    bool isHovered() const { return m_hovered; }

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateCursor();

    QXLayer m_layer;
    QColor m_titleColor;
    QColor m_enabledTitleColor;
    QIcon m_hoverImage;
    QIcon m_exitImage;
    QIcon m_alternateImage;
    bool m_ignoresMultiClick = false;
    bool m_noHighlights = false;
    bool m_bordered = true;
    bool m_imageOnly = false;
    bool m_noCursor = false;
    bool m_hovered = false;
};
