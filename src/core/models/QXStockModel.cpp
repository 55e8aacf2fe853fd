#include "core/models/QXStockModel.h"

#include "core/models/QXMLegStockModel.h"
#include "core/models/QXQuotesUtil.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXDateExtension.h"
#include "core/utilities/QXDictionaryExtension.h"
#include "core/utilities/QXXTools.h"
#include "platform/log.h"

#include <cmath>

QXHook<std::optional<QXMarketPanelState>(QXMarketType)> &QXMarketPanelStateHook() {
    static QXHook<std::optional<QXMarketPanelState>(QXMarketType)> hook(
        [](QXMarketType) -> std::optional<QXMarketPanelState> { return std::nullopt; });
    return hook;
}

namespace qx_stock_model_detail {

using JSONObject::Mapper;

bool isOption(QXSecType type) {
    return type == QXSecTypeOPT || type == QXSecTypeFOPT;
}

bool isPresent(const QString &text) {
    return !text.isEmpty();
}

// Maps a field through its setter, so the setter's normalisations run on reading. Exports and
// field recording see the member itself.
template <class T, class Set> void mapThrough(T &member, Mapper &mapper, Set &&set) {
    if (mapper.fieldRecorder() || mapper.direction() == Mapper::Direction::toJSON) {
        JSONObject::mapField(member, mapper);
        return;
    }
    std::optional<T> value;
    JSONObject::mapField(value, mapper);
    if (value) set(*value);
}

// An expiry arrives as a date text, a number or a timestamp: numbers become their decimal text.
const JSONObject::BlockTransform<QString> &expiryTransform() {
    static const JSONObject::BlockTransform<QString> transform{
        [](const qx::Value &json, JSONObject::MapContext *) -> std::optional<QString> {
            if (json.metaType() == QMetaType::fromType<QString>()) return json.toString();
            if (const std::optional<qx::Number> number = qx::Number::fromValue(json);
                number && number->kind() != qx::Number::Kind::Bool)
                return number->toDecimal().toString();
            if (!qx::isNullValue(json))
                qx::log::error("期权/涡轮/牛熊 expiry字段类型错误: %1", json.toString());
            return std::nullopt;
        },
        [](const std::optional<QString> &text) -> qx::Value {
            return text && !text->isNull() ? qx::Value(*text) : qx::Value();
        }};
    return transform;
}

void insertPresent(QVariantMap &map, const QString &key, const QString &value) {
    if (!value.isNull()) map.insert(key, value);
}

} // namespace qx_stock_model_detail

// --- Construction ---

QXStockModel::QXStockModel(QString market, QString symbol, QString secType) {
    setSymbol(symbol);
    setMarket(market);
    setSecType(secType);
}

QXStockModel::QXStockModel(const QXStockModel &stock, std::nullptr_t) {
    mergeFrom(stock);
}

QXStockModel::~QXStockModel() = default;

std::shared_ptr<QXStockModel> QXStockModel::stockWithSTKSymbol(const QString &symbol, const QString &market) {
    auto stock = std::make_shared<QXStockModel>();
    stock->setSymbol(symbol);
    stock->setMarket(market);
    stock->setSecType(QStringLiteral("STK"));
    return stock;
}

std::shared_ptr<QXStockModel> QXStockModel::futStockWithSymbol(const QString &symbol) {
    auto stock = std::make_shared<QXStockModel>();
    stock->setSymbol(symbol);
    stock->setMarket(QStringLiteral("FUT"));
    stock->setSecType(QStringLiteral("FUT"));
    return stock;
}

std::shared_ptr<QXStockModel> QXStockModel::stockWithKeyValues(const QVariantMap &keyValues) {
    for (const char *key : {"market", "secType", "symbol"}) {
        if (keyValues.value(QString::fromLatin1(key)).metaType() != QMetaType::fromType<QString>()) {
            qx::log::error("QXStockModel调用 %1 失败，请检查参数", QStringLiteral("stockWithKeyValues"));
            return nullptr;
        }
    }
    return JSONObject::modelFromJSON<QXStockModel>(keyValues);
}

namespace qx_stock_model_detail {
std::shared_ptr<QXStockModel> defaultStock(const char *market, const char *secType, const char *symbol) {
    auto stock = std::make_shared<QXStockModel>();
    stock->setMarket(QString::fromLatin1(market));
    stock->setSecType(QString::fromLatin1(secType));
    stock->setSymbol(QString::fromLatin1(symbol));
    return stock;
}
} // namespace qx_stock_model_detail

std::shared_ptr<QXStockModel> QXStockModel::defaultUSMarketStock() {
    return qx_stock_model_detail::defaultStock("US", "STK", "AAPL");
}
std::shared_ptr<QXStockModel> QXStockModel::defaultHKMarketStock() {
    return qx_stock_model_detail::defaultStock("HK", "STK", "00001");
}
std::shared_ptr<QXStockModel> QXStockModel::defaultAMarketStock() {
    return qx_stock_model_detail::defaultStock("CN", "STK", "000001");
}
std::shared_ptr<QXStockModel> QXStockModel::defaultUKMarketStock() {
    return qx_stock_model_detail::defaultStock("UK", "STK", "LQQ3.UK");
}
std::shared_ptr<QXStockModel> QXStockModel::defaultSIMarketStock() {
    return qx_stock_model_detail::defaultStock("SI", "STK", "ES3.SI");
}
std::shared_ptr<QXStockModel> QXStockModel::defaultFUTMarketStock() {
    return qx_stock_model_detail::defaultStock("FUT", "FUT", "ESmain");
}
std::shared_ptr<QXStockModel> QXStockModel::defaultQuarnStock() {
    return qx_stock_model_detail::defaultStock("US", "STK", "QRNX");
}

// --- Setters ---

void QXStockModel::setSymbol(const QString &symbol) {
    m_symbol = symbol;
    applyBondYieldCorrection();
}

void QXStockModel::setMarket(const QString &market) {
    if (market == u"SH" || market == u"SZ" || market == u"CN")
        m_market = QXCodePredicates::isSHMarketStock(m_symbol) ? QStringLiteral("SH") : QStringLiteral("SZ");
    else if (market.compare(u"SI", Qt::CaseInsensitive) == 0 ||
             market.compare(u"SG", Qt::CaseInsensitive) == 0)
        m_market = QStringLiteral("SI");
    else
        m_market = market;
    m_qxMarket = QXQuotesUtil::typeOfMarket(market);
}

void QXStockModel::setSecType(const QString &secType) {
    m_secType = secType;
    m_qxSecType = QXQuotesUtil::secTypeOfName(secType);
    applyBondYieldCorrection();
}

void QXStockModel::applyBondYieldCorrection() {
    // A short yield symbol such as "US10Y.BOND" is a bond yield whatever type it was given.
    if (!m_symbol.endsWith(u".BOND") || m_qxSecType == QXSecTypeBONDYIELD) return;
    if (m_symbol.left(m_symbol.lastIndexOf(QLatin1Char('.'))).size() > 5) return;
    m_secType = QStringLiteral("BOND_YIELD");
    m_qxSecType = QXSecTypeBONDYIELD;
}

// --- Mapping ---

void QXStockModel::mapFields(JSONObject::Mapper &mapper) {
    using JSONObject::mapField;
    QXBaseModel::mapFields(mapper);
    // The symbol first: the market's normalisation reads it.
    qx_stock_model_detail::mapThrough(m_symbol, mapper[QStringLiteral("symbol")],
                                      [this](const QString &v) { setSymbol(v); });
    qx_stock_model_detail::mapThrough(m_market, mapper[QStringLiteral("market")],
                                      [this](const QString &v) { setMarket(v); });
    qx_stock_model_detail::mapThrough(m_secType, mapper[QStringLiteral("secType")],
                                      [this](const QString &v) { setSecType(v); });
    qx_stock_model_detail::mapThrough(m_right, mapper[QStringLiteral("right")],
                                      [this](const QString &v) { setRight(v); });
    mapField(m_strike, mapper[QStringLiteral("strike")]);
    mapField(m_expiry, mapper[QStringLiteral("expiry")], qx_stock_model_detail::expiryTransform());
    mapField(m_expiryInterval, mapper[QStringLiteral("expiryInterval")]);
    mapField(m_localSymbol, mapper[QStringLiteral("localSymbol")]);
    mapField(m_originSymbol, mapper[QStringLiteral("originSymbol")]);
    mapField(m_secGroupType, mapper[QStringLiteral("secGroupType")]);
    mapField(m_secSubType, mapper[QStringLiteral("secSubType")]);
    mapField(m_optionMultiplier, mapper[QStringLiteral("optionMultiplier")]);
    mapField(m_maxScale, mapper[QStringLiteral("maxScale")]);
    mapField(m_isIndexStock, mapper[QStringLiteral("isIndexStock")]);
    mapField(m_isStatic, mapper[QStringLiteral("isStatic")]);
    mapField(m_cachedSymbol, mapper[QStringLiteral("cachedSymbol")]);
    mapField(m_stockSymbol, mapper[stockSymbolKey()]);
    qx_stock_model_detail::mapThrough(m_legs, mapper[QStringLiteral("legs")],
                                      [this](const QList<QXMLegStockModelPtr> &v) { setLegs(v); });
}

void QXStockModel::didMapFields(JSONObject::Mapper &mapper) {
    compile();
    compileExpiry();
    updateExtraInfos();
    if (m_qxSecType == QXSecTypeMLEG) completeMLEG(mapper.dictionary());
    QXBaseModel::didMapFields(mapper);
}

void QXStockModel::mergeFrom(const QXStockModel &other) {
    setRight(other.m_right);
    setSymbol(other.m_symbol);
    setMarket(other.m_market);
    setExpiry(other.m_expiry);
    setStrike(other.m_strike);
    setSecType(other.m_secType);
    m_isIndexStock = other.m_isIndexStock;
    m_cachedSymbol = other.m_cachedSymbol;
    m_expiryInterval = other.m_expiryInterval;
    m_originSymbol = other.m_originSymbol;
    m_localSymbol = other.m_localSymbol;
    m_stockSymbol = other.m_stockSymbol;
    m_secSubType = other.m_secSubType;
    m_optionMultiplier = other.m_optionMultiplier;
    if (!other.m_legs.isEmpty()) {
        QList<QXMLegStockModelPtr> legs;
        legs.reserve(other.m_legs.size());
        for (const QXMLegStockModelPtr &leg : other.m_legs)
            if (leg) legs.append(std::static_pointer_cast<QXMLegStockModel>(leg->baseStock()));
        setLegs(legs);
    }
    if (other.m_secType == u"MLEG") {
        const QString unique = other.uniqueSymbol();
        if (!unique.isEmpty()) {
            m_uniqueSymbol = unique;
            if (!m_symbol.contains(QLatin1Char('|')))
                m_symbol = symbolFromLegs(m_legs, stockSymbol(), m_optionMultiplier);
        }
    }
}

std::shared_ptr<QXStockModel> QXStockModel::baseStock() const {
    auto stock = std::make_shared<QXStockModel>(*this, nullptr);
    stock->m_isStatic = true;
    return stock;
}

std::shared_ptr<QXStockModel> QXStockModel::makeDetachedCopy() const {
    return std::make_shared<QXStockModel>(*this, nullptr);
}

void QXStockModel::manualCompile() {
    compile();
    compileExpiry();
    updateExtraInfos();
}

void QXStockModel::compile() {
    QString text;
    if (qx_stock_model_detail::isOption(m_qxSecType)) {
        if (qx_stock_model_detail::isPresent(m_originSymbol))
            text = m_originSymbol;
        else if (qx_stock_model_detail::isPresent(m_symbol))
            text = m_symbol;
        else
            return;
    } else if (m_secType == u"WAR" || m_secType == u"IOPT") {
        text = m_originSymbol;
    } else {
        return;
    }
    compileSymbol(text);
}

void QXStockModel::compileSymbol(const QString &text) {
    if (text.isEmpty() || m_secType.isEmpty() || text.size() <= 15) return;
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4) return;
    setSymbol(parts[0]);
    setStrike(parts[2]);
    setRight(parts[3]);
    setExpiry(parts[1]);
}

void QXStockModel::compileExpiry() {
    if (m_expiry.isEmpty() || m_secType.isEmpty()) return;
    QString text = m_expiry;
    if (text.size() == 6) text += QStringLiteral("01");
    if (text.size() == 8) {
        m_expiryInterval = QXDateExtension::optionIntervalOfMarket(m_market, text);
        m_expiry = text;
        return;
    }
    const std::optional<qx::Decimal> value = qx::Decimal::parse(QStringView(text).trimmed());
    if (!value || value->isNaN()) return;
    m_expiryInterval = value->toDouble() * (text.size() <= 10 ? 1000.0 : 1.0);
    m_expiry = QXDateExtension::optionExpiryOfMarketInterval(m_market, m_expiryInterval);
}

void QXStockModel::updateExtraInfos() {
    m_uniqueSymbol.reset();
    m_isIndexStock = QXQuotesUtil::isIndexSymbol(uniqueSymbol());
}

// --- Identity and queries ---

QString QXStockModel::uniqueSymbol() const {
    if (m_secType.isNull()) return m_symbol;
    if (m_uniqueSymbol) return *m_uniqueSymbol;
    QString unique;
    if (qx_stock_model_detail::isOption(m_qxSecType))
        unique = qx_stock_model_detail::isPresent(m_originSymbol)
                     ? m_originSymbol
                     : QXQuotesUtil::combineOptionSymbol(m_symbol, m_strike, m_expiry, m_right);
    else if (m_secType == u"WAR" || m_secType == u"IOPT")
        unique = m_localSymbol;
    else if (m_secType == u"MLEG")
        unique = symbolFromLegs(m_legs, stockSymbol(), m_optionMultiplier);
    if (unique.isEmpty()) unique = m_symbol;
    m_uniqueSymbol = unique;
    return unique;
}

QString QXStockModel::optionSymbol() const {
    if (!qx_stock_model_detail::isOption(m_qxSecType)) return {};
    if (!m_optionSymbol)
        m_optionSymbol = qx_stock_model_detail::isPresent(m_originSymbol)
                             ? m_originSymbol
                             : QXQuotesUtil::combineOptionSymbol(
                                   m_symbol, m_strike, QString::number(qint64(m_expiryInterval)), m_right);
    return *m_optionSymbol;
}

QString QXStockModel::optCombinedSymbol() const {
    if (!m_optCombinedSymbol) {
        QString expiry = m_expiry;
        if (m_qxMarket == QXMarketTypeHK && expiry.size() == 8) expiry = expiry.right(6);
        m_optCombinedSymbol = QStringLiteral("%1 %2").arg(expiry, m_strike);
    }
    return *m_optCombinedSymbol;
}

QString QXStockModel::optCombinedName() const {
    if (!m_optCombinedName) m_optCombinedName = QStringLiteral("%1 %2").arg(m_symbol, m_right);
    return *m_optCombinedName;
}

QString QXStockModel::displaySymbol() const {
    if ((m_secType == u"IOPT" || m_secType == u"WAR") && qx_stock_model_detail::isPresent(m_localSymbol)) {
        const QString removed = QXQuotesUtil::removeSymbolExtension(m_localSymbol, m_market);
        return removed.isEmpty() ? m_localSymbol : removed;
    }
    if (qx_stock_model_detail::isOption(m_qxSecType)) return optCombinedSymbol();
    if (m_qxSecType == QXSecTypeFUND || m_qxSecType == QXSecTypeBOND) {
        const qsizetype dot = m_symbol.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? uniqueSymbol() : m_symbol.left(dot);
    }
    const QString removed = QXQuotesUtil::removeSymbolExtension(m_symbol, m_market, m_secType);
    return removed.isEmpty() ? uniqueSymbol() : removed;
}

QString QXStockModel::strikeTrimedZero() const {
    if (m_strike.endsWith(u".0")) return m_strike.chopped(2);
    return m_strike;
}

bool QXStockModel::isLegal() const {
    if (!qx_stock_model_detail::isPresent(m_symbol) || !qx_stock_model_detail::isPresent(m_secType) ||
        !qx_stock_model_detail::isPresent(m_market))
        return false;
    if (qx_stock_model_detail::isOption(m_qxSecType))
        return qx_stock_model_detail::isPresent(m_strike) && qx_stock_model_detail::isPresent(m_right) &&
               qx_stock_model_detail::isPresent(m_expiry);
    return true;
}

bool QXStockModel::inBidding() const {
    if (isIndexStock()) return false;
    if (QXMarketTypeIsAShare(m_qxMarket)) {
        const auto state = QXMarketPanelStateHook()(QXMarketTypeCN);
        return state && state->inBidding;
    }
    if (m_qxMarket == QXMarketTypeUK) {
        const auto state = QXMarketPanelStateHook()(QXMarketTypeUK);
        return state && (state->tradingStatus == 1 || state->tradingStatus == 3);
    }
    if (m_qxMarket == QXMarketTypeHK) {
        const auto state = QXMarketPanelStateHook()(QXMarketTypeHK);
        if (!state || !state->inBidding) return false;
        return m_secType == u"STK" || state->tradingStatus == 1;
    }
    return false;
}

std::optional<QVariantMap> QXStockModel::quoteOpenParams() const {
    if (m_symbol.isNull()) return std::nullopt;
    if (!m_quoteOpenParams) {
        QVariantMap params;
        qx_stock_model_detail::insertPresent(params, QStringLiteral("market"),
                                             m_qxSecType == QXSecTypeFUT ? QStringLiteral("FUT") : m_market);
        qx_stock_model_detail::insertPresent(params, QStringLiteral("secType"), m_secType);
        if (qx_stock_model_detail::isOption(m_qxSecType)) {
            qx_stock_model_detail::insertPresent(params, QStringLiteral("symbol"), m_symbol);
            qx_stock_model_detail::insertPresent(params, QStringLiteral("right"), m_right.toUpper());
            qx_stock_model_detail::insertPresent(params, QStringLiteral("expiry"), m_expiry);
            qx_stock_model_detail::insertPresent(params, QStringLiteral("strike"), m_strike);
        } else {
            qx_stock_model_detail::insertPresent(params, QStringLiteral("symbol"), uniqueSymbol());
            if (m_secType == u"MLEG" && m_optionMultiplier)
                params.insert(QStringLiteral("optionMultiplier"), m_optionMultiplier->toValue());
        }
        m_quoteOpenParams = params;
    }
    return m_quoteOpenParams;
}

std::optional<QVariantMap> QXStockModel::optionBriefRequestParam() const {
    if (!qx_stock_model_detail::isOption(m_qxSecType) || m_symbol.isNull()) return std::nullopt;
    if (!m_optionBriefRequestParam) {
        QVariantMap params;
        qx_stock_model_detail::insertPresent(params, QStringLiteral("symbol"), m_symbol);
        if (!m_right.isNull()) params.insert(QStringLiteral("right"), m_right.toLower());
        params.insert(QStringLiteral("expiry"), qint64(m_expiryInterval));
        qx_stock_model_detail::insertPresent(params, QStringLiteral("strike"), m_strike);
        if (params.size() < 4)
            qx::log::error("获取期权基本参数错误，缺少参数 %1",
                           QXDictionaryExtension::descriptionText(params));
        m_optionBriefRequestParam = params;
    }
    return m_optionBriefRequestParam;
}

bool QXStockModel::isStockSameTo(const QXStockModel *other) const {
    if (!other) return false;
    if (qx_stock_model_detail::isOption(m_qxSecType)) {
        for (const QXStockModel *m : {this, other})
            if (!qx_stock_model_detail::isPresent(m->m_symbol) ||
                !qx_stock_model_detail::isPresent(m->m_expiry) ||
                !qx_stock_model_detail::isPresent(m->m_strike) ||
                !qx_stock_model_detail::isPresent(m->m_right))
                return false;
        if (m_symbol != other->m_symbol || m_expiry != other->m_expiry || m_right != other->m_right)
            return false;
        const auto a = qx::Decimal::parse(QStringView(m_strike).trimmed());
        const auto b = qx::Decimal::parse(QStringView(other->m_strike).trimmed());
        return a && b && *a == *b;
    }
    return uniqueSymbol() == other->uniqueSymbol();
}

bool QXStockModel::isStockSameTo(const QXStockModel *other, bool isTradable) const {
    if (other && isTradable && m_secType == u"MLEG" && other->m_secType == u"MLEG") {
        if (uniqueSymbol() == other->uniqueSymbol()) return true;
        const auto reversed = reversedMLEGStock();
        return reversed && reversed->uniqueSymbol() == other->uniqueSymbol();
    }
    return isStockSameTo(other);
}

bool QXStockModel::isMatch(const QString &text) const {
    const auto contains = [&text](const QString &s) {
        return !s.isNull() && s.contains(text, Qt::CaseInsensitive);
    };
    if (contains(m_symbol) || contains(uniqueSymbol())) return true;
    if (qx_stock_model_detail::isOption(m_qxSecType))
        return contains(optCombinedName()) || contains(optCombinedSymbol());
    return false;
}

bool QXStockModel::isContainsIn(quint64 segment) const {
    switch (segment) {
    case QXAccountSegmentAll:
        return true;
    case QXAccountSegmentFUT:
        return m_qxSecType == QXSecTypeFUT || m_qxSecType == QXSecTypeFOPT;
    case QXAccountSegmentDIGI:
        return m_qxSecType == QXSecTypeCC;
    case QXAccountSegmentFUND:
        return m_qxSecType == QXSecTypeFUND;
    default:
        if (m_qxSecType == QXSecTypeFUT || m_qxSecType == QXSecTypeCC || m_qxSecType == QXSecTypeFUND)
            return false;
        return !(segment == QXAccountSegmentSEC && m_qxSecType == QXSecTypeFOPT);
    }
}

QXExpiryState QXStockModel::isOutOfExpiry() const {
    return isOutOfExpiry(QXServerTimestampHook()());
}

QXExpiryState QXStockModel::isOutOfExpiry(double nowMs) const {
    const double limit = nowMs - 172800000.0;
    const auto expired = [limit](const QXStockModel &m) {
        return qx_stock_model_detail::isOption(m.m_qxSecType) && m.m_expiryInterval > 1000 &&
               m.m_expiryInterval < limit;
    };
    if (m_qxSecType == QXSecTypeMLEG) {
        qsizetype n = 0;
        for (const QXMLegStockModelPtr &leg : m_legs)
            if (leg && expired(*leg)) ++n;
        const qsizetype c = m_legs.size();
        if (n == c) return QXExpiryStateExpired;
        return n > 0 ? QXExpiryStatePartlyExpired : QXExpiryStateNotExpired;
    }
    if (qx_stock_model_detail::isOption(m_qxSecType))
        return expired(*this) ? QXExpiryStateExpired : QXExpiryStateNotExpired;
    return QXExpiryStateNone;
}
