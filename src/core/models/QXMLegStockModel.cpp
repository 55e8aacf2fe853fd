#include "core/models/QXMLegStockModel.h"

#include "core/models/QXQuotesUtil.h"
#include "core/utilities/QXCodePredicates.h"

QXMLegStockModel::~QXMLegStockModel() = default;

void QXMLegStockModel::setTrade(qint64 trade) {
    m_trade = trade;
    m_action = QXOrderActionString(static_cast<QXTradeAction>(trade));
}

void QXMLegStockModel::setAction(const QString &action) {
    m_action = action;
    setTrade(QXOrderActionFromString(action));
}

void QXMLegStockModel::mapFields(JSONObject::Mapper &mapper) {
    using JSONObject::mapField;
    QXStockModel::mapFields(mapper);
    if (mapper.direction() == JSONObject::Mapper::Direction::fromJSON && !mapper.fieldRecorder()) {
        std::optional<qint64> trade;
        mapField(trade, mapper[QStringLiteral("trade")]);
        if (trade) setTrade(*trade);
        std::optional<QString> action;
        mapField(action, mapper[QStringLiteral("action")]);
        if (action) setAction(*action);
    } else {
        mapField(m_trade, mapper[QStringLiteral("trade")]);
        mapField(m_action, mapper[QStringLiteral("action")]);
    }
    mapField(m_count, mapper[QStringLiteral("count")]);
    mapField(m_ratio, mapper[QStringLiteral("ratio")]);
    mapField(m_legSymbol, mapper[QStringLiteral("legSymbol")]);
}

std::shared_ptr<QXStockModel> QXMLegStockModel::baseStock() const {
    auto leg = std::make_shared<QXMLegStockModel>(*this, nullptr);
    leg->m_ratio = m_ratio;
    leg->setTrade(m_trade);
    leg->m_count = m_count;
    leg->setIsStatic(true);
    return leg;
}

QString QXMLegStockModel::legSymbol() const {
    if (!m_legSymbol.isNull()) return m_legSymbol;
    const QString side = m_trade == 0 ? QStringLiteral("B") : QStringLiteral("S");
    const QString ratio = m_ratio ? m_ratio->toString() : QString();
    if (QXCodePredicates::isOPTSecType(secType()))
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(symbol(), expiry(), strike(), right().toUpper(), side, ratio);
    if (QXCodePredicates::isSTKSecType(secType()))
        return QStringLiteral("%1 %2 %3").arg(symbol(), side, ratio);
    return {};
}

bool QXMLegStockModel::isSymbolContainsMarket() const {
    if (market().isNull()) return false;
    const QStringList parts = symbol().split(QLatin1Char('.'));
    return parts.size() == 2 && parts[1].compare(market(), Qt::CaseInsensitive) == 0;
}

QString QXMLegStockModel::formatLegSymbol() const {
    if (m_formatLegSymbol) return *m_formatLegSymbol;
    if (!isSymbolContainsMarket()) return uniqueSymbol();
    QString bare = symbol();
    bare.remove(QLatin1Char('.') + market(), Qt::CaseInsensitive);
    m_formatLegSymbol = QXQuotesUtil::combineOptionSymbol(bare, strike(), expiry(), right());
    return *m_formatLegSymbol;
}

QVariantMap QXMLegStockModel::tradeParams() const {
    QVariantMap params;
    const auto put = [&params](const char *key, const QString &value) {
        if (!value.isNull()) params.insert(QString::fromLatin1(key), value);
    };
    put("secType", secType());
    put("market", market());
    put("symbol", symbol());
    put("action", QXOrderActionString(static_cast<QXTradeAction>(m_trade)));
    if (m_ratio) params.insert(QStringLiteral("ratio"), qx::decimalValue(*m_ratio));
    const QXSecType type = QXQuotesUtil::secTypeOfName(secType());
    if (type == QXSecTypeOPT || type == QXSecTypeIOPT || type == QXSecTypeWAR) {
        for (const auto &[key, value] :
             {std::pair{"expiry", expiry()}, {"strike", strike()}, {"right", right()}})
            if (!value.trimmed().isEmpty()) params.insert(QString::fromLatin1(key), value);
    }
    return params;
}

std::optional<QVariantMap> QXMLegStockModel::multiTradeParams() const {
    if (m_trade != QXTradeActionBuy && m_trade != QXTradeActionSell) return std::nullopt;
    QVariantMap params;
    const auto put = [&params](const char *key, const QString &value) {
        if (!value.isNull()) params.insert(QString::fromLatin1(key), value);
    };
    put("symbol", symbol());
    put("expiry", expiry());
    put("strike", strike());
    put("right", right());
    put("action", QXOrderActionString(static_cast<QXTradeAction>(m_trade)));
    put("secType", secType());
    if (m_ratio) params.insert(QStringLiteral("ratio"), qx::decimalValue(*m_ratio));
    return params;
}

std::optional<QVariantMap> QXMLegStockModel::tradeParamsWith(qint64 index) const {
    const std::optional<QVariantMap> plain = multiTradeParams();
    if (!plain) return std::nullopt;
    const QString prefix = QStringLiteral("contracts[%1].").arg(index);
    QVariantMap params;
    for (auto it = plain->constBegin(); it != plain->constEnd(); ++it)
        params.insert(prefix + it.key(), it.value());
    return params;
}
