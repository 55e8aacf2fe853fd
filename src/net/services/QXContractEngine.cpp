#include "net/services/QXContractEngine.h"

#include "core/models/QXFUTExchanges.h"
#include "core/security/QXSecurityRecords.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/JSONObjectMappable.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/http/QXTransport.h"
#include "net/services/QXServiceEngineKit.h"

namespace {

using ContractPtr = QXContractEngine::Ptr;
using ContractMaker = QXContractEngine::Maker;

ContractPtr contractEndpoint(ContractMaker maker, QXRequestHTTPMethod method, const char *path,
                             bool metrics = false) {
    ContractPtr engine = qx_services::endpoint<QXContractEngine>(maker, method, QString::fromLatin1(path));
    if (metrics) engine->appendMetrics(true);
    return engine;
}

void contractListAnswer(const ContractPtr &engine) {
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
}

void contractMapAnswer(const ContractPtr &engine) {
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
}

void contractItemsAnswer(const ContractPtr &engine) {
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::listOrNull(qx_services::at(answer, {"items"}));
    });
}

// GET path {key: value} answered by one dictionary.
ContractPtr contractByText(ContractMaker maker, const char *selector, const char *path, const char *key,
                           const QString &value) {
    if (!qx_services::usable(value)) return qx_services::invalid<QXContractEngine>(maker, selector);
    ContractPtr engine = contractEndpoint(maker, QXRequestHTTPMethodGET, path);
    engine->appendParams({{QString::fromLatin1(key), value}});
    contractMapAnswer(engine);
    return engine;
}

// POST path {"contractCodes": codes} answered by the "items" list.
ContractPtr contractByCodes(ContractMaker maker, const char *selector, const char *path,
                            const QStringList &codes) {
    if (codes.isEmpty()) return qx_services::invalid<QXContractEngine>(maker, selector);
    ContractPtr engine = contractEndpoint(maker, QXRequestHTTPMethodPOST, path);
    engine->appendParams({{QStringLiteral("contractCodes"), QVariant(codes)}});
    contractItemsAnswer(engine);
    return engine;
}

} // namespace

QString QXContractEngine::baseURLString() const {
    return QXAPIManager::shared().contractBase();
}

std::optional<QXHTTPHeaderMap> QXContractEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXContractEngine::defaultInspectorProxy() const {
    return &QXFuturesEngineInspectorProxy::shared();
}

QXContractEngine::Ptr QXContractEngine::fetchAllExchanges(Maker maker) {
    Ptr engine = contractEndpoint(maker, QXRequestHTTPMethodGET, "/fut/exchange/all");
    contractListAnswer(engine);
    return engine;
}

QXContractEngine::Ptr QXContractEngine::fetchExchangeInfoWithExchangeID(const QString &exchangeID,
                                                                        Maker maker) {
    return contractByText(maker, "fetchExchangeInfoWithExchangeID:", "/fut/exchange/id", "exchangeId",
                          exchangeID);
}

QXContractEngine::Ptr QXContractEngine::fetchCategorySimpleHots(Maker maker) {
    Ptr engine = contractEndpoint(maker, QXRequestHTTPMethodGET, "/fut/category/hot/simple");
    contractListAnswer(engine);
    return engine;
}

QXContractEngine::Ptr QXContractEngine::fetchCategoryIntactHots(Maker maker) {
    Ptr engine = contractEndpoint(maker, QXRequestHTTPMethodGET, "/fut/category/hot/detail", true);
    contractListAnswer(engine);
    return engine;
}

QXContractEngine::Ptr QXContractEngine::fetchCategoryIntactSubListWithCategoryID(const QString &categoryID,
                                                                                 Maker maker) {
    if (!qx_services::usable(categoryID))
        return qx_services::invalid<QXContractEngine>(maker, "fetchCategoryIntactSubListWithCategoryID:");
    Ptr engine = contractEndpoint(maker, QXRequestHTTPMethodGET, "/fut/contract/category/detail");
    engine->appendParams({{QStringLiteral("categoryId"), categoryID}});
    contractListAnswer(engine);
    return engine;
}

QXContractEngine::Ptr QXContractEngine::fetchContractInfoWithContractCode(const QString &contractCode,
                                                                          Maker maker) {
    return contractByText(maker, "fetchContractInfoWithContractCode:", "/fut/contract/code", "contractCode",
                          contractCode);
}

QXContractEngine::Ptr QXContractEngine::fetchContractsInfoWithContractCodes(const QStringList &contractCodes,
                                                                            Maker maker) {
    if (contractCodes.isEmpty())
        return qx_services::invalid<QXContractEngine>(maker, "fetchContractsInfoWithContractCodes:");
    Ptr engine = contractEndpoint(maker, QXRequestHTTPMethodPOST, "/fut/contract/codes");
    engine->appendParams({{QStringLiteral("contractCodes"), QVariant(contractCodes)}});
    contractListAnswer(engine);
    return engine;
}

QXContractEngine::Ptr QXContractEngine::fetchContractTradingTimeWithContractCode(const QString &contractCode,
                                                                                 Maker maker) {
    return contractByText(maker, "fetchContractTradingTimeWithContractCode:", "/fut/contract/tradingtime",
                          "contractCode", contractCode);
}

QXContractEngine::Ptr
QXContractEngine::fetchContractTradingTimesWithContractCodes(const QStringList &contractCodes, Maker maker) {
    return contractByCodes(maker,
                           "fetchContractTradingTimesWithContractCodes:", "/fut/contract/tradingtime/multi",
                           contractCodes);
}

QXContractEngine::Ptr QXContractEngine::fetchContractMarginWithContractCode(const QString &contractCode,
                                                                            Maker maker) {
    return contractByText(maker, "fetchContractMarginWithContractCode:", "/fut/contract/margin",
                          "contractCode", contractCode);
}

QXContractEngine::Ptr QXContractEngine::fetchMainContractReferWithContractCode(const QString &contractCode,
                                                                               Maker maker) {
    return contractByText(maker, "fetchMainContractReferWithContractCode:", "/fut/contract/refer",
                          "contractCode", contractCode);
}

QXContractEngine::Ptr
QXContractEngine::fetchMainContractReferWithContractCodes(const QStringList &contractCodes, Maker maker) {
    return contractByCodes(maker, "fetchMainContractReferWithContractCodes:", "/fut/contract/refer/multi",
                           contractCodes);
}

QXContractEngine::Ptr
QXContractEngine::fetchContractReferWithSymbolIDSecurityType(const QString &symbolID,
                                                             const QString &securityType, Maker maker) {
    if (!qx_services::usable(symbolID) || !qx_services::usable(securityType))
        return qx_services::invalid<QXContractEngine>(maker, "fetchContractReferWithSymbolID:securityType:");
    Ptr engine = contractEndpoint(maker, QXRequestHTTPMethodGET, "/fut/symbol/contract");
    engine->appendParams(
        {{QStringLiteral("symbolId"), symbolID}, {QStringLiteral("securityType"), securityType}});
    contractListAnswer(engine);
    return engine;
}

QXContractEngine::Ptr
QXContractEngine::fetchContractNextMarketStatusWithContractCode(const QString &contractCode, Maker maker) {
    return contractByText(maker, "fetchContractNextMarketStatusWithContractCode:", "/fut/market_status/next",
                          "contractCode", contractCode);
}

QXContractEngine::Ptr
QXContractEngine::fetchContractsNextMarketStatusWithContractCodes(const QStringList &contractCodes,
                                                                  Maker maker) {
    return contractByCodes(maker, "fetchContractsNextMarketStatusWithContractCodes:",
                           "/fut/market_status/next/multi", contractCodes);
}

QXContractEngine::Ptr QXContractEngine::fetchExchangesAllContract(Maker maker) {
    return contractEndpoint(maker, QXRequestHTTPMethodGET, "/fut/exchange/contract/main/all");
}

qx::Signal<std::shared_ptr<QXFUTPackage>>
QXContractEngine::fetchPackingContractInfoWithContractCode(const QString &contractCode, Maker maker) {
    using PackagePtr = std::shared_ptr<QXFUTPackage>;
    return qx::Signal<PackagePtr>::create([contractCode, maker](const qx::Observer<PackagePtr> &observer) {
        struct State {
            int answered = 0;
            bool failed = false;
            qx::Value answers[3]; // contract, trading time, market status
        };
        auto state = std::make_shared<State>();
        const auto fail = [observer, state](const qx::Error &error) {
            if (state->failed) return;
            state->failed = true;
            observer.sendError(error);
        };
        const auto finish = [observer, state, contractCode, maker, fail]() {
            if (state->failed || observer.isDisposed()) return;
            auto package = std::make_shared<QXFUTPackage>();
            const qx::ValueMap contract = state->answers[0].toMap();
            package->setContractModel(JSONObject::modelFromJSON<QXFuturesContractModel>(contract));
            package->setContractTradingTime(
                JSONObject::modelFromJSON<QXFuturesContractTradingTimeModel>(state->answers[1].toMap()));
            package->setMarketStatusModel(
                JSONObject::modelFromJSON<QXFuturesContractMarketStatusModel>(state->answers[2].toMap()));
            const QString exchangeId =
                package->contractModel() ? package->contractModel()->exchangeId() : QString();
            if (exchangeId.isEmpty()) {
                fail(qx::Error{QXURLErrorDomain, -1, missingExchangeText(),
                               qx::ValueMap{{QStringLiteral("Info"), missingExchangeText()}}});
                return;
            }
            package->setExchangeModel(QXFUTExchanges::shared()->exchangeWith(exchangeId));
            if (!package->contractModel()->isMain()) {
                observer.sendNext(package);
                observer.sendCompleted();
                return;
            }
            fetchMainContractReferWithContractCode(contractCode, maker)
                ->execute(
                    [observer, package, fail](const qx::Value &refer, const std::optional<qx::Error> &error) {
                        if (error) return fail(*error);
                        if (qx_services::isMap(refer)) {
                            const auto reference =
                                JSONObject::modelFromJSON<QXFuturesReferContract>(refer.toMap());
                            if (reference) {
                                package->setReferContract(reference->contract);
                                package->setReferContractCode(reference->contract
                                                                  ? reference->contract->contractCode()
                                                                  : reference->contractCode);
                                package->setReferStart(reference->start);
                                package->setReferEnd(reference->end);
                            }
                        }
                        observer.sendNext(package);
                        observer.sendCompleted();
                    });
        };
        const auto collect = [state, fail, finish](int slot) {
            return
                [state, fail, finish, slot](const qx::Value &answer, const std::optional<qx::Error> &error) {
                    if (error) return fail(*error);
                    state->answers[slot] = answer;
                    if (++state->answered == 3) finish();
                };
        };
        fetchContractInfoWithContractCode(contractCode, maker)->execute(collect(0));
        fetchContractTradingTimeWithContractCode(contractCode, maker)->execute(collect(1));
        fetchContractNextMarketStatusWithContractCode(contractCode, maker)->execute(collect(2));
    });
}
