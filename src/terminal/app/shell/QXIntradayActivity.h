// The left end of the status bar: the selector (title, flag and down triangle) that opens the
// index/activity menu, the menu itself, the one-line ticker of the current intraday activity,
// and the content of the activity list window (one tab per package of the market, a refresh
// button and the list).
#pragma once

#include "terminal/app/shell/QXStatusBarItemRules.h"
#include "terminal/market/boards/QXActivityModel.h"
#include "terminal/market/boards/QXActivityStockTableViewController.h"
#include "ui/controls/QXLabel.h"
#include "ui/controls/QXRefreshButton.h"
#include "ui/controls/QXXButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/popups/QXPopUpWindowController.h"
#include "ui/views/QXView.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>
#include <variant>

class QHBoxLayout;

class QXTwoImageView : public QXView {
    Q_OBJECT
public:
    QXTwoImageView(const QImage &leftImage, const QImage &rightImage, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // An empty title takes no room.
    void setTitle(const QString &title);
    QImage leftImage() const { return m_leftImage; }
    void setLeftImage(const QImage &image);
    QImage rightImage() const { return m_rightImage; }
    void setRightImage(const QImage &image);
    // Only stored; shown while the pointer is inside.
    void setHighlightedRightImage(const QImage &image) { m_highlightedRightImage = image; }

    QXLabel *label() const { return m_label; }
    QLabel *leftImageView() const { return m_leftImageView; }
    QLabel *rightImageView() const { return m_rightImageView; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_title;
    QImage m_leftImage;
    QImage m_rightImage;
    QImage m_highlightedRightImage;
    QXLabel *m_label = nullptr;
    QLabel *m_leftImageView = nullptr;
    QLabel *m_rightImageView = nullptr;
};

class QXIndexActivityMenuClickDelegate {
public:
    virtual ~QXIndexActivityMenuClickDelegate() = default;
    // A market entry (QXDisplayMarketModel) or an activity entry (QXActivityTypeModel).
    using Entry = std::variant<QXDisplayMarketModel, QXActivityTypeModel>;
    virtual void didClickMarketOrActivityItemWithModel(const Entry &entry) = 0;
    virtual void didClickMarketSettingButton() = 0;
};

// Built anew for every click on the selector.
class QXIndexActivityMenu : public QMenu {
    Q_OBJECT
public:
    // `inputs` carries the display mode, activity type, market option, the configured markets
    // and the trading states the menu reads.
    explicit QXIndexActivityMenu(const QXStatusBarItemRules::MenuInputs &inputs, QWidget *parent = nullptr);

    QXIndexActivityMenuClickDelegate *menuDelegate() const { return m_delegate; }
    void setMenuDelegate(QXIndexActivityMenuClickDelegate *delegate) { m_delegate = delegate; }

    QAction *indexItem() const { return m_indexItem; }
    QAction *activityItem() const { return m_activityItem; }
    // The chosen entry of an item (its data).
    void menuSelect(QAction *item);
    void openMarketSetting();

private:
    QXIndexActivityMenuClickDelegate *m_delegate = nullptr;
    QAction *m_indexItem = nullptr;
    QAction *m_activityItem = nullptr;
};

class QXIntradayActivityView : public QXView {
    Q_OBJECT
public:
    using CheckDetailBlock = std::function<void(const QXActivityModel &)>;

    explicit QXIntradayActivityView(QWidget *parent = nullptr);

    const std::optional<QXActivityModel> &activityModel() const { return m_model; }
    // None shows "--" everywhere.
    void setActivityModel(const std::optional<QXActivityModel> &model);
    void setCheckDetailBlock(CheckDetailBlock block) { m_checkDetail = std::move(block); }
    // The link: calls the block with the model (nothing without both).
    void openPackageByMarket();

    QXXLabel *timeLabel() const { return m_timeLabel; }
    QLabel *marketImage() const { return m_marketImage; }
    QXXLabel *nameLabel() const { return m_name; }
    QXXLabel *symbolLabel() const { return m_symbol; }
    QXXLabel *typeLabel() const { return m_typeLabel; }
    QXXLabel *priceLabel() const { return m_priceLabel; }
    QXLabel *checkDetailLabel() const { return m_checkDetailLabel; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void updateDetail();

    std::optional<QXActivityModel> m_model;
    CheckDetailBlock m_checkDetail;
    QXXLabel *m_timeLabel = nullptr;
    QLabel *m_marketImage = nullptr;
    QXXLabel *m_name = nullptr;
    QXXLabel *m_symbol = nullptr;
    QXXLabel *m_typeLabel = nullptr;
    QXXLabel *m_priceLabel = nullptr;
    QXLabel *m_checkDetailLabel = nullptr;
};

class QXActivityStockViewController : public QXPopUpBaseViewController {
    Q_OBJECT
public:
    explicit QXActivityStockViewController(const QString &package, QObject *parent = nullptr);
    ~QXActivityStockViewController() override;

    QString package() const { return m_package; }
    QString market() const { return m_market; }
    // Rebuilds the tabs for the market of the package when it changes, then selects its tab. A
    // package outside the table leaves the window without tabs.
    void setPackage(const QString &package);
    void setMarket(const QString &market);
    void selectButton(QXXButton *tab);
    // Reloads the current package from the first page.
    void handleRefreshAllData();

    QStringList packageNameArr() const { return QXActivityTypeModel::getPackageTypeByMarket(m_market); }
    QString displayPackageNameWithIndex(int index) const;
    QList<QXXButton *> tabs() const { return m_tabs; }
    QXXButton *selectedTab() const;
    QWidget *selectIndicator() const { return m_selectIndicator; }
    QXActivityStockTableViewController *tableViewController() const { return m_table; }

protected:
    void viewDidLoad() override;
    // Keeps the indicator under the selected tab as the tabs are laid out.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeIndicator();

    QString m_package;
    QString m_market;
    QPointer<QWidget> m_tabContainer;
    QHBoxLayout *m_tabLayout = nullptr;
    QList<QXXButton *> m_tabs;
    QPointer<QWidget> m_selectIndicator;
    QPointer<QXRefreshButton> m_refreshButton;
    QXActivityStockTableViewController *m_table = nullptr;
};
