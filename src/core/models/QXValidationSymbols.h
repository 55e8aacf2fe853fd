// Checks securities typed in or imported by the user against the quote service's symbol pool in
// one request, and answers which of them the service knows, with the service's own symbol for
// each. One validator per check: it sends at once and waits at most 5 seconds (on the main
// queue, timed on the current qx::Clock).
//
// The owner hears exactly once per check: the answer, a failure or the time-out, whichever
// comes first. A failed request is reported with its error (never as a plain empty answer), and
// an answer that arrives after the time-out is dropped.
#pragma once

#include "core/models/QXStockModel.h"
#include "core/utilities/QXHook.h"
#include "platform/dispatch.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The quote service's validation request: POST "/api/global/symbol/validation" with
// {"items": items}. The completion gets the answer's "data" → "items" value (null when it is no
// list) or the failure, on the main thread. The network layer installs it; until then every
// request fails at once.
using QXSymbolValidationCompletion = std::function<void(const qx::Value &items, const std::optional<qx::Error> &error)>;
QXHook<void(const qx::ValueList &items, QXSymbolValidationCompletion completion)> &QXSymbolValidationRequestHook();

class QXValidationSymbols : public std::enable_shared_from_this<QXValidationSymbols> {
public:
    // One security the service knows; texts are empty where the answer lacks them.
    struct Model {
        QString symbol;
        QString market; // "FUT" when the answer's market is empty and the type is futures
        QString secType;
        QString quarnSymbol;

        // symbol, market and secType joined by "_".
        QString key() const;
        // A new stock model for the entry; nothing for an option whose symbol is not exactly
        // "underlying expiry strike right", or when the entry has no quote-open parameters.
        std::shared_ptr<QXStockModel> stockModel() const;
    };
    using Result = QHash<QString, Model>;
    // (result by key, timed out, failure). A failure comes with an empty result and timed-out
    // false; the time-out with an empty result and no failure.
    using Finished = std::function<void(const Result &result, bool timedOut, const std::optional<qx::Error> &error)>;

    static constexpr qint64 kTimeoutMs = 5000;

    // Sends the check at once (nothing for no items: `finished` is then called before this
    // returns, with an empty result). Main thread.
    static std::shared_ptr<QXValidationSymbols> make(const std::optional<QList<QVariantMap>> &items, Finished finished);
    ~QXValidationSymbols();
    QXValidationSymbols(const QXValidationSymbols &) = delete;
    QXValidationSymbols &operator=(const QXValidationSymbols &) = delete;

    // The answered list read into models: later entries replace earlier ones of the same key;
    // anything but a list of dictionaries reads as nothing.
    static std::optional<Result> resultOfItems(const qx::Value &items);

private:
    struct State;
    QXValidationSymbols() = default;
    void start(const std::optional<QList<QVariantMap>> &items);

    std::shared_ptr<State> m_state;
    qx::CancelToken m_timeout;
};
