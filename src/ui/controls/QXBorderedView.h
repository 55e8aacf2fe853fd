// A bordered clickable box with a centred label (C101, 12 points, cut at the tail): border 1 in
// C525, corner radius 2. While enabled the pointer is a pointing hand; hovering fills it with
// C065, a press with C010; leaving, releasing or scrolling clears the fill. It never sends its
// action itself: subclasses decide when (QXResetBorderedView fires on the press).
#pragma once

#include "ui/controls/QXXLabel.h"
#include "ui/views/QXView.h"

#include <QPointer>

#include <functional>

class QXBorderedView : public QXView {
    Q_OBJECT
public:
    using BorderedAction = std::function<void(QObject *sender)>;

    explicit QXBorderedView(QWidget *parent = nullptr);
    QXBorderedView(const QRect &frame, QWidget *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    QObject *target() const { return m_target; }
    void setBorderedTarget(QObject *target) { m_target = target; }
    const BorderedAction &borderedAction() const { return m_action; }
    void setBorderedAction(BorderedAction action) { m_action = std::move(action); }
    bool isHover() const { return m_isHover; }
    QXXLabel *label();

protected:
    void customized() override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void setHover(bool hover);

    bool m_isEnabled = true;
    QPointer<QObject> m_target;
    BorderedAction m_action;
    bool m_isHover = false;
    QPointer<QXXLabel> m_label;
};
