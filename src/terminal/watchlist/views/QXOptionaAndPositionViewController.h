// The sidebar of the quote page: the watchlist, the recently viewed list and the positions
// (QXWatchListViewController is the watchlist, told apart from the other lists by its class).
//
// The lists have not come yet: the sidebar shows its hide button over the empty page named for
// it. The hide button hands the wanted visibility to the owner; chosen rows reach the delegate.
#pragma once

#include "terminal/watchlist/views/QXWatchListDelegate.h"
#include "ui/controls/QXModuleHideButton.h"
#include "ui/views/QXViewController.h"

#include <QPointer>

#include <functional>

class QXWatchListViewController : public QXViewController {
    Q_OBJECT
public:
    using QXViewController::QXViewController;
};

class QXOptionaAndPositionViewController : public QXViewController {
    Q_OBJECT
public:
    using ModuleHandler = std::function<void(bool show)>;

    explicit QXOptionaAndPositionViewController(QObject *parent = nullptr);
    ~QXOptionaAndPositionViewController() override;

    QXWatchListDelegate *optionalDelegate() const { return m_delegate; }
    void setOptionalDelegate(QXWatchListDelegate *delegate) { m_delegate = delegate; }
    // State 1 while the sidebar is hidden.
    QXModuleHideButton *hideButton() { return m_hideButton; }
    void setHideLeftModuleHandler(ModuleHandler handler) { m_handler = std::move(handler); }
    // The watchlist (its class tells it from the recent list).
    QXWatchListViewController *watchListViewController() { return m_watchList; }

protected:
    void viewDidLoad() override;

private:
    QXWatchListDelegate *m_delegate = nullptr;
    QPointer<QXModuleHideButton> m_hideButton;
    QXWatchListViewController *m_watchList = nullptr;
    ModuleHandler m_handler;
};
