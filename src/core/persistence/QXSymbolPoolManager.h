// The two symbol pools the quote service maintains, kept in memory: the symbols that have
// related ETFs, and the underlying stocks whose options also trade in the extended hours.
// Loaded at start-up (the start-up loader subscribes loadAll()) and again every hour.
//
// The request reaches the quote service through symbolPoolRequestHook(), installed with the
// service engines: GET "/api/common/symbol_pool" (with related ETFs and option hours), whose
// value is the answer's "data" map. An answer replaces the ETF pool by its
// "relatedEtfSymbols" (none: the empty pool) and adds its "optionGthUlSymbols" to the
// option-hour pool, which keeps every earlier member, those added by
// updateOptionHourStockSymbol() too. A failed load or an answer of another form keeps both.
#pragma once

#include "core/persistence/QXPreloadBaseTask.h"
#include "core/utilities/QXHook.h"

#include <QSet>
#include <QString>

class QXSymbolPoolManager final : public QXPreloadBaseTask {
public:
    static constexpr double kPollingInterval = 3600;

    static std::shared_ptr<QXSymbolPoolManager> shared();
    // A manager of its own (tests).
    static std::shared_ptr<QXSymbolPoolManager> create();

    static QXHook<qx::Signal<qx::Value>()> &symbolPoolRequestHook();

    bool isPollingEnabled() const override { return true; }
    double pollingInterval() const override { return kPollingInterval; }

    // Membership of the option-hour pool; a null symbol is no member.
    bool isOptionHourStockSymbol(const QString &symbol) const;
    // Adds to the option-hour pool; a null symbol changes nothing.
    void updateOptionHourStockSymbol(const QString &symbol);
    QSet<QString> relatedEtfSymbols() const;
    QSet<QString> optionHourStockSymbols() const;

protected:
    qx::Signal<qx::Value> createRequest() override;
    void handleResponse(const qx::Value &response) override;

private:
    QXSymbolPoolManager() = default;

    mutable std::mutex m_poolMutex;
    QSet<QString> m_relatedEtfSymbols;
    QSet<QString> m_optionHourStockSymbols;
};
