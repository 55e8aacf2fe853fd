// The chart controllers as far as the candle legends and tips use them: the candle controller
// (period, security, the stored indicator settings, which indicators apply) and the quote chart
// controller hosting it (crosshair data style, the floating bar tip, the header rows).
#pragma once

#include "core/security/QXSecurity.h"
#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"
#include "terminal/chart/data/QXStockKLineItemModel.h"
#include "terminal/chart/formula/QXIndexModel.h"
#include "terminal/chart/loading/QXQuoteChartDataManager.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QXChartStockStackView;

// How bar values show under the crosshair (1: in the floating tip).
enum class QXChartSettingCrosshairDataStyle : qint64 { header = 0, floatingTip = 1 };

class QXQuoteChartViewController {
public:
    QXChartSettingCrosshairDataStyle crosshairStyle = QXChartSettingCrosshairDataStyle::header;

    // Fills the floating bar tip for the bar and places it beside the crosshair. The chart view
    // controllers install the drawing; without one the call only records its arguments.
    struct FloatingTipRequest {
        std::shared_ptr<QXStockKLineItemModel> bar;
        std::shared_ptr<QXSecurity> security;
        bool isLast = false;
        double preClose = 0;
    };
    std::function<void(const FloatingTipRequest &)> floatingTipLayout;
    std::optional<FloatingTipRequest> lastFloatingTip;
    void layoutFloatingTip(const FloatingTipRequest &request) {
        lastFloatingTip = request;
        if (floatingTipLayout) floatingTipLayout(request);
    }

    // The header rows, one per security; made on first use.
    QXChartStockStackView &stockStackView();

    ~QXQuoteChartViewController();

private:
    std::unique_ptr<QXChartStockStackView> m_stockStackView;
};

class QXQuoteChartCandleViewController {
public:
    static constexpr qint64 kDay = 1440;
    static constexpr qint64 kWeek = 10080;
    static constexpr qint64 kMonth = 43200;

    qint64 period = kDay; // minutes
    std::shared_ptr<QXSecurity> security;
    std::weak_ptr<QXQuoteChartDataManager> dataManager;
    std::weak_ptr<QXQuoteChartViewController> mainVC;
    // The main pane's stored indicator settings, by indicator name (the chart layout's grid item).
    QMap<QString, QXIndexModel> mainIndexSettings;
    // The chip distribution's own conditions (view width, price adjustment, loop permission, the
    // "CYQ" indicator) are the chart's; this is their answer.
    bool chipDistributionAvailable = false;

    bool isChipDistributionAvailable() const { return chipDistributionAvailable; }
    std::optional<QXIndexModel> chartModuleIndexData(const QString &name, bool mainArea = true) const {
        if (!mainArea || !mainIndexSettings.contains(name)) return std::nullopt;
        return mainIndexSettings.value(name);
    }

    static bool isDailyPeriod(qint64 minutes) {
        return minutes == kDay || minutes == kWeek || minutes == kMonth;
    }

    bool isDailyCompareMode() const {
        const auto manager = dataManager.lock();
        return isDailyPeriod(period) && manager && !manager->compareStocks.isEmpty();
    }
    bool isPPDApplicable() const {
        return security && isDailyPeriod(period) && security->qx_secType() == QXSecTypeSTK &&
               (security->qx_market() == QXMarketTypeUS || security->qx_market() == QXMarketTypeHK);
    }
    bool isVWAPApplicable() const {
        return security && period < kDay && security->qx_secType() == QXSecTypeSTK &&
               (!security->isIndexSecurity() || security->qx_market() == QXMarketTypeUS ||
                security->qx_market() == QXMarketTypeHK);
    }
};
