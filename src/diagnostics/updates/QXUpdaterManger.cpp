#include "diagnostics/updates/QXUpdaterManger.h"

#include "data/loop/QXLoop.h"
#include "net/services/QXPlayAnalyticsEngine.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QPointer>

QXUpdaterManger &QXUpdaterManger::shared() {
    static const std::shared_ptr<QXUpdaterManger> manager = create();
    return *manager;
}

std::shared_ptr<QXUpdaterManger> QXUpdaterManger::create(Fetch fetch) {
    std::shared_ptr<QXUpdaterManger> manager(new QXUpdaterManger());
    manager->m_fetch = std::move(fetch);
    manager->setup();
    return manager;
}

QXUpdaterManger::~QXUpdaterManger() {
    QObject::disconnect(m_quitConnection);
}

const QString &QXUpdaterManger::loopIdentifier() {
    static const QString identifier = QStringLiteral("com.iquarn.loopWork.updateCheck.identifier");
    return identifier;
}

void QXUpdaterManger::setup() {
    // The application's will-terminate notice.
    if (QCoreApplication *app = QCoreApplication::instance())
        m_quitConnection =
            QObject::connect(app, &QCoreApplication::aboutToQuit, [this] { appTerminalNoti(); });
}

QXBaseRequestEnginePtr QXUpdaterManger::updateEngineFromType(quint64 type) {
    return QXPlayAnalyticsEngine::queryUpgradeWithStatus(type);
}

void QXUpdaterManger::fetch(quint64 type, Completion completion) {
    if (m_fetch) return m_fetch(type, std::move(completion));
    updateEngineFromType(type)->execute(std::move(completion));
}

void QXUpdaterManger::startUpdateCheck() {
    if (!canExcute() || m_hasStartLoop) return;
    m_hasStartLoop = true;
    QXLoop::defaultLoop().loopWithTarget(shared_from_this(), &QXUpdaterManger::checkStableUpdate,
                                         loopIdentifier(), kLoopInterval);
}

void QXUpdaterManger::checkLaunchUpdate() {
    if (!canExcute()) return;
    std::weak_ptr<QXUpdaterManger> weak = weak_from_this();
    fetch(0, [weak](const qx::Value &result, const std::optional<qx::Error> &error) {
        auto self = weak.lock();
        if (!self) return;
        self->startUpdateCheck();
        const QXSettingUpgradeModelPtr model = QXSettingUpgradeModel::modelWithKeyValues(result);
        if (!error && model && model->canUpgrade()) self->m_lauchUpgradeModel = model;
        if (canUpdateByHandle()) QXSettingUpgradeModel::updateWithInfo(result, error, nullptr);
    });
}

void QXUpdaterManger::checkUpdateWithView(QObject *view) {
    if (!canExcute()) return;
    std::weak_ptr<QXUpdaterManger> weak = weak_from_this();
    QPointer<QObject> control(view);
    const bool hadView = view != nullptr;
    fetch(1, [weak, control, hadView](const qx::Value &result, const std::optional<qx::Error> &error) {
        auto self = weak.lock();
        if (!self) return;
        self->replaceUpgradeModelWithStableModel(
            error ? nullptr : QXSettingUpgradeModel::modelWithKeyValues(result), true);
        // A control that went away meanwhile leaves the answer without a place to show it.
        if (canUpdateByHandle() && (!hadView || control))
            QXSettingUpgradeModel::updateWithInfo(result, error, control.data());
    });
}

void QXUpdaterManger::checkStableUpdate() {
    if (!canExcute()) return;
    std::weak_ptr<QXUpdaterManger> weak = weak_from_this();
    fetch(1, [weak](const qx::Value &result, const std::optional<qx::Error> &error) {
        if (auto self = weak.lock())
            self->replaceUpgradeModelWithStableModel(
                error ? nullptr : QXSettingUpgradeModel::modelWithKeyValues(result), false);
    });
}

bool QXUpdaterManger::replaceUpgradeModelWithStableModel(const QXSettingUpgradeModelPtr &model,
                                                         bool isForce) {
    if (m_lauchUpgradeModel && !isForce && m_lauchUpgradeModel->upgrade && !(model && model->upgrade))
        return false;
    m_lauchUpgradeModel = nullptr;
    setUpgradeModel(model);
    return true;
}

void QXUpdaterManger::setUpgradeModel(QXSettingUpgradeModelPtr model) {
    m_upgradeModel = std::move(model);
    m_upgradeModelSubject.sendNext(m_upgradeModel);
}

void QXUpdaterManger::appTerminalNoti() {
    if (m_upgradeModel && !m_upgradeModel->version.isEmpty()) m_upgradeModel->saveCurrentVersion();
}
