// The upgrade checks of the ordinary kind: one ordinary check after launch, a stable check
// once a day (on the default loop) and one whenever the user asks. It keeps the latest
// accepted stable record, which the main window's upgrade button and the settings page watch,
// and at quit marks the offered version as told.
//
// Main thread only.
#pragma once

#include "diagnostics/updates/QXSettingUpgradeModel.h"
#include "net/http/QXBaseRequestEngine.h"
#include "platform/signal.h"

#include <QMetaObject>

#include <functional>
#include <memory>

class QXUpdaterManger : public std::enable_shared_from_this<QXUpdaterManger> {
public:
    using Completion = QXBaseRequestEngine::Completion;
    // Runs the check of `type` (0 ordinary, 1 stable); the completion comes on the main thread.
    using Fetch = std::function<void(quint64 type, Completion completion)>;

    static QXUpdaterManger &shared();
    // A manager (set up) that runs its checks with `fetch`; an empty one runs the engine.
    static std::shared_ptr<QXUpdaterManger> create(Fetch fetch = {});
    ~QXUpdaterManger();

    static bool canExcute() { return true; }
    static bool canUpdateByHandle() { return true; }
    static const QString &loopIdentifier(); // "com.iquarn.loopWork.updateCheck.identifier"
    static constexpr double kLoopInterval = 86400;

    const QXSettingUpgradeModelPtr &upgradeModel() const { return m_upgradeModel; }
    const QXSettingUpgradeModelPtr &lauchUpgradeModel() const { return m_lauchUpgradeModel; }
    bool hasStartLoop() const { return m_hasStartLoop; }
    // Sends the record at every assignment of upgradeModel.
    qx::Signal<QXSettingUpgradeModelPtr> upgradeModelSignal() const { return m_upgradeModelSubject.signal(); }

    void setup();
    void startUpdateCheck();
    void checkLaunchUpdate();
    void checkUpdateWithView(QObject *view);
    void checkStableUpdate();
    static QXBaseRequestEnginePtr updateEngineFromType(quint64 type);
    bool replaceUpgradeModelWithStableModel(const QXSettingUpgradeModelPtr &model, bool isForce);
    // The application is quitting.
    void appTerminalNoti();

private:
    QXUpdaterManger() = default;
    void fetch(quint64 type, Completion completion);
    void setUpgradeModel(QXSettingUpgradeModelPtr model);

    Fetch m_fetch;
    QXSettingUpgradeModelPtr m_upgradeModel;
    QXSettingUpgradeModelPtr m_lauchUpgradeModel;
    bool m_hasStartLoop = false;
    qx::Subject<QXSettingUpgradeModelPtr> m_upgradeModelSubject;
    QMetaObject::Connection m_quitConnection;
};
