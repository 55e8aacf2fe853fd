#include "terminal/account/analysis/QXInstitutionAccountViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "data/accounts/QXAccountCore.h"
#include "data/loop/QXApplication.h"
#include "platform/dispatch.h"
#include "ui/popups/QXToast.h"

#include <QPointer>

QList<QXInstitutionWrapModelType> QXInstitutionTabTypeSectionTypes(QXInstitutionTabType type) {
    switch (type) {
    case QXInstitutionTabTypeAll:
        return {QXInstitutionWrapModelTypeGroups, QXInstitutionWrapModelTypeAccounts,
                QXInstitutionWrapModelTypeTradingRepresentative, QXInstitutionWrapModelTypeBuddy,
                QXInstitutionWrapModelTypeError};
    case QXInstitutionTabTypeGroups:
        return {QXInstitutionWrapModelTypeGroups};
    case QXInstitutionTabTypeAccounts:
        return {QXInstitutionWrapModelTypeAccounts};
    case QXInstitutionTabTypeTradingRepresentative:
        return {QXInstitutionWrapModelTypeTradingRepresentative};
    case QXInstitutionTabTypeBuddy:
        return {QXInstitutionWrapModelTypeBuddy};
    case QXInstitutionTabTypeError:
        return {QXInstitutionWrapModelTypeError};
    }
    return {};
}

QXInstitutionAccountViewController::QXInstitutionAccountViewController(QList<QXInstitutionTabType> types,
                                                                       SelectCallBack selectModelCallBack,
                                                                       QWidget *parent)
    : QWidget(parent)
    , types(std::move(types))
    , selectModelCallBack(std::move(selectModelCallBack)) {
    switcher = [](const QXInstitutionWrapModel &model,
                  std::function<void(const std::optional<qx::Error> &)> done) {
        const auto current = QXAccountUserInfo::current();
        const auto application = QXApplication::sharedApplication();
        const auto userCore = application ? application->userCore() : nullptr;
        const auto core = userCore ? QXAccountCore::accountCoreOfUserCore(userCore) : nullptr;
        if (!core) {
            done(
                qx::Error{QStringLiteral("QXInstitutionAccount"), -1, QStringLiteral("no account core"), {}});
            return;
        }
        core->switchInstitutionAccountWithAccountType(
            QStringLiteral("bs"), current ? current->userCurrentTradeAccountCustomId() : std::nullopt, model,
            nullptr, std::move(done));
    };
    closeWindow = [this] { window()->close(); };
    showToast = [](const QString &text) { QXToast::toastWithLabelString(text); };
}

std::shared_ptr<QXInstitutionAccountContainer> QXInstitutionAccountViewController::currentContainer() const {
    if (m_selectedItem < 0 || m_selectedItem >= m_tabItems.size()) return nullptr;
    const auto &controller = m_tabItems.at(m_selectedItem).viewController;
    return controller ? controller->container : nullptr;
}

void QXInstitutionAccountViewController::selectTab(QXInstitutionTabType type) {
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_tabItems.size(); ++i)
        if (m_tabItems.at(i).type == type) index = i;
    if (index < 0) {
        auto controller = std::make_shared<Controller>();
        controller->type = type;
        controller->controllerDelegate = this;
        if (containerFactory) controller->container = containerFactory(type, sectionTypes(type));
        m_tabItems.append(TabViewItem{type, controller});
        index = m_tabItems.size() - 1;
    }
    m_selectedItem = index;
    applyFilter();
}

void QXInstitutionAccountViewController::chooseAccount(const std::optional<QXInstitutionWrapModel> &model) {
    if (!model) return;
    if (!isSwitchMode()) {
        selectModelCallBack(*model);
        if (closeWindow) closeWindow();
        return;
    }
    if (!switcher) return;
    // The window stays open until the switch answers; the answer may come from the account
    // core's thread, and windows are closed on the main thread only.
    switcher(*model, [weak = QPointer(this), model = *model](const std::optional<qx::Error> &error) {
        qx::dispatch::runOnMain([weak, model, error] {
            if (!weak) return;
            if (weak->switchAccountCallBack) weak->switchAccountCallBack(model, error);
            if (!weak) return;
            const auto toast = weak->showToast;
            if (weak->closeWindow) weak->closeWindow();
            if (error && toast)
                toast(localizedString(QStringLiteral("desktop_comm_common_account_switch_failed"),
                                      QVariantMap(), "要切换的账户不存在，切换失败"));
        });
    });
}

std::optional<QList<QXInstitutionWrapModelType>>
QXInstitutionAccountViewController::sectionTypes(QXInstitutionTabType type) const {
    if (type != QXInstitutionTabTypeAll || isSwitchMode()) return std::nullopt;
    if (!types.contains(QXInstitutionTabTypeAll)) return std::nullopt;
    QList<QXInstitutionWrapModelType> sections;
    for (const auto tab : types)
        if (tab != QXInstitutionTabTypeAll) sections.append(QXInstitutionTabTypeSectionTypes(tab));
    return sections;
}

void QXInstitutionAccountViewController::applyFilter() {
    const auto container = currentContainer();
    if (!container) return;
    const SearchCondition condition = m_searchView.searchCondition();
    container->filter(condition.abilities, condition.text);
}

bool QXInstitutionAccountViewController::searchViewDoCommandBy(const QString &command) {
    if (command == QLatin1String("insertNewline:")) {
        const auto container = currentContainer();
        chooseAccount(container ? container->curSelectModel() : std::nullopt);
        return true;
    }
    if (command == QLatin1String("moveUp:") || command == QLatin1String("moveDown:")) {
        if (const auto container = currentContainer())
            container->moveSelection(command == QLatin1String("moveDown:"));
        return true;
    }
    return false;
}

QString QXInstitutionAccountViewController::commandForKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("insertNewline:");
    case Qt::Key_Up:
        return QStringLiteral("moveUp:");
    case Qt::Key_Down:
        return QStringLiteral("moveDown:");
    default:
        return QString();
    }
}
