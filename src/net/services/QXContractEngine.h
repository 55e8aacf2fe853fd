// The request engine of the futures contract service ("future-contract"): exchanges, hot
// categories, contracts with their trading times, margins, main-contract references and next
// market status, and the combined contract package. Answers are key-value values (the model
// layer maps them); the inspector hands the engines the answer's "data".
//
// Every builder returns a new, unexecuted engine made by `maker`, or the parameter-failure
// engine (-999, nothing sent) when a code or identifier is not a usable text or a list is
// empty.
#pragma once

#include "net/http/QXBaseRequestEngine.h"
#include "platform/signal.h"

#include <QStringList>

#include <memory>

class QXFUTPackage; // core/security/QXSecurityRecords.h

class QXContractEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXContractEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXContractEngine>(); }

    QString className() const override { return QStringLiteral("QXContractEngine"); }
    QString businessName() const override { return QStringLiteral("future-contract"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // The text of a failed package whose contract names no exchange.
    static QString missingExchangeText() { return QStringLiteral("合约交易所id不能为空"); }

    // GET "/fut/exchange/all": the list of exchange dictionaries (null when the answer holds no
    // list).
    static Ptr fetchAllExchanges(Maker maker = &QXContractEngine::make);
    // GET "/fut/exchange/id" {"exchangeId"}: the exchange dictionary.
    static Ptr fetchExchangeInfoWithExchangeID(const QString &exchangeID,
                                               Maker maker = &QXContractEngine::make);
    // GET "/fut/category/hot/simple" and ".../detail" (with metrics): lists of hot categories.
    static Ptr fetchCategorySimpleHots(Maker maker = &QXContractEngine::make);
    static Ptr fetchCategoryIntactHots(Maker maker = &QXContractEngine::make);
    // GET "/fut/contract/category/detail" {"categoryId"}: the category's contracts.
    static Ptr fetchCategoryIntactSubListWithCategoryID(const QString &categoryID,
                                                        Maker maker = &QXContractEngine::make);
    // GET "/fut/contract/code" {"contractCode"}: the contract dictionary.
    static Ptr fetchContractInfoWithContractCode(const QString &contractCode,
                                                 Maker maker = &QXContractEngine::make);
    // POST "/fut/contract/codes" {"contractCodes"}: the list of contracts.
    static Ptr fetchContractsInfoWithContractCodes(const QStringList &contractCodes,
                                                   Maker maker = &QXContractEngine::make);
    // GET "/fut/contract/tradingtime" {"contractCode"}: the trading-time dictionary.
    static Ptr fetchContractTradingTimeWithContractCode(const QString &contractCode,
                                                        Maker maker = &QXContractEngine::make);
    // POST "/fut/contract/tradingtime/multi" {"contractCodes"}: the answer's "items".
    static Ptr fetchContractTradingTimesWithContractCodes(const QStringList &contractCodes,
                                                          Maker maker = &QXContractEngine::make);
    // GET "/fut/contract/margin" {"contractCode"}: the margin dictionary.
    static Ptr fetchContractMarginWithContractCode(const QString &contractCode,
                                                   Maker maker = &QXContractEngine::make);
    // GET "/fut/contract/refer" {"contractCode"}: {"contract", "start", "end", "contractCode"}.
    static Ptr fetchMainContractReferWithContractCode(const QString &contractCode,
                                                      Maker maker = &QXContractEngine::make);
    // POST "/fut/contract/refer/multi" {"contractCodes"}: the answer's "items".
    static Ptr fetchMainContractReferWithContractCodes(const QStringList &contractCodes,
                                                       Maker maker = &QXContractEngine::make);
    // GET "/fut/symbol/contract" {"symbolId", "securityType"}: the list of contracts.
    static Ptr fetchContractReferWithSymbolIDSecurityType(const QString &symbolID,
                                                          const QString &securityType,
                                                          Maker maker = &QXContractEngine::make);
    // GET "/fut/market_status/next" {"contractCode"}: the next market status.
    static Ptr fetchContractNextMarketStatusWithContractCode(const QString &contractCode,
                                                             Maker maker = &QXContractEngine::make);
    // POST "/fut/market_status/next/multi" {"contractCodes"}: the answer's "items".
    static Ptr fetchContractsNextMarketStatusWithContractCodes(const QStringList &contractCodes,
                                                               Maker maker = &QXContractEngine::make);
    // GET "/fut/exchange/contract/main/all": the answer as it stands.
    static Ptr fetchExchangesAllContract(Maker maker = &QXContractEngine::make);

    // On subscription the contract, its trading time and next market status at once; a
    // contract without "exchangeId" fails (URL error domain, -1, "Info" = missingExchangeText());
    // a main contract ("isMain") then asks for its reference before the package is sent. Any
    // failing request ends the signal with its failure; so does a code that is no usable text.
    static qx::Signal<std::shared_ptr<QXFUTPackage>>
    fetchPackingContractInfoWithContractCode(const QString &contractCode,
                                             Maker maker = &QXContractEngine::make);
};
