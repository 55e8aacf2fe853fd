// The collection view base (a QListView): selectable, single selection, a clear background, no
// focus ring, the key policy of our tables (arrows and Return to the view, other keys to the
// main window's key equivalents); disableKeyEvent ignores keys altogether, and
// isFrameChangedInvalideLayout lays the items out again at every resize.
#pragma once

#include <QListView>
#include <QObject>

class QXCollectionView : public QListView {
    Q_OBJECT
public:
    explicit QXCollectionView(QWidget *parent = nullptr);

    bool disableKeyEvent() const { return m_disableKeyEvent; }
    void setDisableKeyEvent(bool disable) { m_disableKeyEvent = disable; }
    bool isFrameChangedInvalideLayout() const { return m_invalidateOnResize; }
    void setIsFrameChangedInvalideLayout(bool invalidate) { m_invalidateOnResize = invalidate; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_disableKeyEvent = false;
    bool m_invalidateOnResize = false;
};
