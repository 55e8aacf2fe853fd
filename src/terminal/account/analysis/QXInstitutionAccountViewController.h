// The institution account window: a search field, tabs by account kind and one list per opened
// tab. It chooses an account for its caller (selection mode) or switches the institution user's
// trading account to it (switching mode), and it is the delegate of its tabs, lists and search.
#pragma once

#include "data/accounts/QXAccountUserInfo.h"
#include "platform/error.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

enum QXInstitutionTabType : qint64 {
    QXInstitutionTabTypeAll = 0,
    QXInstitutionTabTypeGroups = 1,
    QXInstitutionTabTypeAccounts = 2,
    QXInstitutionTabTypeTradingRepresentative = 3,
    QXInstitutionTabTypeBuddy = 4,
    QXInstitutionTabTypeError = 5,
};

enum QXInstitutionWrapModelType : qint64 {
    QXInstitutionWrapModelTypeAccounts = 1,
    QXInstitutionWrapModelTypeGroups = 2,
    QXInstitutionWrapModelTypeTradingRepresentative = 3,
    QXInstitutionWrapModelTypeBuddy = 4,
    QXInstitutionWrapModelTypeError = 5,
};

// The sections a tab of this kind shows by default.
QList<QXInstitutionWrapModelType> QXInstitutionTabTypeSectionTypes(QXInstitutionTabType type);

// The account kinds the search field's pop-up filters by (raw values of the back-end).
using QXInstitutionAccountAbilityFilterType = qint64;

// What a tab's list shows: the sections, filtered, with a highlighted row.
class QXInstitutionAccountContainer {
public:
    virtual ~QXInstitutionAccountContainer() = default;
    virtual void filter(const QList<QXInstitutionAccountAbilityFilterType> &abilities,
                        const QString &text) = 0;
    virtual std::optional<QXInstitutionWrapModel> curSelectModel() const = 0;
    virtual void moveSelection(bool down) = 0;
};

class QXInstitutionAccountViewController : public QWidget {
public:
    using SelectCallBack = std::function<void(const QXInstitutionWrapModel &)>;
    using SwitchCallBack =
        std::function<void(const QXInstitutionWrapModel &, const std::optional<qx::Error> &)>;
    // Sends the switch; the completion may run on any thread and runs once.
    using Switcher = std::function<void(const QXInstitutionWrapModel &,
                                        std::function<void(const std::optional<qx::Error> &)>)>;
    using ContainerFactory = std::function<std::shared_ptr<QXInstitutionAccountContainer>(
        QXInstitutionTabType, const std::optional<QList<QXInstitutionWrapModelType>> &)>;

    // One tab's list.
    class Controller {
    public:
        QXInstitutionTabType type = QXInstitutionTabTypeAll;
        std::shared_ptr<QXInstitutionAccountContainer> container;
        QXInstitutionAccountViewController *controllerDelegate = nullptr;
        // A mouse press in the list: the row's model, or none off the rows.
        void mousePressed(const std::optional<QXInstitutionWrapModel> &model) {
            if (controllerDelegate) controllerDelegate->controllerDidSelect(*this, model);
        }
    };

    struct TabViewItem {
        QXInstitutionTabType type = QXInstitutionTabTypeAll;
        std::shared_ptr<Controller> viewController;
    };

    struct SearchCondition {
        QList<QXInstitutionAccountAbilityFilterType> abilities; // at most one
        QString text;
    };

    class QXCustomSearchView {
    public:
        QString text;
        bool abilityPopUpHidden = false;
        std::optional<QXInstitutionAccountAbilityFilterType> chosenAbility;
        SearchCondition searchCondition() const {
            SearchCondition condition{{}, text};
            if (!abilityPopUpHidden && chosenAbility) condition.abilities.append(*chosenAbility);
            return condition;
        }
    };

    QXInstitutionAccountViewController(QList<QXInstitutionTabType> types, SelectCallBack selectModelCallBack,
                                       QWidget *parent = nullptr);

    QList<QXInstitutionTabType> types;
    SelectCallBack selectModelCallBack;
    SwitchCallBack switchAccountCallBack;
    ContainerFactory containerFactory;
    // Default: the application's account core, account type "bs", the user's customer id.
    Switcher switcher;
    // Default: closes the window the view is shown in.
    std::function<void()> closeWindow;
    // Default: the message toast.
    std::function<void(const QString &)> showToast;

    bool isSwitchMode() const { return !selectModelCallBack; }
    QXCustomSearchView &searchView() { return m_searchView; }
    const QList<TabViewItem> &tabItems() const { return m_tabItems; }
    std::shared_ptr<QXInstitutionAccountContainer> currentContainer() const;

    // Shows the tab's list, creating it on first use, and applies the search condition to it.
    void selectTab(QXInstitutionTabType type);
    void chooseAccount(const std::optional<QXInstitutionWrapModel> &model);

    // Tab strip delegate.
    void tabViewDidSelect(QXInstitutionTabType type) { selectTab(type); }
    // List delegate.
    void controllerDidSelect(Controller &, const std::optional<QXInstitutionWrapModel> &model) {
        chooseAccount(model);
    }
    bool controllerShowsCurrentAccount(const Controller &) const { return isSwitchMode(); }
    std::optional<QList<QXInstitutionWrapModelType>> sectionTypes(QXInstitutionTabType type) const;
    // Search field delegate.
    void searchViewTextDidChange(const QString &) { applyFilter(); }
    void searchViewDidSelectAbility(QXInstitutionAccountAbilityFilterType) { applyFilter(); }
    // "insertNewline:", "moveUp:", "moveDown:"; true when handled.
    bool searchViewDoCommandBy(const QString &command);
    // The editor command of a key, or empty.
    static QString commandForKey(int key);

private:
    void applyFilter();

    QXCustomSearchView m_searchView;
    QList<TabViewItem> m_tabItems;
    qsizetype m_selectedItem = -1;
};
