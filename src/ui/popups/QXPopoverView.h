// The root view of a popover's content (QXPopoverController.h) and the background it slips
// behind the popover's frame, so the whole popover, arrow included, is painted in one colour.
#pragma once

#include "ui/views/QXView.h"

#include <QColor>
#include <QPointer>

// Fills its bounds (or, inside a popover, the popover's outline with the arrow) with its
// colour; none means the theme's C001, repainted after every theme switch.
class QXPopoverBackgroundView : public QXView {
    Q_OBJECT
public:
    explicit QXPopoverBackgroundView(QWidget *parent = nullptr);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // The colour painted now.
    QColor paintedColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class QXPopoverView;
    void followParent();
    QColor m_backgroundColor;
};

class QXPopoverView : public QXView {
    Q_OBJECT
public:
    explicit QXPopoverView(QWidget *parent = nullptr);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // Made on first use.
    QXPopoverBackgroundView *backgroundView();

protected:
    bool event(QEvent *event) override;

private:
    // In a popover: the background goes into the popover's frame, behind everything there.
    void moveBackgroundBehindFrame();

    QColor m_backgroundColor;
    QPointer<QXPopoverBackgroundView> m_backgroundView;
};
