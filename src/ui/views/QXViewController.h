// The base view controller and the base item of our collection views.
//
// A controller owns one view, made lazily by view(): loadView() makes it (the view given at
// construction, else a plain view of the given frame or of 300 by 300), gives it the themed
// background C001, then viewDidLoad() runs. The controller watches the view's show and hide
// events (not the spontaneous ones a minimised window sends): will-appear on show, did-appear
// on the next turn of the main loop, will- and did-disappear on hide. isViewHadAppeared() is
// true from will-appear to did-disappear.
//
// The colour panel is one shared non-modal colour dialog; the controller that last opened it
// is its target and the only one told about its colours.
#pragma once

#include "platform/signal.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class QColorDialog;

enum class QXViewLifecycleState { didAppear, didDisappear, didDestroy };

class QXViewController : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    using ColorCallback = std::function<void(const QColor &)>;

    QXViewController(QObject *parent = nullptr);
    // The view is made with this frame when it loads; the zero rectangle gives the default.
    explicit QXViewController(const QRectF &frame, QObject *parent = nullptr);
    // The view to use as it is (the controller takes it over when it has no parent widget).
    // A null view behaves like none.
    explicit QXViewController(QWidget *view, QObject *parent = nullptr);
    ~QXViewController() override;

    // The view, loaded on first use. Null only when the loaded view was deleted by its owner.
    QWidget *view();
    bool isViewLoaded() const { return m_viewLoaded; }
    // Replaces the view (before or after loading); the old one is no longer watched.
    void setView(QWidget *view);

    bool isViewHadAppeared() const { return m_viewHadAppeared; }
    void setIsViewHadAppeared(bool appeared) { m_viewHadAppeared = appeared; }

    void setViewWillAppearAction(Action action) { m_willAppear = std::move(action); }
    void setViewWillDisAppearAction(Action action) { m_willDisappear = std::move(action); }
    void setViewDidAppearAction(Action action) { m_didAppear = std::move(action); }
    void setViewDidDisAppearAction(Action action) { m_didDisappear = std::move(action); }
    const Action &viewWillAppearAction() const { return m_willAppear; }
    const Action &viewWillDisAppearAction() const { return m_willDisappear; }
    const Action &viewDidAppearAction() const { return m_didAppear; }
    const Action &viewDidDisAppearAction() const { return m_didDisappear; }

    // Opens the shared colour panel with this controller as its target and returns it; the
    // caller may preset its colour. `result` hears every colour the panel reports and the
    // panel's colour once more when it closes; `changed` is kept for subclasses.
    QColorDialog *pickColorWithResult(ColorCallback result);
    QColorDialog *pickColorWithChanged(ColorCallback changed, ColorCallback result);
    const ColorCallback &colorPickChanged() const { return m_colorPickChanged; }
    const ColorCallback &colorPickResult() const { return m_colorPickResult; }
    void setColorPickChanged(ColorCallback callback) { m_colorPickChanged = std::move(callback); }
    void setColorPickResult(ColorCallback callback) { m_colorPickResult = std::move(callback); }
    // A colour the panel reports while this controller is its target.
    virtual void changeColor(const QColor &color);
    // The panel closed while this controller was its target.
    virtual void colorPanelWillClose(const QColor &color);

    // The shared colour panel, or null before the first pick; its current target.
    static QColorDialog *sharedColorPanel();
    static QXViewController *colorPanelTarget();
    // The shared colour panel, made on first use (not shown).
    static QColorDialog *ensureSharedColorPanel();
    // No controller is the panel's target any longer (another receiver took the panel over).
    static void clearColorPanelTarget();

    // The frame given at construction (empty: none).
    QRectF cachedRect() const { return m_cachedRect; }

protected:
    // Makes the view; subclasses may set their own with setView() instead of calling the base.
    virtual void loadView();
    virtual void viewDidLoad() {}
    // Subclasses extend these and call the base, which sets the flag and runs the action.
    virtual void viewWillAppear();
    virtual void viewDidAppear();
    virtual void viewWillDisappear();
    virtual void viewDidDisappear();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *view);

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_cachedView;
    QRectF m_cachedRect;
    bool m_viewLoaded = false;
    bool m_loading = false;
    bool m_viewHadAppeared = false;
    // Did-appear is posted; a hide before it runs cancels it.
    quint64 m_appearGeneration = 0;
    Action m_willAppear, m_willDisappear, m_didAppear, m_didDisappear;
    ColorCallback m_colorPickChanged, m_colorPickResult;
};

// The base item of our collection views: its view is a clickable view (QXClickableView) that
// refuses clicks while disableClick is on, and a signal sends one unit each time the item is
// prepared for reuse.
class QXCollectionViewItem : public QXViewController {
    Q_OBJECT
public:
    using QXViewController::QXViewController;

    bool disableClick() const { return m_disableClick; }
    // Loads the view when needed and passes the flag on; while on, the view's mouse presses
    // and releases are dropped.
    void setDisableClick(bool disable);

    virtual void prepareForReuse();
    qx::Signal<qx::Unit> rac_prepareForReuseSignal();

protected:
    void loadView() override;

private:
    bool m_disableClick = false;
    qx::Subject<qx::Unit> m_reuse;
};
