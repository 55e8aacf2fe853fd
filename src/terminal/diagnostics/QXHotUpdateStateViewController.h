// The small window saying that an update was detected and the program must quit and restart.
//
// Shown before sign-in, modally and with progress, when the first hot-check answer carries a
// blocking update (the sign-in gate, hotFixCheckWithCompleteAction); and without progress once
// the silent-update path has prepared an update. Its only button quits the program.
//
// Main thread.
#pragma once

#include "core/utilities/QXLanguageType.h"
#include "diagnostics/updates/QXSparkleManger.h"
#include "platform/executor.h"
#include "platform/signal.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXViewController.h"

#include <functional>

class QLabel;
class QXProgressView;
class QXXButton;
class QXXWindow;

class QXHotUpdateStateViewController : public QXViewController {
    Q_OBJECT
public:
    using CompleteAction = std::function<void()>;

    // The gate's collaborators; the defaults are the program's.
    struct GateOptions {
        std::function<qx::Signal<QXSparkleUpdateItemPtr>()> initialUpdateItems; // the silent-update path's
        std::function<bool()> isQueryNetwork;                                    // the hot-fix manager's
        // Shows the blocking window for the item (D left to it); default: the modal window.
        std::function<void(const QXSparkleUpdateItemPtr &, CompleteAction)> showBlocking;
        qx::Clock::Duration wait = std::chrono::seconds(3);
    };

    // Whether the main window has appeared (the shell sets it); false until then.
    static void setMainWindowHasAppearedQuery(std::function<bool()> query);
    static bool mainWindowHasAppeared();

    // The sign-in gate: D at once without network queries; otherwise the first item of the
    // silent-update path within 3 s: a blocking update before the main window appeared opens
    // the modal window (D is left to it), anything else, the time-out or an error runs D.
    static void hotFixCheckWithCompleteAction(CompleteAction action);
    static void hotFixCheckWithCompleteAction(CompleteAction action, GateOptions options);

    QXHotUpdateStateViewController(QXSparkleUpdateItemPtr item, CompleteAction completeAction, bool needProgress,
                                   QObject *parent = nullptr);
    ~QXHotUpdateStateViewController() override;

    const QXSparkleUpdateItemPtr &updateItem() const { return m_updateItem; }
    bool needProgress() const { return m_needProgress; }
    QLabel *titleLabel();
    QLabel *contentLabel();
    QXProgressView *progressView();
    QXXButton *confirmButton();

    // The window around the controller (made once), shown and made key; modal when asked.
    QXXWindow *showInModal(bool modal);
    // Quits the program through its normal termination.
    void confirmAction();

    bool needMultipleTheme() const { return mainWindowHasAppeared(); }
    void freshRelateColor();

    // ---- rules, for tests ------------------------------------------------------------------
    static int buttonWidthForLanguage(QXLanguageType type) { return type == 3 ? 120 : 70; }
    struct Colors {
        APPColor background, title, content, buttonNormal, buttonDisabled, buttonTitle, track, bar;
    };
    // Themed palette colours, or the fixed light colours before the main window appeared.
    static Colors colorsFor(bool themed);
    static const QString &windowIdentifier(); // "com.iquarn.sparkle.install.prepareFinish.identifier"
    // How long the blocking window waits for the preparation (120 s).
    static constexpr std::chrono::seconds kGiveUpAfter{120};

    // Quits the program; tests replace it.
    static void setQuitAction(std::function<void()> action);

signals:
    void closeRequested();

private:
    void buildLayout();
    void observeItem();
    void itemChanged();

    QXSparkleUpdateItemPtr m_updateItem;
    CompleteAction m_completeAction;
    bool m_needProgress = false;
    bool m_waiting = false;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    QXProgressView *m_progressView = nullptr;
    QXXButton *m_confirmButton = nullptr;
    QXXWindow *m_window = nullptr;
    qx::CancelToken m_giveUp;
};
