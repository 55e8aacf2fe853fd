#include "terminal/app/shell/QXMainPanelStatusViewController.h"

#include "core/persistence/QXPersistence.h"
#include "core/utilities/QXDateUtil.h"
#include "core/utilities/QXLanguageUtil.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXTimeManager.h"
#include "data/loop/QXUserCore.h"
#include "diagnostics/analytics/QXTracking.h"
#include "net/services/QXStockEngine.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXView.h"
#include "ui/views/QXWindow.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

namespace {

std::shared_ptr<QXUserCore> panelStatusUserCore() {
    const std::shared_ptr<QXApplication> app = QXApplication::sharedApplication();
    return app ? app->userCore() : nullptr;
}

// The all-markets answer's "indices" as market statuses; nothing for an answer without a list.
std::optional<QList<QXPanelStatusModel>> panelStatusesOfAnswer(const qx::Value &answer) {
    if (answer.metaType() != QMetaType::fromType<qx::ValueMap>()) return std::nullopt;
    const qx::Value list = answer.toMap().value(QStringLiteral("indices"));
    if (list.metaType() != QMetaType::fromType<qx::ValueList>()) return std::nullopt;
    QList<QXPanelStatusModel> statuses;
    for (const qx::Value &element : list.toList())
        if (const auto status = QXPanelStatusModel::fromValue(element); status && !status->market.isEmpty())
            statuses.append(*status);
    return statuses;
}

// The zone name and month-day time of a market's status at `ms`.
QString panelStatusClockText(const std::optional<QXPanelStatusModel> &status, double ms) {
    const QString zoneName = QXDateUtil::zoneNameOfAbbreviation(status ? status->timeZone : QString());
    const QTimeZone zone = status ? QTimeZone(status->timeZoneName().toUtf8()) : QTimeZone::systemTimeZone();
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), zone);
    return zoneName + QLatin1Char(' ') + time.toString(QStringLiteral("MM-dd HH:mm:ss"));
}

} // namespace

QXMainPanelStatusViewController::Inputs QXMainPanelStatusViewController::Inputs::live() {
    Inputs inputs;
    inputs.configuredMarkets = [] { return QXDisplayMarketSettingViewController::configuredMarkets(); };
    inputs.fetchAllMarkets = [](std::function<void(std::optional<QList<QXPanelStatusModel>>)> completion) {
        QXStockEngine::fetchAllStockIndicesWithMarket(QStringLiteral("ALL"))
            ->execute([completion = std::move(completion)](const qx::Value &result, const std::optional<qx::Error> &error) {
                completion(error ? std::nullopt : panelStatusesOfAnswer(result));
            });
    };
    inputs.hkRealTimeQuote = [] {
        const std::shared_ptr<QXUserCore> user = panelStatusUserCore();
        return user && user->userInfo() && user->userInfo()->isHKRealTimeQuote();
    };
    return inputs;
}

QXMainPanelStatusViewController::QXMainPanelStatusViewController(QObject *parent)
    : QXMainPanelStatusViewController(Inputs::live(), QXStatusBarSources::live(), parent) {}

QXMainPanelStatusViewController::QXMainPanelStatusViewController(Inputs inputs, QXStatusBarSources sources,
                                                                 QObject *parent)
    : QXViewController(parent), m_inputs(std::move(inputs)), m_itemSources(std::move(sources)) {}

QXMainPanelStatusViewController::~QXMainPanelStatusViewController() {
    m_activityStep.cancel();
    if (m_tickToken) QXTimeManager::shared().removeTimerUpdateObserver(m_tickToken.get());
}

// ---- statuses ------------------------------------------------------------------------------------

std::optional<QXPanelStatusModel> QXMainPanelStatusViewController::panelStatusByMarket(const QString &market) const {
    const QString key = QXPanelStatusWork::panelKeyOfMarket(market);
    const auto it = m_statuses.constFind(key);
    if (it != m_statuses.constEnd()) return it.value();
    return m_itemSources.panelStatusByMarket ? m_itemSources.panelStatusByMarket(key) : std::nullopt;
}

void QXMainPanelStatusViewController::setAllMarketStatuses(const QList<QXPanelStatusModel> &statuses) {
    for (const QXPanelStatusModel &status : statuses) m_statuses.insert(QXPanelStatusWork::panelKeyOfMarket(status.market), status);
    if (!isViewLoaded()) return;
    if (m_stack) m_stack->updateMarketStatus();
    if (m_markets.isEmpty()) loadMarkets();
    updateQuoteIndex();
}

void QXMainPanelStatusViewController::fetchAllMarkets() {
    if (!m_inputs.fetchAllMarkets || m_fetching) return;
    m_fetching = true;
    m_inputs.fetchAllMarkets([self = QPointer<QXMainPanelStatusViewController>(this)](
                                 std::optional<QList<QXPanelStatusModel>> statuses) {
        if (!self) return;
        self->m_fetching = false;
        if (statuses) self->setAllMarketStatuses(*statuses);
    });
}

QString QXMainPanelStatusViewController::timeZoneMarket() const {
    const qx::Value stored = QXPersistence::sharedPersistence().objectForKeyInGroup(
        QXDisplayMarketRules::timeZoneMarketKey(), QXPersistence::defaultGroup());
    const QString market = stored.metaType() == QMetaType::fromType<QString>() ? stored.toString() : QString();
    return market.isEmpty() ? QXDisplayMarketRules::defaultTimeZoneMarket() : market;
}

// ---- view ----------------------------------------------------------------------------------------

void QXMainPanelStatusViewController::loadView() {
    auto *bar = new QXView();
    bar->setFixedHeight(barHeight);
    setApp_backgroundColor(bar, QXPalette::C001());
    setView(bar);
    build();
}

void QXMainPanelStatusViewController::build() {
    QWidget *bar = view();
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);

    m_selector = new QXTwoImageView(QXDisplayMarketModel::imageForMarket(QStringLiteral("US")),
                                    QXImages::triangleDownNormalImage(), bar);
    m_selector->setHighlightedRightImage(QXImages::triangleDownHoverImage());
    m_selector->setTarget(this);
    m_selector->setAction([this](QObject *) { popUpMarketOption(); });
    row->addWidget(m_selector);

    m_indicesStrip = new QWidget(bar);
    auto *indices = new QHBoxLayout(m_indicesStrip);
    indices->setContentsMargins(0, 0, 0, 0);
    indices->setSpacing(15);
    for (int i = 0; i < indexCount; ++i) {
        auto *index = new QXPanelIndexView(m_indicesStrip);
        indices->addWidget(index);
        m_indexViews.append(index);
    }
    indices->addStretch(1);
    row->addWidget(m_indicesStrip, 1);

    m_activityView = new QXIntradayActivityView(bar);
    m_activityView->setCheckDetailBlock([this](const QXActivityModel &) { openActivityStockTableWithPackage(m_activityType); });
    m_activityView->hide();
    row->addWidget(m_activityView, 1);

    QXStatusBarSources sources;
    sources.panelStatusByMarket = [this](const QString &market) { return panelStatusByMarket(market); };
    sources.timestamp = m_itemSources.timestamp;
    m_stack = new QXMarketStatusStackView(bar);
    m_stack->setSources(sources);
    m_stack->setMarketDelegate(this);
    row->addWidget(m_stack);

    m_timeButton = new QXPanelStatusTimeButton(bar);
    m_timeButton->setTarget(this);
    m_timeButton->setAction([this](QObject *) { popUpTimeZoneOption(); });
    row->addWidget(m_timeButton);

    loadMarkets();
    m_tickToken = std::make_shared<int>(0);
    QXTimeManager::shared().addTimerUpdatedObserver(m_tickToken, [self = QPointer<QXMainPanelStatusViewController>(this)] {
        if (self) self->timerLoopAction();
    });
    fetchAllMarkets();
}

void QXMainPanelStatusViewController::viewDidAppear() {
    QXViewController::viewDidAppear();
    timerLoopAction();
    updateQuoteIndex();
}

QXTwoImageView *QXMainPanelStatusViewController::selector() {
    view();
    return m_selector;
}
QXMarketStatusStackView *QXMainPanelStatusViewController::marketStatusStack() {
    view();
    return m_stack;
}
QXPanelStatusTimeButton *QXMainPanelStatusViewController::timeButton() {
    view();
    return m_timeButton;
}
QXIntradayActivityView *QXMainPanelStatusViewController::activityView() {
    view();
    return m_activityView;
}
QList<QXPanelIndexView *> QXMainPanelStatusViewController::indexViews() {
    view();
    return m_indexViews;
}

QList<QXDisplayMarketModel> QXMainPanelStatusViewController::shownMarkets() const {
    return m_inputs.configuredMarkets ? m_inputs.configuredMarkets() : QList<QXDisplayMarketModel>();
}

void QXMainPanelStatusViewController::loadMarkets() {
    m_markets = shownMarkets();
    if (m_stack) {
        m_stack->updateWithDisplayModels(m_markets);
        m_stack->updateMarketStatus();
    }
}

// ---- ticks and indices ---------------------------------------------------------------------------

void QXMainPanelStatusViewController::timerLoopAction() {
    if (!isViewLoaded()) return;
    const double now = m_itemSources.timestamp ? m_itemSources.timestamp() : 0;
    if (m_timeButton) m_timeButton->setTitle(panelStatusClockText(panelStatusByMarket(timeZoneMarket()), now));
    if (m_stack) m_stack->updateSelectButtonTooptip();
    const qint64 second = std::isfinite(now) ? static_cast<qint64>(now / 1000) : 0;
    if (second % 3 == 0 && second != m_lastReloadSecond) {
        m_lastReloadSecond = second;
        fetchAllMarkets();
        if (!indicesHovered()) ++m_rotationCounter;
        updateQuoteIndex();
    }
}

bool QXMainPanelStatusViewController::indicesHovered() const {
    for (QXPanelIndexView *index : m_indexViews)
        if (index->hasEntered()) return true;
    return false;
}

void QXMainPanelStatusViewController::updateQuoteIndex() {
    if (!isViewLoaded() || m_displayMode != QXStatusBarItemRules::indices) return;
    QString market;
    if (m_marketOption != 0) {
        for (const QXDisplayMarketModel &model : std::as_const(m_markets))
            if (model.marketOption() == m_marketOption) market = model.market();
    } else {
        // The rotation: the trading markets in turn; with none trading, the first market.
        QStringList trading;
        for (const QXDisplayMarketModel &model : std::as_const(m_markets))
            if (const auto status = panelStatusByMarket(model.market());
                status && status->tradingStatus == QXMarketTradingStatusTrading)
                trading.append(model.market());
        if (!trading.isEmpty())
            market = trading.at(static_cast<int>(m_rotationCounter % trading.size()));
        else if (!m_markets.isEmpty())
            market = m_markets.first().market();
        if (m_selector && !market.isEmpty()) m_selector->setLeftImage(QXDisplayMarketModel::imageForMarket(market));
    }
    if (market.isEmpty()) return;
    m_shownMarket = market;
    const std::optional<QXPanelStatusModel> status = panelStatusByMarket(market);
    if (!status) return;
    for (int i = 0; i < m_indexViews.size(); ++i) {
        QXPanelIndexView *view = m_indexViews.at(i);
        view->setVisible(i < status->indices.size());
        if (i < status->indices.size()) view->setIndicesModel(status->indices.at(i));
    }
}

// ---- display mode, menu and activities -----------------------------------------------------------

void QXMainPanelStatusViewController::setCurrentDisplayMode(qint64 mode) {
    if (mode == m_displayMode) return;
    m_displayMode = mode;
    if (!isViewLoaded()) return;
    const bool activity = mode == QXStatusBarItemRules::activity;
    if (!activity) m_activityStep.cancel();
    m_indicesStrip->setVisible(!activity);
    m_activityView->setVisible(activity);
}

void QXMainPanelStatusViewController::handleChangeMarketOption(QXStackButton *button) {
    if (!button) return;
    const auto model = button->displayModel().value<QXDisplayMarketModel>();
    m_marketOption = model.marketOption();
    m_selector->setLeftImage(model.displayImage());
    setCurrentDisplayMode(QXStatusBarItemRules::indices);
    m_selector->setTitle(QString());
    updateQuoteIndex();
}

void QXMainPanelStatusViewController::marketStatusClickButton(QXMarketStatusStackView *, QXStackButton *button) {
    handleChangeMarketOption(button);
}

std::unique_ptr<QXIndexActivityMenu> QXMainPanelStatusViewController::makeMenu() {
    QXStatusBarItemRules::MenuInputs inputs;
    inputs.displayMode = m_displayMode;
    inputs.activityType = m_activityType;
    inputs.marketOption = m_marketOption;
    inputs.configuredMarkets = shownMarkets();
    const auto trading = [this](const char *market) {
        const auto status = panelStatusByMarket(QString::fromLatin1(market));
        return status && status->tradingStatus == QXMarketTradingStatusTrading;
    };
    inputs.usTrading = trading("US");
    inputs.hkTrading = trading("HK");
    inputs.hkRealTimeQuote = m_inputs.hkRealTimeQuote && m_inputs.hkRealTimeQuote();
    auto menu = std::make_unique<QXIndexActivityMenu>(inputs);
    menu->setMenuDelegate(this);
    return menu;
}

void QXMainPanelStatusViewController::popUpMarketOption() {
    if (!m_selector) return;
    std::unique_ptr<QXIndexActivityMenu> menu = makeMenu();
    QXIndexActivityMenu *shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    const QSize size = shown->sizeHint();
    // Opens above the selector (the bar sits at the bottom of the window).
    shown->popup(m_selector->mapToGlobal(QPoint(0, -size.height())));
}

void QXMainPanelStatusViewController::didClickMarketOrActivityItemWithModel(const Entry &entry) {
    if (const auto *market = std::get_if<QXDisplayMarketModel>(&entry)) {
        setCurrentDisplayMode(QXStatusBarItemRules::indices);
        m_selector->setTitle(QString());
        m_marketOption = market->marketOption();
        if (m_marketOption != 0) m_selector->setLeftImage(market->displayImage());
        updateQuoteIndex();
        return;
    }
    const auto &activity = std::get<QXActivityTypeModel>(entry);
    m_activityStep.cancel();
    m_activityType = activity.type;
    setCurrentDisplayMode(QXStatusBarItemRules::activity);
    m_selector->setTitle(localizedString(QStringLiteral("desktop_mac_common_com.iquarn.activity.activityStockNameKey")));
    m_selector->setLeftImage(QImage());
    startFetchActivityStock({});
}

void QXMainPanelStatusViewController::startFetchActivityStock(QList<QXActivityModel> list) {
    if (m_displayMode != QXStatusBarItemRules::activity) return;
    if (!list.isEmpty()) {
        m_activityView->setActivityModel(list.takeFirst());
        m_activityStep.cancel();
        m_activityStep = qx::dispatch::runOnMainAfter(
            activityStepMs, [self = QPointer<QXMainPanelStatusViewController>(this), rest = std::move(list)] {
                if (self) self->startFetchActivityStock(rest);
            });
        return;
    }
    const auto &fetch = QXActivityStockTableViewController::fetcher();
    if (!fetch || m_activityType.isEmpty()) return;
    const QString package = m_activityType;
    fetch(package, -1, -1, [self = QPointer<QXMainPanelStatusViewController>(this), package](
                               std::optional<QXActivityModelList> page) {
        // A failed fetch, or one without a list, schedules nothing: the ticker keeps its item.
        if (!self || !page || !page->hasActiveResultList || page->activeResultList.isEmpty()) return;
        if (self->m_activityType != package) return;
        self->startFetchActivityStock(page->activeResultList);
    });
}

void QXMainPanelStatusViewController::openActivityStockTableWithPackage(const QString &package) {
    if (m_activityController && m_activityWindow && m_activityWindow->window()) {
        m_activityController->setPackage(package);
    } else {
        m_activityController = new QXActivityStockViewController(package, this);
        // Titled, closable, resizable, full-size content.
        m_activityWindow = std::make_unique<QXWindowController>(m_activityController.data(), 32779u);
        m_activityController->view()->resize(500, 548);
        if (QXWindow *window = m_activityWindow->window()) {
            window->resize(500, 548);
            window->setWindowTitle(localizedString(QStringLiteral("desktop_mac_common_com.iquarn.activity.activityStockNameKey")));
            qx_setWindowIdentifier(window, activityWindowIdentifier());
        }
    }
    m_activityWindow->showWindow();
}

void QXMainPanelStatusViewController::didClickMarketSettingButton() {
    auto *settings = new QXDisplayMarketSettingViewController();
    settings->setDelegate(this);
    QXDisplayMarketSettingViewController::presentUnique(settings);
}

void QXMainPanelStatusViewController::displayMarketSettingViewControllerDidChangeMarekts(
    QXDisplayMarketSettingViewController *, const QList<QXDisplayMarketModel> &markets) {
    m_markets = markets;
    if (m_stack) {
        m_stack->updateWithDisplayModels(markets);
        m_stack->updateMarketStatus();
    }
    bool offered = false;
    for (const QXDisplayMarketModel &market : markets) offered = offered || market.marketOption() == m_marketOption;
    if (m_marketOption != 0 && !offered && !markets.isEmpty()) {
        m_marketOption = markets.first().marketOption();
        if (m_selector) m_selector->setLeftImage(markets.first().displayImage());
    }
    updateQuoteIndex();
}

// ---- the clock's zone list -----------------------------------------------------------------------

void QXMainPanelStatusViewController::popUpTimeZoneOption() {
    QList<QXPanelStatusModel> statuses;
    for (const char *market : {"HK", "US", "UK", "SI", "AU", "NZ"})
        if (const auto status = panelStatusByMarket(QString::fromLatin1(market))) {
            QXPanelStatusModel entry = *status;
            if (entry.market.isEmpty()) entry.market = QString::fromLatin1(market);
            statuses.append(entry);
        }
    if (statuses.isEmpty() || !m_timeButton) return;
    if (m_timeZonePopup) m_timeZonePopup->close();
    auto *popup = new QWidget(m_timeButton, Qt::Popup | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    setApp_backgroundColor(popup, QXPalette::C001());
    auto *column = new QVBoxLayout(popup);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    const QString chosen = timeZoneMarket();
    const double now = m_itemSources.timestamp ? m_itemSources.timestamp() : 0;
    for (const QXPanelStatusModel &status : std::as_const(statuses)) {
        auto *item = new QXMainPanelTimeZoneItem(popup);
        item->setTitle(panelStatusClockText(status, now));
        item->setHighlighted(status.market == chosen);
        item->setMinimumWidth(220);
        const QString market = status.market;
        const QString zoneName = QXDateUtil::zoneNameOfAbbreviation(status.timeZone);
        connect(item, &QXMainPanelTimeZoneItem::clicked, this, [this, market, zoneName] {
            QXTracking::trackingBehaviorWithModel(QXStatusBarItemRules::trackingModel(),
                                                  QXStatusBarItemRules::trackingType(),
                                                  QStringLiteral("PC-底栏切换时间-") + zoneName);
            selectTimeZoneMarket(market);
        });
        column->addWidget(item);
    }
    m_timeZonePopup = popup;
    popup->adjustSize();
    popup->move(m_timeButton->mapToGlobal(QPoint(m_timeButton->width() - popup->width(), -popup->height())));
    popup->show();
}

void QXMainPanelStatusViewController::selectTimeZoneMarket(const QString &market) {
    QXPersistence &store = QXPersistence::sharedPersistence();
    store.setObjectForKeyInGroup(market, QXDisplayMarketRules::timeZoneMarketKey(), QXPersistence::defaultGroup());
    store.synchronize();
    timerLoopAction();
    if (m_timeZonePopup) m_timeZonePopup->close();
}
