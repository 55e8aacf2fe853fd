#include "core/models/QXOptionPricingRecords.h"

QX_MODEL_MAP_FIELDS_IMPL(QXOptionUnderlyingQuoteModel, QXBaseModel, QX_UNDERLYING_QUOTE_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXRelatedForwardQuote, QXBaseModel, QX_FORWARD_QUOTE_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXFutUnderlyingQuote, QXBaseModel, QX_FUT_UNDERLYING_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXUSOptionDayBarModel, QXBaseModel, QX_OPTION_DAY_BAR_FIELDS)

qint64 QXGreekCalcModeWithFutOpt(bool futOpt, bool indexOption) {
    if (futOpt && indexOption) return 6;
    if (futOpt) return 5;
    if (indexOption) return 2;
    return 1;
}

std::optional<QXOptionGreekModel> QXOptionCalculateModel::calculate() const {
    return QXOptionCalculatorHook()(*this);
}

QXHook<std::optional<QXOptionGreekModel>(const QXOptionCalculateModel &)> &QXOptionCalculatorHook() {
    static QXHook<std::optional<QXOptionGreekModel>(const QXOptionCalculateModel &)> hook(
        [](const QXOptionCalculateModel &) -> std::optional<QXOptionGreekModel> { return std::nullopt; });
    return hook;
}

QXHook<QXOptionalDecimal(const QXOptionalDecimal &, const QXOptionalDecimal &, const qx::Decimal &, qint64,
                         const QXOptionalDecimal &)> &
QXOptionDividendYieldHook() {
    static QXHook<QXOptionalDecimal(const QXOptionalDecimal &, const QXOptionalDecimal &, const qx::Decimal &,
                                    qint64, const QXOptionalDecimal &)>
        hook([](const QXOptionalDecimal &, const QXOptionalDecimal &, const qx::Decimal &, qint64,
                const QXOptionalDecimal &) -> QXOptionalDecimal { return std::nullopt; });
    return hook;
}
