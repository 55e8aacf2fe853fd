#include "terminal/app/shell/QXStatusBarItemRules.h"

#include "core/utilities/QXDateUtil.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormatter.h"

#include <QHash>

#include <algorithm>

#include <cmath>

std::optional<QString> QXStatusBarItemRules::countdownTooltip(const QXNextMarketStatusModel *next, double nowMs) {
    if (!QXNextMarketStatusIsPresent(next)) return std::nullopt;
    if (!std::isfinite(nowMs)) return std::nullopt;
    const double remaining = std::trunc(next->beginTime()->toDouble() - nowMs);
    if (!(remaining >= 0)) return std::nullopt;
    const QString rest = QXDateUtil::restOfTimestamp(remaining);
    if (rest.isNull()) return std::nullopt;
    return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.bottom.distanceNameKey")) + next->tag() +
           QLatin1Char(' ') + rest;
}

std::optional<QXStatusBarItemRules::IndexQuote>
QXStatusBarItemRules::indexQuote(const QXPanelStatusIndicesModel &model) {
    if (!model.latestPrice || !model.preClose) return std::nullopt;
    const QXNumberFormatter formatter =
        QXNumberFormatter::formatterWithMarket(model.market, model.symbol, QStringLiteral("STK"));
    const qx::Decimal change = *model.latestPrice - *model.preClose;
    const qx::Decimal rate = model.preClose->isZero() ? qx::Decimal() : change / *model.preClose;
    const QString sign = rate.signum() > 0 ? QStringLiteral("+") : QString();
    const QString text = formatter.formate(qx::Number(*model.latestPrice)) + QLatin1Char(' ') + sign +
                         formatter.formate(qx::Number(change)) + QLatin1Char(' ') +
                         QXNumberFormatter::formatePercentNumber(qx::Number(rate), true);
    return IndexQuote{text, change};
}

std::optional<QString> QXStatusBarItemRules::indexClickTrackingName(const QString &symbol) {
    static const QHash<QString, QString> names{
        {QStringLiteral(".DJI"), QStringLiteral("道琼斯")},
        {QStringLiteral(".IXIC"), QStringLiteral("纳斯达克")},
        {QStringLiteral("SPY"), QStringLiteral("标普500")},
        {QStringLiteral("000001.SH"), QStringLiteral("上证指数")},
        {QStringLiteral("399001"), QStringLiteral("深证指数")},
        {QStringLiteral("399006"), QStringLiteral("创业板指")},
        {QStringLiteral("HSI"), QStringLiteral("恒生指数")},
        {QStringLiteral("HSCEI"), QStringLiteral("国企指数")},
        {QStringLiteral("HSCCI"), QStringLiteral("红筹指数")},
        {QStringLiteral("HSTECH"), QStringLiteral("恒生科技指数")},
        {QStringLiteral("A200.AU"), QStringLiteral("etaShares Australia 200")},
        {QStringLiteral("F100.AU"), QStringLiteral("BetaShares FTSE 100 ETF")},
        {QStringLiteral("SFY.AU"), QStringLiteral("SPDR S&P/ASX 50")},
    };
    const auto it = names.constFind(symbol);
    if (it == names.constEnd()) return std::nullopt;
    return QStringLiteral("PC-底栏点击大盘指数-") + it.value();
}

std::optional<QString> QXStatusBarItemRules::marketSwitchTrackingName(const QString &market) {
    static const QHash<QString, QString> names{
        {QStringLiteral("US"), QStringLiteral("美股")},   {QStringLiteral("CN"), QStringLiteral("沪深")},
        {QStringLiteral("HK"), QStringLiteral("港股")},   {QStringLiteral("UK"), QStringLiteral("伦敦")},
        {QStringLiteral("SI"), QStringLiteral("新加坡")}, {QStringLiteral("AU"), QStringLiteral("澳洲")},
        {QStringLiteral("NZ"), QStringLiteral("新西兰")},
        {QXDisplayMarketModel::intelligentMarket(), QStringLiteral("智能轮播")},
    };
    const auto it = names.constFind(market);
    if (it == names.constEnd()) return std::nullopt;
    return QStringLiteral("PC-底栏切换市场-") + it.value();
}

QList<QXActivityTypeModel> QXStatusBarItemRules::activityPackages(bool usTrading, bool hkTrading,
                                                                 bool hkRealTimeQuote) {
    QString market;
    if (usTrading)
        market = QStringLiteral("US");
    else if (hkTrading && hkRealTimeQuote)
        market = QStringLiteral("HK");
    if (market.isEmpty()) return {};
    // The menu lists the index package first for US (the window's tabs keep the table's order).
    QStringList packages = QXActivityTypeModel::getPackageTypeByMarket(market);
    if (market == QLatin1String("US")) std::reverse(packages.begin(), packages.end());
    QList<QXActivityTypeModel> entries;
    for (const QString &package : packages)
        entries.append(QXActivityTypeModel::modelWithMarket(market, package,
                                                            QXActivityTypeModel::displayNameOfPackage(package)));
    return entries;
}

QXStatusBarItemRules::Menu QXStatusBarItemRules::menu(const MenuInputs &inputs) {
    Menu menu;
    QList<QXDisplayMarketModel> markets = inputs.configuredMarkets;
    markets.append(QXDisplayMarketModel(
        QXDisplayMarketModel::intelligentMarket(),
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketIntelligentShuffling")),
        false));
    for (const QXDisplayMarketModel &market : markets)
        menu.markets.append(
            {market, inputs.displayMode == indices && inputs.marketOption == market.marketOption()});
    for (const QXActivityTypeModel &package :
         activityPackages(inputs.usTrading, inputs.hkTrading, inputs.hkRealTimeQuote))
        menu.activities.append({package, inputs.displayMode == activity && inputs.activityType == package.type});
    menu.activityEnabled = !menu.activities.isEmpty();
    return menu;
}
