// The process-wide store of the basic information of crypto assets.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <mutex>

class QXCryptoBasicInfoManager {
public:
    static QXCryptoBasicInfoManager &shared();

    // The count of price decimals of the asset; 2 when nothing is loaded or the symbol is unknown.
    std::int64_t tickSizeFor(const QString &symbol) const;

    // Replaces the loaded price decimals, by symbol.
    void setTickSizes(QHash<QString, std::int64_t> tickSizes);

private:
    QXCryptoBasicInfoManager() = default;

    mutable std::mutex m_mutex;
    QHash<QString, std::int64_t> m_tickSizes;
};
