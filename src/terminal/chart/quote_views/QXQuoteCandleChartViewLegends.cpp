#include "terminal/chart/quote_views/QXQuoteCandleChartViewLegends.h"

#include "terminal/chart/mini/QXChartStockStackView.h"
#include "terminal/chart/quote_views/QXQuoteCandleChartView.h"

#include <algorithm>
#include <cmath>

double QXQuoteCandleChartView::displayValue(double axisValue) const {
    return isLogarithmicAxis ? std::pow(10.0, axisValue) : axisValue;
}

QString QXCandleLegendText::value(const QString &label, double value) {
    if (!std::isfinite(value)) return label + QStringLiteral(":--  ");
    return label + QLatin1Char(':') + QXNumberFormatter::groupFormateNumber(qx::Number(value), 2, 2) +
           QStringLiteral("  ");
}

QString QXCandleLegendText::vwap(const QString &displayName, const std::optional<double> &averagePrice,
                                 const std::optional<QXNumberFormatter> &priceFormatter) {
    QString text = QStringLiteral("--");
    if (averagePrice && std::isfinite(*averagePrice))
        text = priceFormatter ? priceFormatter->formate(qx::Number(*averagePrice))
                              : QXNumberFormatter::groupFormateNumber(qx::Number(*averagePrice), 2, 2);
    return displayName + QLatin1Char(':') + text;
}

qint64 QXCandleLegendText::icIndex(qint64 barIndex, qint64 crosshairIndex, bool noFutureIndex,
                                   qint64 barCount, qint64 longestOutputCount) {
    const qint64 lastIndex = longestOutputCount - 1;
    if (lastIndex < 0) return barIndex;
    if (noFutureIndex) return lastIndex;
    if (crosshairIndex < barCount) return barIndex;
    return std::min(crosshairIndex, lastIndex);
}

double QXCandleLegendText::previousClose(const QXStockKLineItemList &bars, qint64 index,
                                         const std::optional<double> &firstPreClose) {
    if (index > 0 && index <= bars.size() && bars.at(index - 1)) return bars.at(index - 1)->quotesClose;
    return firstPreClose.value_or(0);
}

namespace QXQuoteCandleChartLegends {

namespace {

// The position of the bar with that time in a list sorted by time, or -1.
qint64 legendBisectTime(const QXStockKLineItemList &bars, double time) {
    qint64 low = 0;
    qint64 high = bars.size() - 1;
    while (low <= high) {
        const qint64 middle = low + (high - low) / 2;
        const auto &bar = bars.at(middle);
        const double key = bar ? bar->time : 0;
        if (key == time) return middle;
        if (key < time)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

// The entry whose x, as a whole number, is the index (entries sorted by x), or none.
std::optional<QPointF> legendBisectEntry(const QList<QPointF> &entries, qint64 index) {
    qint64 low = 0;
    qint64 high = entries.size() - 1;
    while (low <= high) {
        const qint64 middle = low + (high - low) / 2;
        const auto key = static_cast<qint64>(entries.at(middle).x());
        if (key == index) return entries.at(middle);
        if (key < index)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return std::nullopt;
}

QXIndexTipView *legendTip(const QXQuoteCandleChartView &view, const QString &name) {
    return view.indexTipMap.value(name).data();
}

std::optional<double> legendFirstPreClose(const QXQuoteCandleChartView &view) {
    const auto controller = view.viewController.lock();
    const auto manager = controller ? controller->dataManager.lock() : nullptr;
    return manager ? manager->firstPreClose() : std::nullopt;
}

std::shared_ptr<QXQuoteChartViewController> legendMainController(const QXQuoteCandleChartView &view) {
    const auto controller = view.viewController.lock();
    return controller ? controller->mainVC.lock() : nullptr;
}

} // namespace

void updateCrosshairInfo(QXQuoteCandleChartView &view, qint64 index, qint64 futureIndex, bool noFutureIndex) {
    if (!view.candleItems || index < 0 || index >= view.candleItems->size()) return;
    const auto &bars = *view.candleItems;
    const auto bar = bars.at(index);
    const double preClose =
        QXCandleLegendText::previousClose(bars, index, index == 0 ? legendFirstPreClose(view) : std::nullopt);
    if (view.isDailyCompareMode()) {
        updateStackInfo(view, bar, preClose);
        if (bar) updateCompareStackInfo(view, bar->time);
        const auto main = legendMainController(view);
        if (main && main->crosshairStyle == QXChartSettingCrosshairDataStyle::floatingTip && view.security)
            updateFloatingTip(view, bar, false, preClose);
    } else if (view.security) {
        updateFloatingTip(view, bar, false, preClose);
    }
    updateIndexLegends(view, index, futureIndex, noFutureIndex);
}

void updateStackInfo(QXQuoteCandleChartView &view, const std::shared_ptr<QXStockKLineItemModel> &bar,
                     double preClose) {
    const auto main = legendMainController(view);
    if (!view.security || !main) return;
    main->stockStackView().updateBarInfo(bar, view.security, preClose);
}

void updateCompareStackInfo(QXQuoteCandleChartView &view, double time) {
    const auto main = legendMainController(view);
    if (!main) return;
    const auto controller = view.viewController.lock();
    const auto manager = controller ? controller->dataManager.lock() : nullptr;
    for (auto it = view.compareSecurityMap.cbegin(); it != view.compareSecurityMap.cend(); ++it) {
        const QString &symbol = it.key();
        std::shared_ptr<QXStockKLineItemModel> bar;
        double preClose = 0;
        const auto times = view.compareTimestampMap.value(symbol);
        if (times.contains(time)) {
            const double comparedTime = times.value(time);
            const auto found = view.compareSideStocksModelMap.value(symbol).value(comparedTime);
            const auto &list = view.compareCandleItems[symbol];
            const qint64 position = found ? legendBisectTime(list, comparedTime) : -1;
            if (position > 0 && list.at(position - 1)) {
                bar = found;
                preClose = list.at(position - 1)->quotesClose;
            } else if (position == 0 && manager && manager->compareStocks.contains(symbol) &&
                       manager->compareStocks.value(symbol).firstPreClose) {
                bar = found;
                preClose = *manager->compareStocks.value(symbol).firstPreClose;
            }
        }
        main->stockStackView().updateBarInfo(bar, it.value(), bar ? preClose : 0);
    }
}

void updateFloatingTip(QXQuoteCandleChartView &view, const std::shared_ptr<QXStockKLineItemModel> &bar,
                       bool isLast, double preClose) {
    const auto main = legendMainController(view);
    if (!view.security || !bar || !main) return;
    main->layoutFloatingTip({bar, view.security, isLast, preClose});
}

void updateIndexLegends(QXQuoteCandleChartView &view, qint64 index, qint64 futureIndex, bool noFutureIndex) {
    if (!view.security || !view.indexDataModels) return;
    const auto controller = view.viewController.lock();
    QSet<QString> handled;

    if (QXIndexTipView *tip = legendTip(view, kMagicPoint)) {
        handled.insert(kMagicPoint);
        const auto settings = controller ? controller->chartModuleIndexData(kMagicPoint) : std::nullopt;
        tip->setIndexName(settings ? settings->displayName() : kMagicPoint);
    }

    if (QXIndexTipView *tip = legendTip(view, kVWAP)) {
        handled.insert(kVWAP);
        if (!controller || !controller->isVWAPApplicable()) {
            tip->showNotSupported();
        } else if (const auto settings = controller->chartModuleIndexData(kVWAP);
                   settings && !settings->config.isEmpty()) {
            const QXIndexDisplayItem &line = settings->config.first();
            if (line.visible) {
                std::optional<double> average;
                if (view.candleItems && index >= 0 && index < view.candleItems->size() &&
                    view.candleItems->at(index))
                    average = view.candleItems->at(index)->quotesAvgPrice;
                tip->setIndexValueText(QXIndexTipText{
                    {QXCandleLegendText::vwap(settings->displayName(), average, view.priceFormatter()),
                     line.lineColor(0)}});
            } else {
                tip->setIndexValueText(std::nullopt);
            }
        }
    }

    if (legendTip(view, kPPD)) {
        handled.insert(kPPD);
        updatePPDLegend(view, view.crosshairFutureSelectedXIndex != QXQuoteCandleChartView::kNotFound
                                  ? view.crosshairFutureSelectedXIndex
                                  : index);
    }

    const auto models = *view.indexDataModels;
    for (auto it = models.cbegin(); it != models.cend(); ++it) {
        const QString &name = it.key();
        if (handled.contains(name)) continue;
        if (controller) {
            const bool unsupported =
                (name == kOR && controller->period >= QXQuoteChartCandleViewController::kDay) ||
                (name == kCYQ && !controller->isChipDistributionAvailable());
            if (unsupported) {
                if (QXIndexTipView *tip = legendTip(view, name)) {
                    const auto settings = controller->chartModuleIndexData(name);
                    tip->setIndexName(settings ? settings->displayName() : QString());
                    tip->showNotSupported();
                }
                continue;
            }
        }
        updateIndexLegend(view, index, name, futureIndex, noFutureIndex);
    }
}

void refreshIndexLegendsAtCrosshair(QXQuoteCandleChartView &view) {
    const qint64 index = view.crosshairSelectedXIndex;
    if (!view.crosshairSelectedModel || index == QXQuoteCandleChartView::kNotFound || index < 0) return;
    updateIndexLegends(view, index, index, false);
}

void updatePPDLegend(QXQuoteCandleChartView &view, qint64 index) {
    QXIndexTipView *tip = legendTip(view, kPPD);
    const auto controller = view.viewController.lock();
    if (!tip || !controller) return;
    const auto settings = controller->chartModuleIndexData(kPPD);
    if (!settings || settings->config.isEmpty()) return;
    tip->setIndexName(settings->displayName());
    if (!controller->isPPDApplicable()) {
        tip->showNotSupported();
        return;
    }
    const QXIndexDisplayItem &upper = settings->config.first();
    const QXIndexDisplayItem &lower = settings->config.last();
    if (!upper.visible && !lower.visible) {
        tip->setIndexValueText(std::nullopt);
        return;
    }
    QXIndexTipText text;
    const auto band = [&](const QXIndexDisplayItem &line, const std::optional<QList<QPointF>> &entries) {
        if (!line.visible) return;
        double price = std::nan("");
        if (entries)
            if (const auto entry = legendBisectEntry(*entries, index)) price = view.displayValue(entry->y());
        text.append({QXCandleLegendText::value(line.name, price), line.lineColor(0)});
    };
    band(upper, view.ppdIndexUpperEntries);
    band(lower, view.ppdIndexLowerEntries);
    tip->setIndexValueText(text);
}

void updateIndexLegend(QXQuoteCandleChartView &view, qint64 index, const QString &name, qint64 futureIndex,
                       bool noFutureIndex) {
    QXIndexTipView *tip = legendTip(view, name);
    const auto controller = view.viewController.lock();
    if (!tip || !view.candleItems || index < 0 || !controller || !view.indexDataModels ||
        !view.indexDataModels->contains(name))
        return;
    const auto settings = controller->chartModuleIndexData(name);
    if (!settings) return;
    const QList<QXResultEntry> outputs = view.indexDataModels->value(name);
    tip->setIndexName(settings->displayName());

    qint64 valueIndex = index;
    if (name == kIC) {
        qint64 longest = 0;
        for (const QXResultEntry &output : outputs)
            longest = std::max<qint64>(longest, output.object.size());
        valueIndex =
            QXCandleLegendText::icIndex(index, futureIndex, noFutureIndex, view.candleItems->size(), longest);
    }

    QMap<QString, QString> texts;
    for (const QXResultEntry &output : outputs) {
        if (valueIndex >= output.object.size()) continue;
        const QString label =
            output.displayName && !output.displayName->isEmpty() ? *output.displayName : output.name;
        texts.insert(output.name, QXCandleLegendText::value(label, output.object.at(valueIndex)));
    }
    QXIndexTipText value;
    for (const QXIndexDisplayItem &line : settings->config)
        if (line.visible && texts.contains(line.name))
            value.append({texts.value(line.name), line.lineColor(0)});
    tip->setIndexValueText(value);
}

} // namespace QXQuoteCandleChartLegends
