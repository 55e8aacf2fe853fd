// The yes/no questions the terminal asks of the back-end's codes: markets, security types,
// structured-product sub-types, option rights and accounts; and the market-scoped
// identifiers under which the polling scheduler registers its works.
//
// Three comparisons are used, and which one a test uses is part of its contract:
// - loose: equal ignoring case and character width ("us", "Us" and full-width "ＵＳ" are
//   all "US"); blanks around the code make it fail;
// - exact: plain, case-sensitive equality;
// - prefix / suffix: plain, case-sensitive.
// A null code answers false to every test; the empty code matches nothing. Every test is a
// comparison or a few, with no allocation, and may run on any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <type_traits>

class QXCodePredicates {
public:
    // The loose comparison with a constant.
    static bool equalsIgnoringCase(QStringView code, QStringView constant);

    // --- Markets ---
    static bool isUSMarketType(QStringView code);
    static bool isHKMarketType(QStringView code);
    // "SH", "SZ" or "CN", exactly.
    static bool isAMarketType(QStringView code);
    static bool isSZMarketType(QStringView code);
    static bool isSHMarketType(QStringView code);
    static bool isCNMarketType(QStringView code);
    static bool isUKMarketType(QStringView code);
    static bool isSIMarketType(QStringView code);
    // "SI" or "SG".
    static bool isSingaporeMarketType(QStringView code);
    static bool isAUMarketType(QStringView code);
    static bool isNZMarketType(QStringView code);
    static bool isFUTMarketType(QStringView code);
    static bool isForexMarketType(QStringView code);
    static bool isBondMarketType(QStringView code);
    static bool isVAMarketType(QStringView code);

    // --- Security types ---
    static bool isSTKSecType(QStringView code);
    static bool isOPTSecType(QStringView code);
    static bool isFOPTSecType(QStringView code);
    static bool isIOPTSecType(QStringView code);
    static bool isWARSecType(QStringView code);
    static bool isFUTSecType(QStringView code);
    static bool isCCSecType(QStringView code);
    static bool isFUNDSecType(QStringView code);
    static bool isPLATESecType(QStringView code);
    static bool isForexSecType(QStringView code);
    static bool isBONDSecType(QStringView code);
    static bool isBILLSecType(QStringView code);
    static bool isBONDYIELDSecType(QStringView code);
    static bool isMLEGSecType(QStringView code);
    static bool isFCNSecType(QStringView code);
    static bool isNOTESecType(QStringView code);
    // OPT or FOPT.
    static bool isOptionSecType(QStringView code);
    // FUT or FOPT.
    static bool isFutureSecType(QStringView code);
    // IOPT, WAR, OPT or FOPT.
    static bool isDerivativeType(QStringView code);
    static bool isSHARKFINSubSecType(QStringView code);
    static bool isELNSubSecType(QStringView code);
    static bool isDQSubSecType(QStringView code);
    static bool isVAULTSecGroupType(QStringView code);
    static bool isCallType(QStringView code);
    static bool isPutType(QStringView code);

    // --- Symbols ---
    // A futures symbol ending with "main" (the continuous main contract).
    static bool isFUTMainContract(QStringView symbol);
    // Begins with 300, 000, 002, 200, 080, 031 or SZ, or ends with SZ.
    static bool isSZMarketStock(QStringView symbol);
    // Begins with 600, 601, 603, 605, 688, 900, 730, 700, 580, 51 or SH, or ends with SH.
    static bool isSHMarketStock(QStringView symbol);

    // --- Accounts ---
    // Begins with "ib", or is "nd" or "fd".
    static bool isIBAccountType(QStringView account);
    // Begins with "bs" (an omnibus institution account).
    static bool isOminibusAccountType(QStringView account);
    static bool hasBSAccountPrefix(QStringView account) { return isOminibusAccountType(account); }
    static bool isVirtualAccountType(QStringView code);
    static bool isCashSecurityAccount(QStringView code);
    static bool isMarginSecurityAccount(QStringView code);
    static bool isSpendraSecurityAccount(QStringView code);
    static bool isCashAccountType(QStringView code) { return isCashSecurityAccount(code); }
    static bool isMarginAccountType(QStringView code) { return isMarginSecurityAccount(code); }
    static bool isFUTAccountSegment(QStringView code);
    static bool isSECAccountSegment(QStringView code);
    static bool isFUNDAccountSegment(QStringView code);
    static bool isDIGIAccountSegment(QStringView code);

    // --- Polling-work identifiers: "__" + market word + "market_" + text ---

    // The market word of a code: empty for a null or blank code, "CN" for an A-share code,
    // otherwise the code in upper case (not trimmed).
    static QString _validMarketWithMarket(const QString &market);

    // The text is `format` with its %1, %2 ... filled by the arguments (QString::arg).
    template <class... Args>
    static QString loopWorkIdentifierWithMarket(const QString &market, const QString &format,
                                                const Args &...args) {
        return identifier(_validMarketWithMarket(market), expand(format, args...));
    }
    template <class... Args>
    static QString USMarketLoopWorkIdentifierWithFormat(const QString &format, const Args &...args) {
        return identifier(QStringLiteral("US"), expand(format, args...));
    }
    template <class... Args>
    static QString USMarketInMarketLoopWorkIdentifierWithFormat(const QString &format, const Args &...args) {
        return identifier(QStringLiteral("InMarketUS"), expand(format, args...));
    }
    template <class... Args>
    static QString HKMarketLoopWorkIdentifierWithFormat(const QString &format, const Args &...args) {
        return identifier(QStringLiteral("HK"), expand(format, args...));
    }
    template <class... Args>
    static QString UKMarketLoopWorkIdentifierWithFormat(const QString &format, const Args &...args) {
        return identifier(QStringLiteral("UK"), expand(format, args...));
    }
    template <class... Args>
    static QString CNMarketLoopWorkIdentifierWithFormat(const QString &format, const Args &...args) {
        return identifier(QStringLiteral("CN"), expand(format, args...));
    }
    template <class... Args>
    static QString SIMarketLoopWorkIdentifierWithFormat(const QString &format, const Args &...args) {
        return identifier(QStringLiteral("SI"), expand(format, args...));
    }
    template <class... Args>
    static QString FUTMarketLoopWorkIdentifierWithFormat(const QString &format, const Args &...args) {
        return identifier(QStringLiteral("FUT"), expand(format, args...));
    }
    template <class... Args>
    static QString FUTMarketLevelLoopWorkIdentifierWithFormat(const QString &format, const Args &...args) {
        return identifier(QStringLiteral("levelWorkFUT"), expand(format, args...));
    }
    template <class... Args>
    static QString AUMarketLoopWorkIdentifierWithFormat(const QString &format, const Args &...args) {
        return identifier(QStringLiteral("AU"), expand(format, args...));
    }
    // A regular expression matching every identifier of the market: "__" + word + "market_.*".
    static QString loopWorkPatternWithMarket(const QString &market);

private:
    static QString identifier(const QString &marketWord, const QString &text);

    static QString argText(const QString &v) { return v; }
    static QString argText(QStringView v) { return v.toString(); }
    static QString argText(const char *v) { return QString::fromUtf8(v); }
    template <class N> static QString argText(N v) requires std::is_arithmetic_v<N> {
        return QString::number(v);
    }

    template <class... Args> static QString expand(const QString &format, const Args &...args) {
        if constexpr (sizeof...(Args) == 0)
            return format;
        else
            return format.arg(argText(args)...);
    }
};
