#include "core/persistence/QXSymbolPoolManager.h"

#include "platform/log.h"

namespace {

// The texts of a list of texts; nothing for anything else (an entry of another kind too).
std::optional<QSet<QString>> symbolPoolTexts(const qx::Value &value) {
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    QSet<QString> texts;
    for (const qx::Value &entry : value.toList()) {
        if (entry.typeId() != QMetaType::QString) return std::nullopt;
        texts.insert(entry.toString());
    }
    return texts;
}

} // namespace

std::shared_ptr<QXSymbolPoolManager> QXSymbolPoolManager::shared() {
    static const std::shared_ptr<QXSymbolPoolManager> manager = create();
    return manager;
}

std::shared_ptr<QXSymbolPoolManager> QXSymbolPoolManager::create() {
    return std::shared_ptr<QXSymbolPoolManager>(new QXSymbolPoolManager());
}

QXHook<qx::Signal<qx::Value>()> &QXSymbolPoolManager::symbolPoolRequestHook() {
    static QXHook<qx::Signal<qx::Value>()> hook([] {
        return qx::Signal<qx::Value>::fail(qx::Error{QStringLiteral("com.iquarn.customErrorDomain"),
                                                     -999,
                                                     QStringLiteral("the quote service is not available"),
                                                     {}});
    });
    return hook;
}

qx::Signal<qx::Value> QXSymbolPoolManager::createRequest() {
    return symbolPoolRequestHook()();
}

void QXSymbolPoolManager::handleResponse(const qx::Value &response) {
    if (response.typeId() != QMetaType::QVariantMap) {
        qx::log::error("Invalid response format for symbol pool");
        return;
    }
    const qx::ValueMap data = response.toMap();
    const QSet<QString> etfs =
        symbolPoolTexts(data.value(QStringLiteral("relatedEtfSymbols"))).value_or(QSet<QString>());
    const QSet<QString> optionHours =
        symbolPoolTexts(data.value(QStringLiteral("optionGthUlSymbols"))).value_or(QSet<QString>());
    std::lock_guard lock(m_poolMutex);
    m_relatedEtfSymbols = etfs;
    m_optionHourStockSymbols.unite(optionHours);
}

bool QXSymbolPoolManager::isOptionHourStockSymbol(const QString &symbol) const {
    if (symbol.isNull()) return false;
    std::lock_guard lock(m_poolMutex);
    return m_optionHourStockSymbols.contains(symbol);
}

void QXSymbolPoolManager::updateOptionHourStockSymbol(const QString &symbol) {
    if (symbol.isNull()) return;
    std::lock_guard lock(m_poolMutex);
    m_optionHourStockSymbols.insert(symbol);
}

QSet<QString> QXSymbolPoolManager::relatedEtfSymbols() const {
    std::lock_guard lock(m_poolMutex);
    return m_relatedEtfSymbols;
}

QSet<QString> QXSymbolPoolManager::optionHourStockSymbols() const {
    std::lock_guard lock(m_poolMutex);
    return m_optionHourStockSymbols;
}
