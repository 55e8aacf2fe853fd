// The small dialog in which the user shows or hides the markets of the status bar, and the
// class-level reads the status bar and its market menu use without a dialog.
//
// The dialog lists every valid market (name, eye toggle). A toggle that would leave no market
// shown, or show a fourth, is refused: the toggle goes back and the reminder turns red; an
// allowed one is stored at once and the delegate hears the new shown list.
//
//     auto *settings = new QXDisplayMarketSettingViewController;
//     settings->setDelegate(statusBar);
//     QXDisplayMarketSettingViewController::presentUnique(settings); // one window at a time
#pragma once

#include "terminal/app/shell/QXDisplayMarketModel.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QXDisplayMarketSettingViewController;
class QXSystemButton;
class QXTableView;
class QXXLabel;

class QXDisplayMarketSettingViewControllerDelegate {
public:
    virtual ~QXDisplayMarketSettingViewControllerDelegate() = default;
    // `markets`: the shown entries, in display order.
    virtual void
    displayMarketSettingViewControllerDidChangeMarekts(QXDisplayMarketSettingViewController *controller,
                                                       const QList<QXDisplayMarketModel> &markets) = 0;
};

// The name cell: a label (C101, 12-point digit font) 4 points from the left, centred vertically.
class QXDisplayMarketCellView : public QXView {
    Q_OBJECT
public:
    explicit QXDisplayMarketCellView(QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // A null text keeps the label's previous text.
    void setText(const QString &text);
    QXXLabel *label() const { return m_label; }

private:
    QString m_text;
    QXXLabel *m_label = nullptr;
};

// Where the class-level reads take their inputs. By default: the user core's market-status
// records, the signed-in user's regional switches and region, the market order preference and the
// user's store. Tests put their own in place.
struct QXDisplayMarketSources {
    std::function<QList<QXPanelStatusModel>()> statuses;
    std::function<std::optional<QVariantMap>()> i18nItems;
    std::function<QString()> region;
    std::function<QStringList()> marketOrder;
    std::function<qx::Value()> readStored;
    std::function<void(const qx::Value &)> writeStored;

    static QXDisplayMarketSources live();
};

class QXDisplayMarketSettingViewController : public QXViewController {
    Q_OBJECT
public:
    // Replaces the inputs; returns the previous ones.
    static QXDisplayMarketSources setSources(QXDisplayMarketSources sources);

    explicit QXDisplayMarketSettingViewController(QObject *parent = nullptr);
    ~QXDisplayMarketSettingViewController() override;

    // ---- class-level reads over the signed-in user's services --------------------------------
    // The market-status records of US, HK, CN, UK, SI, AU, NZ the user core holds, in that order.
    static QList<QXPanelStatusModel> allMarketIndexArray();
    static bool isInvalidFromModel(const QXPanelStatusModel &model);
    static QList<QXDisplayMarketModel> validMarkets();
    static QList<QXDisplayMarketModel> sortedMarkets();
    static QList<QXDisplayMarketModel> cachedMarkets();
    static QMap<QString, QXDisplayMarketModel> cachedMarketMap();
    // Stores the entries in the user's store and writes it out at once.
    static void cacheMarkets(const QList<QXDisplayMarketModel> &markets);
    static QStringList cachedDisplayMarketsFromAllMarkets(const QList<QXDisplayMarketModel> &markets);
    // The user's region market; empty when the region is outside the table.
    static QString marketOfUserRegion();
    static QStringList defaultMarketsFromMarkets(const QStringList &markets);
    // All valid markets in display order with their hide flags.
    static QList<QXDisplayMarketModel> getConfiguredDisplayMarketStatus();
    // The shown markets, in order: what the status bar shows.
    static QList<QXDisplayMarketModel> configuredMarkets();

    // Shows the dialog in its window ("com.iquarn.bottom.displayMarketSettingWindowIdentifier"),
    // or brings the open one to the front (and lets this controller go). True when shown anew.
    static bool presentUnique(QXDisplayMarketSettingViewController *controller);

    // ---- the dialog -------------------------------------------------------------------------
    QXDisplayMarketSettingViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXDisplayMarketSettingViewControllerDelegate *delegate) { m_delegate = delegate; }
    // Called for the delegate after an allowed change (alternative to a delegate object).
    void setDidChangeMarketsAction(std::function<void(const QList<QXDisplayMarketModel> &)> action) {
        m_didChange = std::move(action);
    }

    const QList<QXDisplayMarketModel> &dataArray() const { return m_dataArray; }
    QString title() const;
    QXXLabel *topLabel();
    QXTableView *tableView();
    // The toggle of a row (state on = hidden); null for a row out of range or before loading.
    QXSystemButton *operationButtonAtRow(int row) const;

    // What a click on a row's toggle does once the toggle has flipped to `hide`: true when the
    // change was allowed (stored, delegate told), false when refused (toggle set back, reminder
    // red).
    bool handleOperationButtonClickEvent(int row, bool hide);
    // True while the reminder shows the refusal colour.
    bool isReminderWarning() const { return m_reminderWarning; }

    static constexpr int nameColumnWidth = 252;
    static constexpr int operationColumnWidth = 58;
    static constexpr int rowHeight = 30;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    void reloadRows();
    void setReminderWarning(bool warning);

    QXDisplayMarketSettingViewControllerDelegate *m_delegate = nullptr;
    std::function<void(const QList<QXDisplayMarketModel> &)> m_didChange;
    QList<QXDisplayMarketModel> m_dataArray;
    QXXLabel *m_topLabel = nullptr;
    QXTableView *m_tableView = nullptr;
    QAbstractTableModel *m_model = nullptr;
    bool m_reminderWarning = false;
};
