#include "terminal/app/shell/QXDisplayMarketSettingViewController.h"

#include "core/models/QXQuotesUtil.h"
#include "core/persistence/QXPersistence.h"
#include "core/utilities/QXLanguageUtil.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXAuthInfoWork.h"
#include "data/loop/QXPanelStatusWork.h"
#include "data/loop/QXUserCore.h"
#include "net/http/QXHTTPProviders.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/popups/QXPopUpWindowController.h"
#include "ui/tables/QXCustomTableHeaderView.h"
#include "ui/tables/QXTableView.h"
#include "ui/views/QXWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>

namespace {

std::shared_ptr<QXUserCore> displayMarketUserCore() {
    const std::shared_ptr<QXApplication> app = QXApplication::sharedApplication();
    return app ? app->userCore() : nullptr;
}

std::optional<QVariantMap> displayMarketI18nItems() {
    const std::shared_ptr<QXUserCore> user = displayMarketUserCore();
    if (!user || !user->userInfo()) return std::nullopt;
    return user->userInfo()->i18nItems();
}

QXDisplayMarketSources &displayMarketSources() {
    static QXDisplayMarketSources sources = QXDisplayMarketSources::live();
    return sources;
}

std::optional<QVariantMap> displayMarketSwitches() {
    const auto &items = displayMarketSources().i18nItems;
    return items ? items() : std::nullopt;
}

constexpr int displayMarketLeft = 20;
constexpr int displayMarketTop = 20;
constexpr int displayMarketRight = 15;
constexpr int displayMarketLabelWidth = 310;
constexpr int displayMarketGap = 15;
constexpr int displayMarketBottom = 20;
constexpr int displayMarketListHeight = 280;

// The rows of the dialog: names and hide flags; the cells themselves are the row's widgets.
class QXDisplayMarketTableModel : public QAbstractTableModel {
public:
    explicit QXDisplayMarketTableModel(const QList<QXDisplayMarketModel> *rows, QObject *parent)
        : QAbstractTableModel(parent)
        , m_rows(rows) {}

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows->size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
        const QXDisplayMarketModel &entry = m_rows->at(index.row());
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
            return index.column() == 0 ? entry.name() : QVariant(entry.hide());
        if (role == Qt::UserRole) return entry.market();
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        if (section == 0)
            return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.bottom.marketNameKey"),
                                   "市场");
        if (section == 1)
            return localizedString(QStringLiteral("desktop_mac_common_com.ivelmo.action.onoffKey"), "显示");
        return {};
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    const QList<QXDisplayMarketModel> *m_rows;
};

} // namespace

// ---- cell --------------------------------------------------------------------------------------

QXDisplayMarketCellView::QXDisplayMarketCellView(QWidget *parent)
    : QXView(parent) {
    m_label = new QXXLabel(this);
    m_label->setText(QString());
    m_label->setFont(QXDigitFont(12));
    setApp_textColor(m_label, QXPalette::C101());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(m_label, 1, Qt::AlignVCenter);
}

void QXDisplayMarketCellView::setText(const QString &text) {
    m_text = text;
    if (!text.isNull()) m_label->setText(text);
}

// ---- class-level reads ---------------------------------------------------------------------------

QXDisplayMarketSources QXDisplayMarketSources::live() {
    QXDisplayMarketSources sources;
    sources.statuses = [] {
        QList<QXPanelStatusModel> records;
        const std::shared_ptr<QXUserCore> user = displayMarketUserCore();
        if (!user || !user->panelStatusWork()) return records;
        for (const QString &market : QXDisplayMarketRules::allMarkets()) {
            std::optional<QXPanelStatusModel> record = user->panelStatusWork()->recordOfMarket(market);
            if (!record) continue;
            if (record->market.isEmpty()) record->market = market;
            records.append(*record);
        }
        return records;
    };
    sources.i18nItems = [] { return displayMarketI18nItems(); };
    sources.region = [] {
        const std::shared_ptr<const QXI18nModel> model = QXHTTPProviders::userI18nModel();
        return model ? model->region() : QString();
    };
    sources.marketOrder = [] { return QXQuotesUtil::userMarketQuoteOrder(); };
    sources.readStored = [] {
        return QXPersistence::sharedPersistence().objectForKeyInGroup(
            QXDisplayMarketRules::persistenceKey(), QXDisplayMarketRules::persistenceGroup());
    };
    sources.writeStored = [](const qx::Value &value) {
        QXPersistence &store = QXPersistence::sharedPersistence();
        store.setObjectForKeyInGroup(value, QXDisplayMarketRules::persistenceKey(),
                                     QXDisplayMarketRules::persistenceGroup());
        store.synchronize();
    };
    return sources;
}

QXDisplayMarketSources QXDisplayMarketSettingViewController::setSources(QXDisplayMarketSources sources) {
    QXDisplayMarketSources previous = displayMarketSources();
    displayMarketSources() = std::move(sources);
    return previous;
}

QList<QXPanelStatusModel> QXDisplayMarketSettingViewController::allMarketIndexArray() {
    const auto &statuses = displayMarketSources().statuses;
    return statuses ? statuses() : QList<QXPanelStatusModel>();
}

bool QXDisplayMarketSettingViewController::isInvalidFromModel(const QXPanelStatusModel &model) {
    return QXDisplayMarketRules::isInvalidMarket(model.market, displayMarketSwitches());
}

QList<QXDisplayMarketModel> QXDisplayMarketSettingViewController::validMarkets() {
    return QXDisplayMarketRules::validMarkets(allMarketIndexArray(), displayMarketSwitches());
}

QList<QXDisplayMarketModel> QXDisplayMarketSettingViewController::sortedMarkets() {
    const auto &order = displayMarketSources().marketOrder;
    return QXDisplayMarketRules::sortedMarkets(validMarkets(), order ? order() : QStringList());
}

QList<QXDisplayMarketModel> QXDisplayMarketSettingViewController::cachedMarkets() {
    const auto &read = displayMarketSources().readStored;
    return QXDisplayMarketRules::cachedMarketsFromValue(read ? read() : qx::Value());
}

QMap<QString, QXDisplayMarketModel> QXDisplayMarketSettingViewController::cachedMarketMap() {
    QMap<QString, QXDisplayMarketModel> map;
    for (const QXDisplayMarketModel &entry : cachedMarkets())
        map.insert(entry.market(), entry);
    return map;
}

void QXDisplayMarketSettingViewController::cacheMarkets(const QList<QXDisplayMarketModel> &markets) {
    const auto &write = displayMarketSources().writeStored;
    if (write) write(QXDisplayMarketRules::valueOfMarkets(markets));
}

QStringList QXDisplayMarketSettingViewController::cachedDisplayMarketsFromAllMarkets(
    const QList<QXDisplayMarketModel> &markets) {
    return QXDisplayMarketRules::cachedDisplayMarkets(markets, cachedMarkets());
}

QString QXDisplayMarketSettingViewController::marketOfUserRegion() {
    const auto &region = displayMarketSources().region;
    return QXDisplayMarketRules::marketOfRegion(region ? region() : QString());
}

QStringList QXDisplayMarketSettingViewController::defaultMarketsFromMarkets(const QStringList &markets) {
    return QXDisplayMarketRules::defaultMarkets(markets, marketOfUserRegion());
}

QList<QXDisplayMarketModel> QXDisplayMarketSettingViewController::getConfiguredDisplayMarketStatus() {
    return QXDisplayMarketRules::configuredMarkets(sortedMarkets(), cachedMarkets(), marketOfUserRegion());
}

QList<QXDisplayMarketModel> QXDisplayMarketSettingViewController::configuredMarkets() {
    return QXDisplayMarketRules::shownMarkets(getConfiguredDisplayMarketStatus());
}

bool QXDisplayMarketSettingViewController::presentUnique(QXDisplayMarketSettingViewController *controller) {
    if (!controller) return false;
    if (QWidget *open = qx_windowWithIdentifier(QXDisplayMarketRules::settingWindowIdentifier())) {
        open->show();
        open->raise();
        open->activateWindow();
        if (!controller->parent()) controller->deleteLater();
        return false;
    }
    // Titled and closable, the content under the title bar; neither resized nor minimised.
    QXPopupHelper::popUpWithTitleBarColor(controller, std::nullopt,
                                          QXWindowStyleMaskTitled | QXWindowStyleMaskClosable |
                                              QXWindowStyleMaskFullSizeContentView,
                                          QXDisplayMarketRules::settingWindowIdentifier());
    // The dialog lives as long as its window.
    if (!controller->parent() && controller->view() && controller->view()->window() != controller->view())
        controller->setParent(controller->view()->window());
    return true;
}

// ---- the dialog ----------------------------------------------------------------------------------

QXDisplayMarketSettingViewController::QXDisplayMarketSettingViewController(QObject *parent)
    : QXViewController(parent) {}

QXDisplayMarketSettingViewController::~QXDisplayMarketSettingViewController() = default;

QString QXDisplayMarketSettingViewController::title() const {
    return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.bottom.displayMarketSettingNameKey"),
                           "显示市场设置");
}

QXXLabel *QXDisplayMarketSettingViewController::topLabel() {
    if (!m_topLabel) {
        m_topLabel = new QXXLabel;
        m_topLabel->setFont(QXDigitFont(12));
        m_topLabel->setWordWrap(true);
        m_topLabel->setText(localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.bottom.lDisplayMarketSettingReminderNameKey"),
            "状态栏最少显示1个市场，最多显示3个市场"));
        setApp_textColor(m_topLabel, QXPalette::C103());
    }
    return m_topLabel;
}

QXTableView *QXDisplayMarketSettingViewController::tableView() {
    if (!m_tableView) {
        m_tableView = new QXTableView;
        m_model = new QXDisplayMarketTableModel(&m_dataArray, m_tableView);
        // Our themed header (the group header of the watchlist has no counterpart here yet).
        auto *header = new QXCustomTableHeaderView(m_tableView);
        header->setHideBorder(true);
        m_tableView->setHorizontalHeader(header);
        m_tableView->setModel(m_model);
        m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
        m_tableView->setFocusPolicy(Qt::NoFocus);
        m_tableView->verticalHeader()->hide();
        m_tableView->verticalHeader()->setDefaultSectionSize(rowHeight);
        m_tableView->horizontalHeader()->setSectionsMovable(false);
        m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_tableView->setShowGrid(true);
        setApp_gridColor(m_tableView, QXPalette::C016());
        setApp_backgroundColor(m_tableView, QColor(Qt::transparent));
    }
    return m_tableView;
}

QXSystemButton *QXDisplayMarketSettingViewController::operationButtonAtRow(int row) const {
    if (!m_tableView || !m_model || row < 0 || row >= m_model->rowCount()) return nullptr;
    return qobject_cast<QXSystemButton *>(m_tableView->indexWidget(m_model->index(row, 1)));
}

void QXDisplayMarketSettingViewController::loadView() {
    auto *view = QXView::make<QXView>();
    const int width = displayMarketLeft + displayMarketLabelWidth + displayMarketRight;
    view->resize(width, 360);
    setView(view);
}

void QXDisplayMarketSettingViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    m_dataArray = getConfiguredDisplayMarketStatus();
    QWidget *host = view();
    host->setWindowTitle(title());

    auto *label = topLabel();
    label->setParent(host);
    label->setFixedWidth(displayMarketLabelWidth);
    const int labelHeight = label->heightForWidth(displayMarketLabelWidth) > 0
                                ? label->heightForWidth(displayMarketLabelWidth)
                                : label->sizeHint().height();
    label->setGeometry(displayMarketLeft, displayMarketTop, displayMarketLabelWidth, labelHeight);

    auto *table = tableView();
    table->setParent(host);
    const int listTop = displayMarketTop + labelHeight + displayMarketGap;
    table->setGeometry(displayMarketLeft, listTop, displayMarketLabelWidth, displayMarketListHeight);
    table->setColumnWidth(0, nameColumnWidth);
    table->setColumnWidth(1, operationColumnWidth);
    host->setFixedSize(displayMarketLeft + displayMarketLabelWidth + displayMarketRight,
                       listTop + displayMarketListHeight + displayMarketBottom);
    reloadRows();
}

void QXDisplayMarketSettingViewController::viewDidAppear() {
    QXViewController::viewDidAppear();
    if (QWidget *window = view() ? view()->window() : nullptr) {
        setApp_backgroundColor(window, QXPalette::C001());
        window->setWindowTitle(title());
        qx_centerAtScreen(window);
    }
}

void QXDisplayMarketSettingViewController::reloadRows() {
    if (!m_tableView) return;
    static_cast<QXDisplayMarketTableModel *>(m_model)->reset();
    for (int row = 0; row < m_dataArray.size(); ++row) {
        auto *cell = new QXDisplayMarketCellView;
        cell->setText(m_dataArray[row].name());
        m_tableView->setIndexWidget(m_model->index(row, 0), cell);

        QPointer<QXDisplayMarketSettingViewController> self(this);
        QXSystemButton *button = nullptr;
        button = initSystemButtonImage(
            QIcon(QPixmap::fromImage(QXImages::eyeOpenHoverImage())),
            QIcon(QPixmap::fromImage(QXImages::eyeCloseNormalImage())), this, [self, row]() {
                if (!self) return;
                QXSystemButton *sender = self->operationButtonAtRow(row);
                if (sender) self->handleOperationButtonClickEvent(row, sender->isChecked());
            });
        button->setChecked(m_dataArray[row].hide());
        m_tableView->setIndexWidget(m_model->index(row, 1), button);
    }
}

void QXDisplayMarketSettingViewController::setReminderWarning(bool warning) {
    m_reminderWarning = warning;
    if (warning)
        setApp_textColor(topLabel(), QColor(Qt::red));
    else
        setApp_textColor(topLabel(), QXPalette::C103());
}

bool QXDisplayMarketSettingViewController::handleOperationButtonClickEvent(int row, bool hide) {
    if (row < 0 || row >= m_dataArray.size()) return false;
    // Take up a choice stored meanwhile (another dialog or the defaults replaced), but only one
    // that still shows a valid market: otherwise the dialog shows the defaults, and merging the
    // stored flags would hide every market the user sees as shown.
    const QList<QXDisplayMarketModel> cached = cachedMarkets();
    if (!QXDisplayMarketRules::cachedDisplayMarkets(m_dataArray, cached).isEmpty()) {
        QMap<QString, bool> stored;
        for (const QXDisplayMarketModel &entry : cached)
            stored.insert(entry.market(), entry.hide());
        for (QXDisplayMarketModel &entry : m_dataArray) {
            if (stored.contains(entry.market())) entry.setHide(stored.value(entry.market()));
        }
    }
    QXSystemButton *button = operationButtonAtRow(row);
    if (!QXDisplayMarketRules::canChangeVisibility(m_dataArray, hide)) {
        if (button) button->setChecked(!hide);
        setReminderWarning(true);
        return false;
    }
    m_dataArray[row].setHide(hide);
    cacheMarkets(m_dataArray);
    setReminderWarning(false);
    // The toggles show the flags as stored.
    for (int i = 0; i < m_dataArray.size(); ++i) {
        if (QXSystemButton *toggle = operationButtonAtRow(i)) toggle->setChecked(m_dataArray[i].hide());
    }
    const QList<QXDisplayMarketModel> shown = configuredMarkets();
    if (m_delegate) m_delegate->displayMarketSettingViewControllerDidChangeMarekts(this, shown);
    if (m_didChange) m_didChange(shown);
    return true;
}
