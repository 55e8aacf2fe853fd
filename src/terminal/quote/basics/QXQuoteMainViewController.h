// The quote page of the main window's stock module: a header with the buttons that hide the
// sidebar (left) and the side panel (right) over the page of the security shown.
//
// The page's panes (chart, option chain, materials) have not come yet: below the header it shows
// the empty page named for the quote page. What the main window relies on is here: the hide
// buttons and their handlers, opening a security, leaving a zoomed chart and refreshing.
#pragma once

#include "ui/controls/QXModuleHideButton.h"
#include "ui/views/QXViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

class QXQuoteOpenModel;
using QXQuoteOpenModelPtr = std::shared_ptr<QXQuoteOpenModel>;

class QXQuoteMainViewController : public QXViewController {
    Q_OBJECT
public:
    // Told with true when the column is to be shown, false when it is to be hidden.
    using ModuleHandler = std::function<void(bool show)>;

    explicit QXQuoteMainViewController(QObject *parent = nullptr);
    ~QXQuoteMainViewController() override;

    // State 1 while the column is hidden.
    QXModuleHideButton *hideLeftModuleButton();
    QXModuleHideButton *hideRightModuleButton();
    void setHideLeftModuleHandler(ModuleHandler handler) { m_leftHandler = std::move(handler); }
    void setHideRightModuleHandler(ModuleHandler handler) { m_rightHandler = std::move(handler); }

    // Leaves a chart zoomed to the whole page: stores the zoom off and posts
    // "com.iquarn.notification.zoomMainChartNotification" with false. Nothing when not zoomed.
    void zoomBackAction();
    void refreshAction();
    void quoteOpenWith(const QXQuoteOpenModelPtr &model);
    // The security shown last; null before the first.
    QXQuoteOpenModelPtr openModel() const { return m_openModel; }
    qint64 refreshCount() const { return m_refreshCount; }

protected:
    void viewDidLoad() override;

private:
    void makeButtons();

    QPointer<QXModuleHideButton> m_hideLeft;
    QPointer<QXModuleHideButton> m_hideRight;
    ModuleHandler m_leftHandler;
    ModuleHandler m_rightHandler;
    QXQuoteOpenModelPtr m_openModel;
    qint64 m_refreshCount = 0;
};
