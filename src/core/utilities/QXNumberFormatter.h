// The texts the terminal shows for numbers: prices, changes, amounts, quantities, ratios and
// percentages.
//
// Two faces. Class-level functions format plain numbers: grouping with chosen fraction digits,
// percent texts, compressed texts with magnitude units (K, M, B, T in English; ten-thousand,
// hundred-million and trillion units otherwise) and re-formatting of numeric texts. A formatter
// object, configured step by step (each step returns the formatter, so steps chain), formats
// prices and money with fixed decimals or those the market, security type, symbol and value
// call for:
//
//     QXNumberFormatter::formateWithDecimals(2).needPrefix().isPrice(true).formate(change);
//
// Values are formatted exactly: decimals and integers from their digits, doubles from the exact
// binary value they hold (72146.565 is stored as 72146.56500000000233 and shows as 72146.57 with
// two decimals, 1.005 as 1.00499999999999989 shows as 1.00, as std::to_chars rounds them; only
// exact binary halves such as 0.125 follow the halves rule), always with "." and ","; whether
// texts are grouped follows the user's preference, read at every call
// (QXNumberFormat::isGroupingEnabled()). Nothing here keeps per-call state, so every function may
// run on any thread.
#pragma once

#include "core/utilities/QXSecType.h"
#include "platform/decimal.h"
#include "platform/number.h"
#include "platform/value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class QXSecurity;

class QXNumberFormatter {
public:
    QXNumberFormatter() = default;

    // --- Plain numbers ---
    // Absent and NaN numbers give a null QString.

    // Grouped by preference, halves to even, at most `maxFraction` and at least `minFraction`
    // decimals (10 and 0 by default).
    static QString groupFormateNumber(const std::optional<qx::Number> &number, int maxFraction = 10,
                                      int minFraction = 0);
    // 0.1234 is "12.34%" (two decimals, halves to even); with the flag "+12.34%". Negative values
    // keep their "-" with or without the flag. Zero is "0.00%"; absent, NaN and values of 1e10 or
    // more are "--".
    static QString formatePercentNumber(const std::optional<qx::Number> &number, bool needValuePrefix);
    // A numeric text re-formatted with its own count of decimals and grouping by preference. A
    // text that already holds "," comes back unchanged (and is logged); an empty or non-numeric
    // text gives a null QString. `zeroConfig` is the text for zero (null: "0.00").
    static QString groupFormateString(const QString &text, const QString &zeroConfig = QString());
    // The same, but a null or empty text and a thirty-seconds price ("101'16") come back
    // unchanged, as does a text that cannot be formatted.
    static QString groupTradeFormateString(const QString &text);
    // Compressed with magnitude units and `fraction` decimals: 12500 is "12.50K" in English.
    // The English units when the interface language is English.
    static QString groupCompressFormateNumber(const std::optional<qx::Number> &number, std::int64_t fraction);
    static QString groupCompressFormateNumber(const std::optional<qx::Number> &number, std::int64_t fraction,
                                              bool isEnglish);
    // `skipStep` k > 0 leaves values below 10^(k × step) uncompressed (step 3 in English, 4
    // otherwise); `needPrefix` puts "+" before values above zero.
    static QString groupCompressFormateNumber(const std::optional<qx::Number> &number, std::int64_t fraction,
                                              std::int16_t skipStep, bool isEnglish, bool needPrefix);
    // The magnitude units, smallest first: "K", "M", "B", "T", or the interface language's
    // ten-thousand, hundred-million and trillion units.
    static QStringList units(bool isEnglish);

    // --- Factories ---

    static QXNumberFormatter formateWithDecimals(unsigned decimals);
    static QXNumberFormatter formatterWithDecimals(unsigned decimals);
    // Decimals per value from the market, symbol and security type.
    static QXNumberFormatter formatterWithMarket(const QString &market, const QString &symbol,
                                                 const QString &secType);
    static QXNumberFormatter USMarketFormatterWithSymbol(const QString &symbol, const QString &secType);
    static QXNumberFormatter UKMarketFormatterWithSymbol(const QString &symbol, const QString &secType);
    static QXNumberFormatter AMarketFormatterWithSymbol(const QString &symbol, const QString &secType);
    static QXNumberFormatter HKMarketFormatterWithSymbol(const QString &symbol, const QString &secType);
    static QXNumberFormatter SIMarketFormatterWithSymbol(const QString &symbol, const QString &secType);
    // The price formatter of a security (price mode; zero and negative prices are real for
    // futures, combinations and bond yields). Crypto, forex, bonds and bond yields use the
    // security's own price decimals (its stock model's maxScale); without them 2 when
    // `needDefault`, else nothing. Nothing for a null security.
    static std::optional<QXNumberFormatter> priceFormatterWithSecurity(const QXSecurity *security,
                                                                       bool needDefault);
    static std::optional<QXNumberFormatter>
    priceFormatterWithSecurity(const std::shared_ptr<QXSecurity> &security, bool needDefault) {
        return priceFormatterWithSecurity(security.get(), needDefault);
    }

    // --- Rules ---

    // The decimals of a price by market, security type, symbol and value.
    static unsigned decimalsWithMarket(const QString &market, const QString &secType, const QString &symbol,
                                       const std::optional<qx::Number> &number);
    // Crypto, forex, bonds and bond yields carry their own price decimals.
    static bool shouldUseMaxScaleFormatter(QXSecType secType);

    // --- Configuration steps ---

    QXNumberFormatter &needPrefix() {
        m_needPrefixConfig = true;
        return *this;
    }
    QXNumberFormatter &decimals(unsigned decimals) {
        m_decimalsConfig = decimals;
        return *this;
    }
    QXNumberFormatter &zeroSymbol(const QString &text) {
        m_zeroSymbolConfig = text;
        return *this;
    }
    QXNumberFormatter &defaultValue(const QString &text) {
        m_defaultValueConfig = text;
        return *this;
    }
    QXNumberFormatter &isPrice(bool isPrice) {
        m_isPriceConfig = isPrice;
        return *this;
    }
    QXNumberFormatter &isOriginZero(bool isOriginZero) {
        m_isOriginZeroConfig = isOriginZero;
        return *this;
    }

    // --- Fields ---

    const QString &secTypeConfig() const { return m_secTypeConfig; }
    void setSecTypeConfig(const QString &secType) { m_secTypeConfig = secType; }
    const QString &marketConfig() const { return m_marketConfig; }
    void setMarketConfig(const QString &market) { m_marketConfig = market; }
    const QString &symbolConfig() const { return m_symbolConfig; }
    void setSymbolConfig(const QString &symbol) { m_symbolConfig = symbol; }
    // Fixed decimals; nothing: decide per security and value.
    std::optional<unsigned> decimalsConfig() const { return m_decimalsConfig; }
    void setDecimalsConfig(std::optional<unsigned> decimals) { m_decimalsConfig = decimals; }
    // "+" before values that are not zero.
    bool needPrefixConfig() const { return m_needPrefixConfig; }
    void setNeedPrefixConfig(bool needPrefix) { m_needPrefixConfig = needPrefix; }
    // The text for a missing value ("--").
    const QString &defaultValueConfig() const { return m_defaultValueConfig; }
    void setDefaultValueConfig(const QString &text) { m_defaultValueConfig = text; }
    // The text for zero; null: "--" in price mode, "0.00" otherwise.
    const QString &zeroSymbolConfig() const { return m_zeroSymbolConfig; }
    void setZeroSymbolConfig(const QString &text) { m_zeroSymbolConfig = text; }
    bool isPriceConfig() const { return m_isPriceConfig; }
    void setIsPriceConfig(bool isPrice) { m_isPriceConfig = isPrice; }
    // Zero is formatted like any other value.
    bool isOriginZeroConfig() const { return m_isOriginZeroConfig; }
    void setIsOriginZeroConfig(bool isOriginZero) { m_isOriginZeroConfig = isOriginZero; }
    bool noGrouping() const { return m_noGrouping; }
    void setNoGrouping(bool noGrouping) { m_noGrouping = noGrouping; }

    // --- Formatting ---

    // The value rounded (halves away from zero) to the decimals and written with them; an
    // absent or NaN value gives defaultValueConfig(); a value that rounds to zero gives the
    // zero text.
    QString formate(const std::optional<qx::Number> &number) const;
    // A value of the value tree: anything but a number is missing.
    QString formateValue(const qx::Value &value) const;
    // With a caller's formatter (its separators and style): "+" whenever needPrefixConfig() is
    // set, grouping off with noGrouping(), else by preference with ",".
    QString formate(const std::optional<qx::Number> &number, const qx::NumberFormatter &formatter) const;
    // The value rounded (halves away from zero) to `decimals`; a negative count leaves it as it
    // is.
    static qx::Number formattedNumber(const qx::Number &number, std::int64_t decimals);

private:
    // The placeholder for a missing value or zero, or nothing with the value rounded to its
    // decimals.
    std::optional<QString> placeholderOrRound(const std::optional<qx::Number> &number, qx::Decimal *rounded,
                                              int *decimals) const;

    QString m_secTypeConfig;
    QString m_marketConfig;
    QString m_symbolConfig;
    std::optional<unsigned> m_decimalsConfig;
    bool m_needPrefixConfig = false;
    QString m_defaultValueConfig = QStringLiteral("--");
    QString m_zeroSymbolConfig;
    bool m_isPriceConfig = false;
    bool m_isOriginZeroConfig = false;
    bool m_noGrouping = false;
};

namespace qx_number_formatter_detail {
// `value` written with `minFraction` … `maxFraction` decimals after rounding it to `maxFraction`
// with `mode`; "." as decimal point, "," between groups when asked. Never "-0".
QString fixedText(const qx::Decimal &value, int minFraction, int maxFraction, bool grouping,
                  qx::RoundingMode mode);
} // namespace qx_number_formatter_detail
