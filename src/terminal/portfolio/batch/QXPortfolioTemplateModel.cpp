#include "terminal/portfolio/batch/QXPortfolioTemplateModel.h"

#include "core/security/QXSecurity.h"
#include "platform/clock.h"
#include "terminal/trade/advanced/QXAdvanceOrderModel.h"
#include "terminal/trade/checks/QXTradeAbility.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

qint64 QXPortfolioImportOrderTypeCode(QXPortfolioImportOrderType type) {
    switch (type) {
    case QXPortfolioImportOrderType::MKT:
        return QXOrderTypeMKT;
    case QXPortfolioImportOrderType::LMT:
        return QXOrderTypeLMT;
    case QXPortfolioImportOrderType::STP:
        return QXOrderTypeSTP;
    case QXPortfolioImportOrderType::STP_LMT:
        return QXOrderTypeSTPLMT;
    case QXPortfolioImportOrderType::TRAIL:
        return QXOrderTypeTRAIL;
    case QXPortfolioImportOrderType::TRAIL_LMT:
        return QXOrderTypeTRAILLMT;
    case QXPortfolioImportOrderType::TWAP:
        return QXOrderTypeTWAP;
    case QXPortfolioImportOrderType::VWAP:
        return QXOrderTypeVWAP;
    case QXPortfolioImportOrderType::AL:
        return QXOrderTypeAL;
    case QXPortfolioImportOrderType::AM:
        return QXOrderTypeAM;
    case QXPortfolioImportOrderType::MOC:
        return QXOrderTypeMOC;
    case QXPortfolioImportOrderType::MOO:
        return QXOrderTypeMOO;
    }
    return QXOrderTypeUnknown;
}

std::optional<QTimeZone> QXSecurityMarketTimeZone(const QString &market, const QString &) {
    const char *zone = nullptr;
    switch (QXMarketTypeFromString(market)) {
    case QXMarketTypeUS:
        zone = "America/New_York";
        break;
    case QXMarketTypeHK:
        zone = "Asia/Hong_Kong";
        break;
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
        zone = "Asia/Shanghai";
        break;
    case QXMarketTypeUK:
        zone = "Europe/London";
        break;
    case QXMarketTypeSI:
        zone = "Asia/Singapore";
        break;
    case QXMarketTypeAU:
        zone = "Australia/Sydney";
        break;
    case QXMarketTypeNZ:
        zone = "Pacific/Auckland";
        break;
    default:
        return std::nullopt;
    }
    QTimeZone tz(zone);
    if (!tz.isValid()) return std::nullopt;
    return tz;
}

std::shared_ptr<QXSecurity> QXPortfolioTemplateModel::security() const {
    return tradeAbility ? tradeAbility->security : nullptr;
}

std::optional<qx::Decimal> QXPortfolioTemplateModel::validLimitOffset(QXPortfolioImportOrderType) const {
    if (!limitOffset || limitOffset->isNaN() || limitOffset->isNegative()) return std::nullopt;
    return limitOffset;
}

QString QXPortfolioTemplateModel::trailingPercentText(const std::optional<QString> &ratio) {
    QString text = ratio.value_or(QString());
    text.remove(QLatin1Char(','));
    qx::Decimal value = text.isEmpty() ? qx::Decimal() : qx::Decimal::fromString(text);
    // Nothing readable counts as 0, never as a "NaN" percentage.
    if (value.isNaN()) value = qx::Decimal();
    const qx::Decimal percent = (value * qx::Decimal(100)).rounded(2);
    QString out = percent.toString();
    const qsizetype dot = out.indexOf(QLatin1Char('.'));
    if (dot < 0)
        out += QStringLiteral(".00");
    else
        out += QString(2 - (out.size() - dot - 1), QLatin1Char('0'));
    return out;
}

std::shared_ptr<QXAdvanceOrderModel>
QXPortfolioTemplateModel::draftOrder(QXPortfolioImportOrderType type) const {
    using T = QXPortfolioImportOrderType;
    if (!tradeAbility || !availebleQuantity) return nullptr;
    const QString quantity = availebleQuantity->toString();
    const qint64 code = QXPortfolioImportOrderTypeCode(type);

    auto draft = std::make_shared<QXAdvanceOrderModel>();
    draft->tradeAbility = tradeAbility;
    draft->orderType = code;

    const auto setStopPrice = [&] {
        if (validStopPrice) draft->stopPrice = priceText(*validStopPrice);
    };
    switch (type) {
    case T::LMT:
    case T::AL:
        draft->limitPrice = tradeLimitPrice;
        break;
    case T::STP_LMT:
        draft->limitPrice = tradeLimitPrice;
        setStopPrice();
        break;
    case T::STP:
        setStopPrice();
        break;
    case T::TRAIL:
    case T::TRAIL_LMT:
        if (isSpreadTrail.value_or(false)) {
            draft->trackingTypeIsPercent = false;
            if (validTrailAmount) draft->trailSpreadPrice = priceText(*validTrailAmount);
        } else {
            draft->trailingPercent = trailingPercentText(validTrailRatio);
            draft->trackingTypeIsPercent = true;
        }
        if (type == T::TRAIL_LMT && validLimitOffset(type) && limitOffset)
            draft->trailLimitOffset = priceText(*limitOffset);
        break;
    case T::TWAP:
    case T::VWAP: {
        qint64 delegation = 1;
        if (subOrderType && subOrderType->compare(QLatin1String("LMT"), Qt::CaseInsensitive) == 0) {
            draft->limitPrice = tradeLimitPrice;
            delegation = 2;
        }
        draft->wapDelegationType = delegation;
        draft->prepareWapParams();
        const auto ms = [this](const QString &time) -> std::optional<double> {
            if (const auto us = todayTimestamp(time)) return *us / 1000.0;
            return std::nullopt;
        };
        if (validStartTime) draft->wapParams->startTime = ms(*validStartTime);
        if (validEndTime) draft->wapParams->endTime = ms(*validEndTime);
        if (validParticipationRate)
            draft->wapParams->participationRate = QString::number(*validParticipationRate);
        break;
    }
    case T::MKT:
    case T::AM:
    case T::MOC:
    case T::MOO:
        break;
    }

    draft->totalQuantity = quantity;
    draft->timeInForce = orderTimeInForce;

    if (tradeAbility->supportDisplayTimeOfTransaction(code)) {
        const auto sec = security();
        const std::optional<qint64> fallback = sec && sec->qx_market() == QXMarketTypeHK
                                                   ? std::optional<qint64>(QXOrderTimeOfTransactionHKAUCCTS)
                                                   : tradeAbility->defaultTimeOfTransaction;
        draft->timeOfTransaction = orderTimeOfTransaction ? orderTimeOfTransaction : fallback;
    } else {
        draft->timeOfTransaction = orderTimeOfTransaction;
    }
    draft->action = tradeAction;
    return draft;
}

std::optional<double> QXPortfolioTemplateModel::todayTimestamp(const QString &time) const {
    const QDate today = qx::Clock::current().wallTime().toLocalTime().date();
    const QString text = QStringLiteral("%1-%2-%3 %4")
                             .arg(today.year(), 4, 10, QLatin1Char('0'))
                             .arg(today.month(), 2, 10, QLatin1Char('0'))
                             .arg(today.day(), 2, 10, QLatin1Char('0'))
                             .arg(time);
    std::optional<QTimeZone> zone;
    if (const auto sec = security()) zone = QXSecurityMarketTimeZone(sec->market(), sec->secType());
    QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid()) return std::nullopt;
    const QDateTime inZone(parsed.date(), parsed.time(), zone ? *zone : QTimeZone::systemTimeZone());
    if (!inZone.isValid()) return std::nullopt;
    return static_cast<double>(inZone.toSecsSinceEpoch()) * 1000000.0;
}
