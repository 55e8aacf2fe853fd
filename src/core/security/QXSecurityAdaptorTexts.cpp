// The adaptor's plain texts: formatting primitives, names and symbols, and one text per column.
#include "core/models/QXBondStockModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMLegStockModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXQuotesUtil.h"
#include "core/models/QXUSOptionModel.h"
#include "core/security/QXComboStrategyModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXDateExtension.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberDisplay.h"

#include <QTimeZone>

#include <cmath>

namespace qx_adaptor_text_detail {

using D = QXOptionalDecimal;

std::optional<qx::Number> number(const D &value) {
    return value ? std::optional<qx::Number>(qx::Number(*value)) : std::nullopt;
}

QString placeholder() {
    return QStringLiteral("--");
}

} // namespace qx_adaptor_text_detail

// --- Primitives ---

const QXNumberFormatter *QXSecurityAdaptor::priceFormatter(bool numeric) const {
    std::optional<QXNumberFormatter> &held = numeric ? m_numericStockPriceFormatter : m_stockPriceFormatter;
    if (!held) {
        // Crypto, bonds and bills without their own decimals have no formatter yet: asked again.
        const auto s = security();
        held = QXNumberFormatter::priceFormatterWithSecurity(s.get(), false);
        if (held && numeric) held->setNoGrouping(true);
    }
    return held ? &*held : nullptr;
}

QString QXSecurityAdaptor::displayStockPrice(const QXOptionalDecimal &value) const {
    if (!isValidPrice(value)) return qx_adaptor_text_detail::placeholder();
    const QXNumberFormatter *formatter = priceFormatter(false);
    const QString text = formatter ? formatter->formate(qx_adaptor_text_detail::number(value)) : QString();
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::numericStockPrice(const QXOptionalDecimal &value) const {
    if (!isValidPrice(value)) return qx_adaptor_text_detail::placeholder();
    const QXNumberFormatter *formatter = priceFormatter(true);
    const QString text = formatter ? formatter->formate(qx_adaptor_text_detail::number(value)) : QString();
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::displayStockChange(const QXOptionalDecimal &value) const {
    const auto s = security();
    if (!value || !s) return qx_adaptor_text_detail::placeholder();
    const qint64 decimals = s->changeDecimalsWith(quotesLastPrice());
    if (decimals != m_changeDecimals) {
        m_changeDecimals = decimals;
        m_stockChangePriceFormatter.decimals(unsigned(std::max<qint64>(decimals, 0)))
            .zeroSymbol(QXSecurity::zeroChangeTextWith(decimals));
    }
    const QString text = m_stockChangePriceFormatter.formate(qx_adaptor_text_detail::number(value));
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::displayPercent(const QXOptionalDecimal &value, bool hasPrefix) const {
    if (!value) return qx_adaptor_text_detail::placeholder();
    QString text = QXNumberFormatter::formatePercentNumber(qx_adaptor_text_detail::number(value), hasPrefix);
    // Without the prefix no sign is written.
    if (!hasPrefix && text.startsWith(QLatin1Char('-'))) text.remove(0, 1);
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::displayFloat(const QXOptionalDecimal &value, int decimals) const {
    if (!value) return qx_adaptor_text_detail::placeholder();
    const QString text = QXNumberFormatter::formateWithDecimals(unsigned(std::max(decimals, 0)))
                             .isPrice(false)
                             .formate(qx_adaptor_text_detail::number(value));
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::displayCompress(const QXOptionalDecimal &value, std::int64_t fraction) const {
    if (!value) return qx_adaptor_text_detail::placeholder();
    const QString text =
        QXNumberFormatter::groupCompressFormateNumber(qx_adaptor_text_detail::number(value), fraction);
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::formatSize(const QXOptionalDecimal &value) const {
    if (!value || value->isZero()) return qx_adaptor_text_detail::placeholder();
    const QString text =
        value->abs() <= qx::Decimal(10000)
            ? QXNumberFormatter::groupFormateNumber(qx_adaptor_text_detail::number(value))
            : QXNumberFormatter::groupCompressFormateNumber(qx_adaptor_text_detail::number(value), 2, true);
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::dateFormatter(const QString &text) {
    if (text.size() != 8) return {};
    return QXDateExtension::YYYYMMDDFormatMonthDay(text.mid(0, 4).toLongLong(), text.mid(4, 2).toLongLong(),
                                                   text.mid(6, 2).toLongLong());
}

QString QXSecurityAdaptor::dateFormatter(double timestamp, const QString &zoneName) {
    if (!(timestamp > 0)) return {};
    const QString zone = zoneName.isEmpty() ? QStringLiteral("America/New_York") : zoneName;
    const qint64 ms = timestamp > 1e12 ? qint64(timestamp) : qint64(timestamp * 1000);
    const QDate date = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone(zone.toUtf8())).date();
    return QXDateExtension::YYYYMMDDFormatMonthDay(date.year(), date.month(), date.day());
}

QString QXSecurityAdaptor::priceText(const QXOptionalDecimal &value) const {
    return isValidPrice(value) ? displayStockPrice(value) : qx_adaptor_text_detail::placeholder();
}

QString QXSecurityAdaptor::changeText(const QXOptionalDecimal &current, const QXOptionalDecimal &base,
                                      const QXOptionalDecimal &change) const {
    if (!isValidPrice(current) || !isValidPrice(base)) return qx_adaptor_text_detail::placeholder();
    const auto s = security();
    return s && s->qx_secType() == QXSecTypeFUT ? displayFutChange(change) : displayStockChange(change);
}

QString QXSecurityAdaptor::rateText(const QXOptionalDecimal &current, const QXOptionalDecimal &base,
                                    const QXOptionalDecimal &rate) const {
    if (!isValidPrice(current) || !isValidPrice(base)) return qx_adaptor_text_detail::placeholder();
    return displayPercent(rate, true);
}

// --- Names and symbols ---

QString QXSecurityAdaptor::stringName() const {
    const auto s = security();
    if (!s) return {};
    const QXSecType type = s->qx_secType();
    const auto model = s->stockModel();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) {
        if (s->qx_market() == QXMarketTypeHK) {
            const auto option = s->optionModel();
            const QString name = !s->nameCN().isEmpty() ? s->nameCN()
                                 : option               ? option->optionName()
                                                        : QString();
            const QStringList parts = name.split(QLatin1Char(' '));
            if (parts.size() == 4) return parts.first() + QLatin1Char(' ') + s->right().toUpper();
        }
        return QStringLiteral("%1 %2").arg(s->symbol(), s->right().toUpper());
    }
    if (type == QXSecTypeMLEG) {
        if (!s->nameCN().isEmpty()) return s->nameCN();
        if (model && !model->nameCN().isEmpty()) return model->nameCN();
        QString first;
        if (s->stock() && !s->stock()->legs().isEmpty()) first = s->stock()->legs().first()->symbol();
        first.remove(QStringLiteral(".hk"), Qt::CaseInsensitive);
        const auto strategy = s->comboStrategy();
        return first + QLatin1Char(' ') + (strategy ? strategy->strategy() : QString());
    }
    if (type == QXSecTypeCC) {
        const auto cc = s->ccStockModel();
        return cc && !cc->name().isEmpty() ? cc->name() : s->nameCN();
    }
    if (type == QXSecTypeNOTE || type == QXSecTypeFCN) {
        const auto notes = s->notesStockModel();
        return notes ? notes->contractMajorDescription() : QString();
    }
    return model && !model->nameCN().isEmpty() ? model->nameCN() : s->nameCN();
}

QString QXSecurityAdaptor::stringSymbol() const {
    const auto s = security();
    if (!s) return {};
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) {
        QString expiry = s->expiry();
        if (s->qx_market() == QXMarketTypeHK && expiry.size() == 8) expiry = expiry.mid(2);
        return QStringLiteral("%1 %2").arg(expiry, s->strike());
    }
    if (type == QXSecTypeFUT) return s->symbol();
    if (type == QXSecTypeMLEG) {
        if (!s->name().isEmpty()) return s->name();
        if (s->name().isNull() && s->stock() && !s->stock()->watchlistSymbol().isEmpty())
            return s->stock()->watchlistSymbol();
    }
    if (type == QXSecTypeNOTE || type == QXSecTypeFCN) {
        const auto notes = s->notesStockModel();
        if (notes && !notes->contractExtraDescription().isEmpty()) return notes->contractExtraDescription();
        return s->symbol();
    }
    const QString bare = QXQuotesUtil::removeSymbolExtension(s->symbol(), s->market(), s->secType());
    return bare.isEmpty() ? s->symbol() : bare;
}

QString QXSecurityAdaptor::stringNameCN() const {
    const auto s = security();
    if (!s) return {};
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) return QString(QLatin1String(""));
    if (type == QXSecTypeCC) {
        const auto cc = s->ccStockModel();
        return cc && !cc->name().isEmpty() ? cc->name() : s->nameCN();
    }
    const auto model = s->stockModel();
    return model && !model->nameCN().isEmpty() ? model->nameCN() : s->nameCN();
}

QString QXSecurityAdaptor::stringMarket() const {
    const auto s = security();
    if (!s) return {};
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeFUT || type == QXSecTypeOPT || type == QXSecTypeFOPT || type == QXSecTypeCC ||
        s->isIndexSecurity() || (QXCodePredicates::isAMarketType(s->market()) && s->isEtf()))
        return QString(QLatin1String(""));
    if (QXCodePredicates::isAMarketType(s->market())) return s->market();
    const auto model = s->stockModel();
    return model ? model->exchange() : QString();
}

QString QXSecurityAdaptor::displayLocalName() const {
    const auto s = security();
    if (!s) return {};
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) {
        if (s->qx_market() == QXMarketTypeHK) {
            const auto option = s->optionModel();
            return option ? option->optionName() : QString();
        }
        return s->identifier();
    }
    if (type == QXSecTypeMLEG) return stringName();
    return stringNameCN();
}

QString QXSecurityAdaptor::stringRiskLocation() const {
    const auto s = security();
    const auto bond = s ? s->bondStockModel() : nullptr;
    return bond ? bond->riskLocation() : QString();
}

QString QXSecurityAdaptor::stringTradeCurrency() const {
    const auto s = security();
    const auto bond = s ? s->bondStockModel() : nullptr;
    return bond ? bond->currency() : QString();
}

// --- Column texts ---

namespace qx_adaptor_text_detail {
bool isFutures(const QXSecurityAdaptor &adaptor) {
    const auto s = adaptor.security();
    return s && s->qx_secType() == QXSecTypeFUT;
}
// Futures write the price item's prices in their contract's own form.
QString quotePriceText(const QXSecurityAdaptor &adaptor, const D &value) {
    if (!adaptor.isValidPrice(value)) return placeholder();
    return isFutures(adaptor) ? adaptor.displayFutPrice(value) : adaptor.displayStockPrice(value);
}
} // namespace qx_adaptor_text_detail

QString QXSecurityAdaptor::stringLastPrice() const {
    return qx_adaptor_text_detail::quotePriceText(*this, quotesLastPrice());
}
QString QXSecurityAdaptor::stringOpen() const {
    return qx_adaptor_text_detail::quotePriceText(*this, quotesOpen());
}
QString QXSecurityAdaptor::stringPreClose() const {
    return qx_adaptor_text_detail::quotePriceText(*this, quotesPreClose());
}
QString QXSecurityAdaptor::stringHigh() const {
    return qx_adaptor_text_detail::quotePriceText(*this, quotesHigh());
}
QString QXSecurityAdaptor::stringLow() const {
    return qx_adaptor_text_detail::quotePriceText(*this, quotesLow());
}
QString QXSecurityAdaptor::stringBidPrice() const {
    return qx_adaptor_text_detail::quotePriceText(*this, quotesBidPrice());
}
QString QXSecurityAdaptor::stringAskPrice() const {
    return qx_adaptor_text_detail::quotePriceText(*this, quotesAskPrice());
}
QString QXSecurityAdaptor::stringMarkPrice() const {
    return priceText(quotesMarkPrice());
}
QString QXSecurityAdaptor::stringMidPrice() const {
    return priceText(quotesMidPrice());
}
QString QXSecurityAdaptor::stringIPOPrice() const {
    return priceText(quotesIPOPrice());
}
QString QXSecurityAdaptor::stringGreyLastPrice() const {
    return priceText(quotesGreyLastPrice());
}
QString QXSecurityAdaptor::stringWeek52High() const {
    return displayStockPrice(quotesWeek52High());
}
QString QXSecurityAdaptor::stringWeek52Low() const {
    return displayStockPrice(quotesWeek52Low());
}
QString QXSecurityAdaptor::stringAdditionalLastPrice() const {
    return displayStockPrice(quotesAdditionalLastPrice());
}
QString QXSecurityAdaptor::stringAdditionalPreClose() const {
    return displayStockPrice(quotesAdditionalPreClose());
}
QString QXSecurityAdaptor::stringOvernightLastPrice() const {
    return displayStockPrice(quotesOvernightLastPrice());
}
QString QXSecurityAdaptor::stringOvernightPreClose() const {
    return displayStockPrice(quotesOvernightPreClose());
}
QString QXSecurityAdaptor::stringNumericAdditionalLastPrice() const {
    return numericStockPrice(quotesAdditionalLastPrice());
}
QString QXSecurityAdaptor::stringNumericOvernightLastPrice() const {
    return numericStockPrice(quotesOvernightLastPrice());
}

QString QXSecurityAdaptor::stringChange() const {
    return changeText(quotesLastPrice(), quotesPreClose(), quotesChange());
}
QString QXSecurityAdaptor::stringMarkChange() const {
    return changeText(quotesMarkPrice(), quotesPreMarkPrice(), quotesMarkChange());
}
QString QXSecurityAdaptor::stringMidChange() const {
    return changeText(quotesMidPrice(), quotesPreMidPrice(), quotesMidChange());
}
QString QXSecurityAdaptor::stringGreyChange() const {
    return changeText(quotesGreyLastPrice(), quotesIPOPrice(), quotesGreyChange());
}
QString QXSecurityAdaptor::stringAdditionalChange() const {
    return displayStockChange(quotesAdditionalChange());
}
QString QXSecurityAdaptor::stringOvernightChange() const {
    return displayStockChange(quotesOvernightChange());
}

QString QXSecurityAdaptor::stringChangeRate() const {
    return rateText(quotesLastPrice(), quotesPreClose(), quotesChangeRate());
}
QString QXSecurityAdaptor::stringMarkChangeRate() const {
    return rateText(quotesMarkPrice(), quotesPreMarkPrice(), quotesMarkChangeRate());
}
QString QXSecurityAdaptor::stringMidChangeRate() const {
    return rateText(quotesMidPrice(), quotesPreMidPrice(), quotesMidChangeRate());
}
QString QXSecurityAdaptor::stringGreyChangeRate() const {
    return rateText(quotesGreyLastPrice(), quotesIPOPrice(), quotesGreyChangeRate());
}
QString QXSecurityAdaptor::stringAdditionalChangeRate() const {
    return rateText(quotesAdditionalLastPrice(), quotesAdditionalPreClose(), quotesAdditionalChangeRate());
}
QString QXSecurityAdaptor::stringOvernightChangeRate() const {
    return rateText(quotesOvernightLastPrice(), quotesOvernightPreClose(), quotesOvernightChangeRate());
}
QString QXSecurityAdaptor::stringHourTradeNewPreChangeRate() const {
    return rateText(quotesHourTradeNewPrePrice(), quotesHourTradeNewPreClosePrice(),
                    quotesHourTradeNewPreChangeRate());
}
QString QXSecurityAdaptor::stringHourTradeNewAftChangeRate() const {
    return rateText(quotesHourTradeNewAftPrice(), quotesHourTradeNewAftClosePrice(),
                    quotesHourTradeNewAftChangeRate());
}
QString QXSecurityAdaptor::stringChangeRate5Min() const {
    return displayPercent(quotesChangeRate5Min(), true);
}
QString QXSecurityAdaptor::stringAskYield() const {
    return displayPercent(quotesAskYield(), true);
}
QString QXSecurityAdaptor::stringBidYield() const {
    return displayPercent(quotesBidYield(), true);
}
QString QXSecurityAdaptor::stringTurnoverRate() const {
    return displayPercent(quotesTurnoverRate(), false);
}
QString QXSecurityAdaptor::stringAmplitude() const {
    return displayPercent(quotesAmplitude(), false);
}
QString QXSecurityAdaptor::stringDivideRate() const {
    return displayPercent(quotesDivideRate(), false);
}
QString QXSecurityAdaptor::stringYtm() const {
    return displayPercent(quotesYtm(), false);
}
QString QXSecurityAdaptor::stringCommittee() const {
    return displayFloat(quotesCommittee(), 2);
}
QString QXSecurityAdaptor::stringVolumeRatio() const {
    return displayFloat(quotesVolumeRatio(), 2);
}
QString QXSecurityAdaptor::stringEpsTTM() const {
    return displayFloat(quotesEpsTTM(), 4);
}
QString QXSecurityAdaptor::stringEpsLYR() const {
    return displayFloat(quotesEpsLYR(), 4);
}
QString QXSecurityAdaptor::stringRemainYears() const {
    return displayFloat(quotesRemainYears(), 3);
}
QString QXSecurityAdaptor::stringIssueSize() const {
    return displayFloat(quotesIssueSize(), 0);
}
QString QXSecurityAdaptor::stringAmount() const {
    return displayCompress(quotesAmount());
}
QString QXSecurityAdaptor::stringMarketValue() const {
    return displayCompress(quotesMarketValue());
}
QString QXSecurityAdaptor::stringFloatMarketValue() const {
    return displayCompress(quotesFloatMarketValue());
}
QString QXSecurityAdaptor::stringShares() const {
    return displayCompress(quotesShares());
}
QString QXSecurityAdaptor::stringFloatShares() const {
    return displayCompress(quotesFloatShares());
}
QString QXSecurityAdaptor::stringBidSize() const {
    return formatSize(quotesBidSize());
}
QString QXSecurityAdaptor::stringAskSize() const {
    return formatSize(quotesAskSize());
}

QString QXSecurityAdaptor::stringCouponRate() const {
    const QXOptionalDecimal rate = quotesCouponRate();
    if (!rate) return qx_adaptor_text_detail::placeholder();
    return displayFloat(rate, 3) + QLatin1Char('%');
}

namespace qx_adaptor_text_detail {
QString peText(const QXSecurityAdaptor &adaptor, const D &pe) {
    if (pe && !(*pe > qx::Decimal()))
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.market.marketLossNameKey"));
    return adaptor.displayFloat(pe, 2);
}
} // namespace qx_adaptor_text_detail

QString QXSecurityAdaptor::stringPeRateTTM() const {
    return qx_adaptor_text_detail::peText(*this, quotesPeRateTTM());
}
QString QXSecurityAdaptor::stringPeRateLYR() const {
    return qx_adaptor_text_detail::peText(*this, quotesPeRateLYR());
}

QString QXSecurityAdaptor::stringVolume() const {
    const auto s = security();
    QXOptionalDecimal volume = quotesVolume();
    if (!s || !volume) return qx_adaptor_text_detail::placeholder();
    // A-share volumes are shown in lots of 100 shares.
    if (QXCodePredicates::isAMarketType(s->market()) && !volume->isZero())
        volume = qx::Decimal((*volume / qx::Decimal(100)).toInt64());
    const QString text = QXNumberDisplay::compressVolume(qx::Number(*volume), s->secType());
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::stringCouponDate() const {
    const auto s = security();
    const auto bond = s ? s->bondStockModel() : nullptr;
    if (!bond || !bond->couponDate()) return {};
    return dateFormatter(double(bond->couponDate()->toInt64()), bond->timeZone());
}

QString QXSecurityAdaptor::stringMaturityDate() const {
    const auto s = security();
    const auto bond = s ? s->bondStockModel() : nullptr;
    if (!bond || !bond->maturityDate()) return {};
    return dateFormatter(double(bond->maturityDate()->toInt64()), bond->timeZone());
}

// --- Futures price forms ---

QString QXSecurityAdaptor::displayFutPrice(const QXOptionalDecimal &value) const {
    const auto s = security();
    if (!s || !isValidPrice(value)) return qx_adaptor_text_detail::placeholder();
    const auto &contract = s->future().contractModel();
    const QString text = contract ? contract->displayForQuotesPrice(value) : QString();
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::displayFutChange(const QXOptionalDecimal &value) const {
    const auto s = security();
    // No validity test: zero and negative changes are written.
    if (!s || !value) return qx_adaptor_text_detail::placeholder();
    const auto &contract = s->future().contractModel();
    const QString text = contract ? contract->displayForQuotesPrice(value, true) : QString();
    return text.isEmpty() ? qx_adaptor_text_detail::placeholder() : text;
}

QString QXSecurityAdaptor::displayNameForChainStk() const {
    const auto s = security();
    if (!s || s->qx_secType() != QXSecTypeSTK) return {};
    if (s->qx_market() == QXMarketTypeUS) return s->symbol();
    if (s->qx_market() == QXMarketTypeHK) {
        const auto model = s->stockModel();
        return model ? model->nameCN() : QString();
    }
    return {};
}

QString QXSecurityAdaptor::stringSymbolForChart() const {
    const auto s = security();
    if (!s) return {};
    const QXSecType type = s->qx_secType();
    const QXMarketType market = s->qx_market();
    if (type == QXSecTypeFUT) {
        const auto &contract = s->future().contractModel();
        return contract ? contract->name() : QString();
    }
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) {
        if (market == QXMarketTypeHK) {
            const auto option = s->optionModel();
            return option ? option->optionName() : QString();
        }
        return QStringLiteral("%1 %2 %3 %4").arg(s->symbol(), s->expiry(), s->strike(), s->right());
    }
    if (type == QXSecTypeMLEG) return s->displayMLEGName();
    if (type == QXSecTypeCC) return stringName();
    const bool byName = market == QXMarketTypeFOREX || market == QXMarketTypeHK || market == QXMarketTypeUK ||
                        market == QXMarketTypeSI || market == QXMarketTypeNZ || market == QXMarketTypeAU ||
                        QXCodePredicates::isAMarketType(s->market()) || type == QXSecTypeBOND ||
                        type == QXSecTypeBONDYIELD;
    if (byName) {
        const auto model = s->stockModel();
        return model ? model->nameCN() : QString();
    }
    const QString bare = QXQuotesUtil::removeSymbolExtension(s->symbol(), s->market(), s->secType());
    return bare.isEmpty() ? s->symbol() : bare;
}

// --- Further column texts ---

QString QXSecurityAdaptor::stringOddLotBidPrice() const {
    return priceText(quotesOddLotBidPrice());
}
QString QXSecurityAdaptor::stringOddLotAskPrice() const {
    return priceText(quotesOddLotAskPrice());
}
QString QXSecurityAdaptor::stringPreMarkPrice() const {
    return priceText(quotesPreMarkPrice());
}
QString QXSecurityAdaptor::stringPreMidPrice() const {
    return priceText(quotesPreMidPrice());
}
QString QXSecurityAdaptor::stringFiveDayClose() const {
    return priceText(quotesFiveDayClose());
}
QString QXSecurityAdaptor::stringTwentyDayClose() const {
    return priceText(quotesTwentyDayClose());
}
QString QXSecurityAdaptor::stringPrevYearClose() const {
    return priceText(quotesPrevYearClose());
}
QString QXSecurityAdaptor::stringMonthHigh() const {
    return priceText(quotesMonthHigh());
}
QString QXSecurityAdaptor::stringMonthLow() const {
    return priceText(quotesMonthLow());
}
QString QXSecurityAdaptor::stringHourTradePrePrice() const {
    return displayStockPrice(quotesHourTradePrePrice());
}
QString QXSecurityAdaptor::stringHourTradeAftPrice() const {
    return displayStockPrice(quotesHourTradeAftPrice());
}
QString QXSecurityAdaptor::stringHourTradeNewPrePrice() const {
    return displayStockPrice(quotesHourTradeNewPrePrice());
}
QString QXSecurityAdaptor::stringHourTradeNewAftPrice() const {
    return displayStockPrice(quotesHourTradeNewAftPrice());
}
QString QXSecurityAdaptor::stringDividePrice() const {
    return displayStockPrice(quotesDividePrice());
}
QString QXSecurityAdaptor::stringIssuePrice() const {
    return displayStockPrice(quotesIssuePrice());
}
QString QXSecurityAdaptor::stringParValue() const {
    return displayStockPrice(quotesParValue());
}

QString QXSecurityAdaptor::stringChange5Day() const {
    return changeText(quotesLastPrice(), quotesFiveDayClose(), quotesChange5Day());
}
QString QXSecurityAdaptor::stringChange20Day() const {
    return changeText(quotesLastPrice(), quotesTwentyDayClose(), quotesChange20Day());
}
QString QXSecurityAdaptor::stringChangeYTD() const {
    return changeText(quotesLastPrice(), quotesPrevYearClose(), quotesChangeYTD());
}
QString QXSecurityAdaptor::stringChangeRate5Day() const {
    return rateText(quotesLastPrice(), quotesFiveDayClose(), quotesChangeRate5Day());
}
QString QXSecurityAdaptor::stringChangeRate20Day() const {
    return rateText(quotesLastPrice(), quotesTwentyDayClose(), quotesChangeRate20Day());
}
QString QXSecurityAdaptor::stringChangeRateWTD() const {
    return rateText(quotesLastPrice(), quotesPrevWeekClose(), quotesChangeRateWTD());
}
QString QXSecurityAdaptor::stringChangeRateMTD() const {
    return rateText(quotesLastPrice(), quotesPrevMonthClose(), quotesChangeRateMTD());
}
QString QXSecurityAdaptor::stringChangeRateQTD() const {
    return rateText(quotesLastPrice(), quotesPrevQuarterClose(), quotesChangeRateQTD());
}
QString QXSecurityAdaptor::stringChangeRateYTD() const {
    return rateText(quotesLastPrice(), quotesPrevYearClose(), quotesChangeRateYTD());
}

QString QXSecurityAdaptor::stringImpliedVol() const {
    return displayPercent(quotesImpliedVol(), false);
}
QString QXSecurityAdaptor::stringImpliedVolPercentile() const {
    return displayPercent(quotesImpliedVolPercentile(), false);
}
QString QXSecurityAdaptor::stringMinPurchaseAmount() const {
    return displayFloat(quotesMinPurchaseAmount(), 2);
}
QString QXSecurityAdaptor::stringAccruedInterest() const {
    return displayFloat(quotesAccruedInterest(), 3);
}
QString QXSecurityAdaptor::stringMacDuration() const {
    return displayFloat(quotesMacDuration(), 3);
}
QString QXSecurityAdaptor::stringModDuration() const {
    return displayFloat(quotesModDuration(), 3);
}
QString QXSecurityAdaptor::stringConvexity() const {
    return displayFloat(quotesConvexity(), 3);
}
QString QXSecurityAdaptor::stringExchangeMarketSize() const {
    return displayCompress(quotesExchangeMarketSize());
}
QString QXSecurityAdaptor::stringBidvol() const {
    return formatSize(quotesBidvol());
}
QString QXSecurityAdaptor::stringAskvol() const {
    return formatSize(quotesAskvol());
}
QString QXSecurityAdaptor::stringOddLotBidSize() const {
    return formatSize(quotesOddLotBidSize());
}
QString QXSecurityAdaptor::stringOddLotAskSize() const {
    return formatSize(quotesOddLotAskSize());
}

QString QXSecurityAdaptor::stringPbRate() const {
    const auto s = security();
    if (!s) return {};
    if (s->qx_secType() == QXSecTypePLATE) return displayFloat(quotesPbRate(), 2);
    if (QXCodePredicates::isAMarketType(s->market())) {
        const auto a = s->aStockModel();
        return displayFloat(a ? a->pbRate() : std::nullopt, 2);
    }
    const auto &fundamental = s->fundamentalModel();
    return fundamental ? fundamental->pbRate() : QString();
}

namespace qx_adaptor_text_detail {
// The A-share model's text in the A-share markets, the fundamentals' elsewhere; "--" for none.
template <class A, class F> QString passedOn(const QXSecurity *s, A fromAShare, F fromFundamentals) {
    if (!s) return placeholder();
    QString text;
    if (QXCodePredicates::isAMarketType(s->market())) {
        if (const auto a = s->aStockModel()) text = fromAShare(*a);
    } else if (const auto &fundamental = s->fundamentalModel()) {
        text = fromFundamentals(*fundamental);
    }
    return text.isNull() ? placeholder() : text;
}
} // namespace qx_adaptor_text_detail

QString QXSecurityAdaptor::stringRoe() const {
    return qx_adaptor_text_detail::passedOn(
        security().get(), [](const QXAStockModel &a) { return a.roe(); },
        [](const QXStockFundamentalModel &f) { return f.roe(); });
}
QString QXSecurityAdaptor::stringRoa() const {
    return qx_adaptor_text_detail::passedOn(
        security().get(), [](const QXAStockModel &a) { return a.roa(); },
        [](const QXStockFundamentalModel &f) { return f.roa(); });
}

QString QXSecurityAdaptor::stringTradeService() const {
    const auto s = security();
    return s && s->fundamentalModel() ? s->fundamentalModel()->tradeService() : QString();
}

QString QXSecurityAdaptor::stringEarningDate() const {
    const auto s = security();
    const qint64 date = s && s->fundamentalModel() ? s->fundamentalModel()->earningDate() : 0;
    if (date == 0) return {};
    return dateFormatter(double(date), QStringLiteral("Asia/Shanghai"));
}

namespace qx_adaptor_text_detail {
// The price item of a futures record; null for others.
const QXMarketFullPriceItemModel *futuresItem(const QXSecurity *s) {
    return s && s->qx_secType() == QXSecTypeFUT ? s->priceItem().get() : nullptr;
}
QString grouped(const D &value) {
    if (!value) return placeholder();
    const QString text = QXNumberFormatter::groupFormateNumber(number(value));
    return text.isEmpty() ? placeholder() : text;
}
} // namespace qx_adaptor_text_detail

QString QXSecurityAdaptor::stringNewvol() const {
    const auto s = security();
    const auto *item = qx_adaptor_text_detail::futuresItem(s.get());
    return item ? qx_adaptor_text_detail::grouped(qx::Decimal(item->newvol())) : QString();
}
QString QXSecurityAdaptor::stringPosition() const {
    const auto s = security();
    const auto *item = qx_adaptor_text_detail::futuresItem(s.get());
    return item ? qx_adaptor_text_detail::grouped(qx::Decimal(item->position())) : QString();
}
QString QXSecurityAdaptor::stringDayAddPosition() const {
    const auto s = security();
    const auto *item = qx_adaptor_text_detail::futuresItem(s.get());
    return item ? qx_adaptor_text_detail::grouped(item->quotesDayAddPosition()) : QString();
}
QString QXSecurityAdaptor::stringPreSettlement() const {
    const auto s = security();
    const auto *item = qx_adaptor_text_detail::futuresItem(s.get());
    return item ? displayFutPrice(item->quotesPreSettlement()) : QString();
}
QString QXSecurityAdaptor::stringLimitUp() const {
    const auto s = security();
    const auto *item = qx_adaptor_text_detail::futuresItem(s.get());
    return item ? displayFutPrice(item->quotesLimitUp()) : QString();
}
QString QXSecurityAdaptor::stringLimitDown() const {
    const auto s = security();
    const auto *item = qx_adaptor_text_detail::futuresItem(s.get());
    return item ? displayFutPrice(item->quotesLimitDown()) : QString();
}

QString QXSecurityAdaptor::stringFirstNoticeDate() const {
    const auto s = security();
    if (!s || s->qx_secType() != QXSecTypeFUT) return {};
    const auto &contract = s->future().contractModel();
    return contract ? dateFormatter(contract->firstNoticeDate()) : QString();
}

QString QXSecurityAdaptor::stringLastTradingDate() const {
    const auto s = security();
    if (!s) return {};
    if (s->qx_secType() == QXSecTypeFUT) {
        const auto &contract = s->future().contractModel();
        return contract ? dateFormatter(contract->lastTradingDate()) : QString();
    }
    const auto bond = s->bondStockModel();
    if (!bond || !bond->lastTradingDate()) return {};
    return dateFormatter(double(bond->lastTradingDate()->toInt64()), bond->timeZone());
}

QString QXSecurityAdaptor::stringIssueDate() const {
    const auto s = security();
    const auto bond = s ? s->bondStockModel() : nullptr;
    const QXOptionalDecimal date = quotesIssueDate();
    if (!bond || !date) return {};
    return dateFormatter(double(date->toInt64()), bond->timeZone());
}
