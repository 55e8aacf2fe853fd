// A colour swatch: a borderless image-only system button that draws a one-point border in its
// hover colour while the pointer is inside, and carries a group number for its owner (the
// docking panels' link-group picker shows one per group).
#pragma once

#include "ui/controls/QXSystemButton.h"

#include <optional>

class QXColorButton : public QXSystemButton {
    Q_OBJECT
public:
    // initWithFrame: not bordered, image only, no press highlight.
    explicit QXColorButton(QWidget *parent = nullptr);
    // initWithBorderColor:
    explicit QXColorButton(const APPColor &borderColor, QWidget *parent = nullptr);
    static QXColorButton *buttonWithBorderColor(const APPColor &borderColor);

    // None leaves the border alone on entry and exit.
    std::optional<APPColor> mouseEnterBorderColor() const { return m_mouseEnterBorderColor; }
    void setMouseEnterBorderColor(const std::optional<APPColor> &color) { m_mouseEnterBorderColor = color; }
    // The owner's group number; the button does not use it.
    qint64 group() const { return m_group; }
    void setGroup(qint64 group) { m_group = group; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::optional<APPColor> m_mouseEnterBorderColor;
    qint64 m_group = 0;
};
