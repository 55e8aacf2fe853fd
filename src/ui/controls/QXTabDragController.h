// Drags of tabs between strips, inside this process: one session at a time.
//
// A strip starts a session for its dragged tab; from then on the controller takes the pointer:
// a frameless preview window shows the drag's picture under the pointer, every move goes to the
// source strip and to the live strip under the pointer (entered, updated, exited), and the
// release drops onto that strip and ends the source's session. Pointer events that belong to
// the gesture are consumed while it runs; owners and tests may also drive a session by global
// points (moveTo, endAt).
//
// Every strip registers itself for its lifetime; the strip under a point is the first live,
// visible strip whose visible part contains it (the top-level window under the point wins when
// strips overlap).
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>

class QLabel;
class QXTabItemView;
class QXTabsControl;

class QXTabDragController : public QObject {
    Q_OBJECT
public:
    static QXTabDragController &shared();

    void registerStrip(QXTabsControl *strip);
    void unregisterStrip(QXTabsControl *strip);
    QList<QXTabsControl *> liveStrips() const;
    QXTabsControl *stripAt(const QPoint &globalPoint) const;

    // Starts following the pointer for the source strip's drag; ignored while another runs.
    bool begin(QXTabsControl *source, const QPoint &globalPoint);
    bool isRunning() const { return !m_source.isNull(); }
    QXTabsControl *source() const;
    QXTabsControl *destination() const;
    void moveTo(const QPoint &globalPoint);
    void endAt(const QPoint &globalPoint);

    // The preview window (null before the first session).
    QWidget *previewWindow() const;
    // Shows the picture at a global frame; a null picture or an empty frame hides it.
    void showPreview(const QImage &picture, const QRectF &globalFrame);

    // A tab whose press began a session that has ended: its release is not a click.
    bool takeEndedRelease(QXTabItemView *tab);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QXTabDragController() = default;
    void finish();

    QList<QPointer<QXTabsControl>> m_strips;
    QPointer<QXTabsControl> m_source;
    QPointer<QXTabsControl> m_over;
    QPointer<QXTabItemView> m_endedTab;
    QPointer<QLabel> m_preview;
    bool m_filtering = false;
};
