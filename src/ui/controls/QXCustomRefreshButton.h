// A confirm (or cancel) button that shows that the work it started still runs. A press shows a
// turning refresh icon left of the title, replaces the title with the loading text and, once
// the icon turns, lays half-transparent covers (C001 at alpha 0.5, swallowing presses) over the
// related views; when the owner ends the work (stopAnimation) the covers go, the done icon
// shows for 0.5 s, the title comes back and the end callback runs. With needAnimation off it is
// an ordinary confirm button whose title sits in a label of its own. The rules are in
// QXCustomRefreshButtonMachine.h.
//
//     auto *ok = QXCustomRefreshButton::initWithPositiveButtonWithTitle(tr("Import"), this,
//         [this](QXStatefulButton *) { startImport(); });
//     ok->setRelativeViews({form, ok});
//     ok->setEndAnimaBlock([this] { close(); });
//     … when the import is done: ok->stopAnimation();
#pragma once

#include "ui/controls/QXCustomRefreshButtonMachine.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/views/QXView.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class QHBoxLayout;
class QVariantAnimation;
class QXXLabel;

class QXCustomRefreshButton : public QXStatefulButton {
    Q_OBJECT
public:
    // One cover over a related view: swallows presses so neither the view nor the window
    // behind it takes them.
    class TransparentView : public QXView {
    public:
        explicit TransparentView(QWidget *parent = nullptr);

    protected:
        void mousePressEvent(QMouseEvent *event) override;
        void mouseReleaseEvent(QMouseEvent *event) override;
        void mouseDoubleClickEvent(QMouseEvent *event) override;
    };

    // The only ways to make one.
    static QXCustomRefreshButton *initWithPositiveButtonWithTitle(const QString &title, QObject *target,
                                                                  Action action, QWidget *parent = nullptr);
    static QXCustomRefreshButton *initWithNegativeButtonWithTitle(const QString &title, QObject *target,
                                                                  Action action, QWidget *parent = nullptr);
    ~QXCustomRefreshButton() override;

    // The title lives in the label (never null).
    QString title() const;
    void setTitle(const QString &title);
    QXXLabel *label() const { return m_label; }

    std::function<void()> beginAnimaBlock() const { return m_beginAnimaBlock; }
    void setBeginAnimaBlock(std::function<void()> block) { m_beginAnimaBlock = std::move(block); }
    std::function<void()> endAnimaBlock() const { return m_endAnimaBlock; }
    void setEndAnimaBlock(std::function<void()> block) { m_endAnimaBlock = std::move(block); }
    bool needAnimation() const { return m_machine.needAnimation(); }
    void setNeedAnimation(bool need) { m_machine.setNeedAnimation(need); }
    QString animatingTitle() const { return m_animatingTitle; }
    void setAnimatingTitle(const QString &title) { m_animatingTitle = title; }
    QString normalTitle() const { return m_normalTitle; }
    void setNormalTitle(const QString &title) { m_normalTitle = title; }
    bool hasStopAnima() const { return m_machine.hasStopAnima(); }
    bool isAnimating() const { return m_machine.isAnimating(); }

    // Forwards the action always; first shows the busy display when it may.
    bool sendAction() override;
    void startAnimation() { m_machine.startAnimation(); }
    void stopAnimation() { m_machine.stopAnimation(); }
    // Keeps the three images; the turning icon and the done icon show, the animation image not.
    void setImages(const APPImage &normal, const APPImage &animation, const APPImage &complete);
    // Drops the old covers; one new cover per view (held weakly).
    void setRelativeViews(const QList<QWidget *> &views);
    void removeMasks();
    // Covers every related view, or none when one of them is gone.
    void showMasks();

    // What is shown (tests, the contact sheet).
    QWidget *iconHolder() const { return m_backgroundView; }
    QIcon shownIcon() const;
    bool isTurning() const;
    QVariantAnimation *rotation() const { return m_rotation; }
    QList<TransparentView *> maskViews() const;

    void updateAppearance(QXStatefulControlState c) override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Host;
    class IconView;
    QXCustomRefreshButton(Init kind, const QString &title, QObject *target, Action action, QWidget *parent);
    void hideMasks();
    void applyTitle(const QString &text);

    std::unique_ptr<Host> m_host;
    QXCustomRefreshButtonMachine m_machine;
    std::function<void()> m_beginAnimaBlock;
    std::function<void()> m_endAnimaBlock;
    QString m_animatingTitle;
    QString m_normalTitle;
    APPImage m_normalImage;
    APPImage m_animationImage;
    APPImage m_completeImage;
    QXXLabel *m_label = nullptr;
    IconView *m_imageView = nullptr;
    QXView *m_backgroundView = nullptr;
    QHBoxLayout *m_stackView = nullptr;
    QVariantAnimation *m_rotation = nullptr;
    QList<QPointer<TransparentView>> m_maskViews;
    QList<QPointer<QWidget>> m_relativeViews;
};
