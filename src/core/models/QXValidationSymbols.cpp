#include "core/models/QXValidationSymbols.h"

#include "platform/log.h"

#include <QStringList>

QXHook<void(const qx::ValueList &, QXSymbolValidationCompletion)> &QXSymbolValidationRequestHook() {
    static QXHook<void(const qx::ValueList &, QXSymbolValidationCompletion)> hook(
        [](const qx::ValueList &, const QXSymbolValidationCompletion &completion) {
            if (completion)
                completion({}, qx::Error{QStringLiteral("QXValidationSymbols"), -1,
                                         QStringLiteral("no quote service is installed"), {}});
        });
    return hook;
}

// Shared by the validator and its pending answer: the owner's completion and whether it has
// been called.
struct QXValidationSymbols::State {
    Finished finished;
    bool delivered = false;

    void deliver(const Result &result, bool timedOut, const std::optional<qx::Error> &error) {
        if (delivered) return;
        delivered = true;
        // The owner may drop the validator (and so this state's last owner but the caller) in it.
        const Finished finishedNow = finished;
        if (finishedNow) finishedNow(result, timedOut, error);
    }
};

namespace {

QString validationText(const QVariantMap &map, const char *key) {
    const QVariant value = map.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

QString QXValidationSymbols::Model::key() const {
    return symbol + QLatin1Char('_') + market + QLatin1Char('_') + secType;
}

std::shared_ptr<QXStockModel> QXValidationSymbols::Model::stockModel() const {
    QXStockModel stock(market, symbol, secType);
    if (secType.compare(QLatin1String("OPT"), Qt::CaseInsensitive) == 0 ||
        secType.compare(QLatin1String("FOPT"), Qt::CaseInsensitive) == 0) {
        const QStringList parts = symbol.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 4) return nullptr;
        stock.setSymbol(parts.at(0));
        stock.setExpiry(parts.at(1));
        stock.setStrike(parts.at(2));
        stock.setRight(parts.at(3));
    }
    const std::optional<QVariantMap> params = stock.quoteOpenParams();
    if (!params) return nullptr;
    return QXStockModel::stockWithKeyValues(*params);
}

std::shared_ptr<QXValidationSymbols> QXValidationSymbols::make(const std::optional<QList<QVariantMap>> &items,
                                                               Finished finished) {
    std::shared_ptr<QXValidationSymbols> validator(new QXValidationSymbols());
    validator->m_state = std::make_shared<State>();
    validator->m_state->finished = std::move(finished);
    validator->start(items);
    return validator;
}

QXValidationSymbols::~QXValidationSymbols() {
    m_timeout.cancel();
}

std::optional<QXValidationSymbols::Result> QXValidationSymbols::resultOfItems(const qx::Value &items) {
    if (items.typeId() != QMetaType::QVariantList) return std::nullopt;
    Result result;
    for (const QVariant &entry : items.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap) return std::nullopt;
        const QVariantMap map = entry.toMap();
        Model model;
        model.symbol = validationText(map, "symbol");
        model.secType = validationText(map, "secType");
        model.market = validationText(map, "market");
        model.quarnSymbol = validationText(map, "quarnSymbol");
        if (model.market.isEmpty() && model.secType.compare(QLatin1String("FUT"), Qt::CaseInsensitive) == 0)
            model.market = QStringLiteral("FUT");
        result.insert(model.key(), model);
    }
    return result;
}

void QXValidationSymbols::start(const std::optional<QList<QVariantMap>> &items) {
    if (!items) {
        m_state->deliver({}, false, std::nullopt);
        return;
    }
    qx::ValueList list;
    for (const QVariantMap &item : *items)
        list.append(item);

    const std::weak_ptr<QXValidationSymbols> weakSelf = weak_from_this();
    const std::shared_ptr<State> state = m_state;
    // Scheduled first, so an answer that comes at once cancels it.
    m_timeout = qx::dispatch::runOnMainAfter(kTimeoutMs, [weakSelf, state] {
        if (weakSelf.expired()) return;
        state->deliver({}, true, std::nullopt);
    });
    const qx::CancelToken timeout = m_timeout;
    QXSymbolValidationRequestHook()(list, [weakSelf, state, timeout](const qx::Value &answer,
                                                                       const std::optional<qx::Error> &error) {
        qx::dispatch::runOnMain([weakSelf, state, timeout, answer, error] {
            timeout.cancel();
            if (state->delivered) return; // the time-out was first
            if (weakSelf.expired()) {
                // The owner let the check go before anything came: it still hears once.
                state->deliver({}, false, error);
                return;
            }
            if (error) {
                qx::log::error("symbol validation failed: %1", error->message);
                state->deliver({}, false, error);
                return;
            }
            const std::optional<Result> result = resultOfItems(answer);
            if (!result) {
                state->deliver({}, false,
                               qx::Error{QStringLiteral("QXValidationSymbols"), -2,
                                         QStringLiteral("the answer holds no list of entries"), answer});
                return;
            }
            state->deliver(*result, false, std::nullopt);
        });
    });
}
