// The generic segmented control family and the banned mask.
//
// The family is a surface only: a control with a gravity and a factory per style level, and an
// item that wraps any view with a represented object. It draws, lays out and selects nothing
// (the screens use QXLowerSegmentControl and segment views of their own); the factories all
// make a plain 200 × 30 control, whatever their argument.
//
// QXBannedMask is a transparent view laid over a panel to stop the user from working with the
// panel: every mouse and wheel event inside it ends there, reaching neither the views below nor
// its parents. Keys are left alone. The owner adds it as the topmost child of the panel to block
// and removes it to unblock.
#pragma once

#include <QPointer>
#include <QWidget>

#include <any>
#include <cstdint>
#include <optional>

enum class QXSegmentedLevel : std::int64_t { main = 0, secondary = 1, lower = 2 };
enum class QXSegmentedGravity : std::int64_t { leading = 0, center = 1, trailing = 2, fill = 3 };

// None outside the defined raw values.
std::optional<QXSegmentedLevel> QXSegmentedLevelFromRawValue(std::int64_t rawValue);
std::optional<QXSegmentedGravity> QXSegmentedGravityFromRawValue(std::int64_t rawValue);

// Holds its view without showing it: the view is not made a child of the item. A view without
// a parent is released with the item (unless someone gave it a parent meanwhile).
class QXsegmentedControlItem : public QWidget {
    Q_OBJECT
public:
    explicit QXsegmentedControlItem(QWidget *view);
    ~QXsegmentedControlItem() override;

    const std::any &representedObject() const { return m_representedObject; }
    void setRepresentedObject(std::any object) { m_representedObject = std::move(object); }
    QWidget *view() const { return m_view; }
    void setView(QWidget *view);

private:
    void releaseView();

    std::any m_representedObject;
    QPointer<QWidget> m_view;
};

class QXSegmentedControl : public QWidget {
    Q_OBJECT
public:
    QXSegmentedControl();

    QXSegmentedGravity gravity() const { return m_gravity; }
    void setGravity(QXSegmentedGravity gravity) { m_gravity = gravity; }

    // A new control each; the argument is not used. The caller owns it.
    static QXSegmentedControl *main(std::int64_t value);
    static QXSegmentedControl *secondary(std::int64_t value);
    static QXSegmentedControl *lower(std::int64_t value);

private:
    QXSegmentedGravity m_gravity = QXSegmentedGravity::leading;
};

class QXBannedMask : public QWidget {
    Q_OBJECT
public:
    explicit QXBannedMask(QWidget *parent = nullptr);
    explicit QXBannedMask(const QRect &frame, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
