#include "core/security/QXKeyPathChain.h"

#include "core/models/QXBaseStock.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXQuoteRecords.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityRecords.h"
#include "core/security/QXSecurityRxAdaptor.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXPortfolioPositionModel.h"

#include <QHash>

#include <mutex>
#include <vector>

namespace {

// Field values as a chain reads them: missing numbers and null texts are nothing.
QXKeyPathValue kpValueOf(const QXOptionalDecimal &v) {
    return v ? QXKeyPathValue{qx::decimalValue(*v), {}} : QXKeyPathValue{};
}
QXKeyPathValue kpValueOf(const QString &v) {
    return v.isNull() ? QXKeyPathValue{} : QXKeyPathValue{qx::Value(v), {}};
}
QXKeyPathValue kpValueOf(qint64 v) {
    return {qx::Value(v), {}};
}
QXKeyPathValue kpValueOf(quint64 v) {
    return {qx::Value(v), {}};
}
QXKeyPathValue kpValueOf(double v) {
    return {qx::Value(v), {}};
}
QXKeyPathValue kpValueOf(bool v) {
    return {qx::Value(v), {}};
}
template <class U> QXKeyPathValue kpValueOf(const std::shared_ptr<U> &v) {
    return {{}, QXKeyPathObject::of(v)};
}
// Lists, dictionaries and other values are not followed by chains.
template <class U> QXKeyPathValue kpValueOf(const U &) {
    return {};
}

struct KeyPathRegistry {
    std::mutex mutex;
    QHash<QString, std::vector<QXKeyPathReader>> readers;
    std::vector<QXKeyPathEventSource> eventSources;

    void add(const QString &key, QXKeyPathReader reader) {
        readers[key].insert(readers[key].begin(), std::move(reader));
    }
    KeyPathRegistry();
};

template <class Class, class Getter> void kpAddObjectKey(KeyPathRegistry &r, const char *key, Getter getter) {
    r.add(QString::fromLatin1(key), [getter](const QXKeyPathObject &o) -> std::optional<QXKeyPathValue> {
        if (const auto c = o.as<Class>()) return getter(c);
        return std::nullopt;
    });
}

#define QX_KEY_PATH_FIELD_READER(Type, name, setter)                                                         \
    kpAddObjectKey<Class>(r, #name, [](const std::shared_ptr<Class> &c) { return kpValueOf(c->name()); });

template <class Class> void kpAddBaseStockFields(KeyPathRegistry &r) {
    QX_BASE_STOCK_FIELDS(QX_KEY_PATH_FIELD_READER)
}
template <class Class> void kpAddHourTradingFields(KeyPathRegistry &r) {
    QX_HOUR_TRADING_FIELDS(QX_KEY_PATH_FIELD_READER)
}
template <class Class> void kpAddGreyDetailFields(KeyPathRegistry &r) {
    QX_GREY_DETAIL_FIELDS(QX_KEY_PATH_FIELD_READER)
}
template <class Class> void kpAddPriceItemFields(KeyPathRegistry &r) {
    QX_PRICE_ITEM_FIELDS(QX_KEY_PATH_FIELD_READER)
}
template <class Class> void kpAddHKStockFields(KeyPathRegistry &r) {
    QX_HK_STOCK_FIELDS(QX_KEY_PATH_FIELD_READER)
}
template <class Class> void kpAddUSOptionFields(KeyPathRegistry &r) {
    QX_US_OPTION_FIELDS(QX_KEY_PATH_FIELD_READER)
}
template <class Class>
void kpAddMLegOptionFields(KeyPathRegistry &r){QX_MLEG_OPTION_FIELDS(QX_KEY_PATH_FIELD_READER)}

#undef QX_KEY_PATH_FIELD_READER

KeyPathRegistry::KeyPathRegistry() {
    KeyPathRegistry &r = *this;
    kpAddBaseStockFields<QXBaseStock>(r);
    kpAddHourTradingFields<QXHourTradingModel>(r);
    kpAddGreyDetailFields<QXHKGreyMarketDetailModel>(r);
    kpAddPriceItemFields<QXMarketFullPriceItemModel>(r);
    kpAddHKStockFields<QXHKStockModel>(r);
    kpAddUSOptionFields<QXUSOptionModel>(r);
    kpAddMLegOptionFields<QXMLegOptionModel>(r);

    // The price item keeps its prices at quote precision only: the short names read those.
    const auto priceItemAlias = [&r](const char *key,
                                     QXOptionalDecimal (*get)(const QXMarketFullPriceItemModel &)) {
        r.add(QString::fromLatin1(key), [get](const QXKeyPathObject &o) -> std::optional<QXKeyPathValue> {
            if (const auto item = o.as<QXMarketFullPriceItemModel>()) return kpValueOf(get(*item));
            return std::nullopt;
        });
    };
    priceItemAlias("lastPrice", [](const QXMarketFullPriceItemModel &i) { return i.quotesLastPrice(); });
    priceItemAlias("preClose", [](const QXMarketFullPriceItemModel &i) { return i.quotesPreClose(); });
    priceItemAlias("ask", [](const QXMarketFullPriceItemModel &i) { return i.quotesAsk(); });
    priceItemAlias("bid", [](const QXMarketFullPriceItemModel &i) { return i.quotesBid(); });
    priceItemAlias("high", [](const QXMarketFullPriceItemModel &i) { return i.quotesHigh(); });
    priceItemAlias("low", [](const QXMarketFullPriceItemModel &i) { return i.quotesLow(); });

    kpAddObjectKey<QXUSStockModel>(r, "hourTrading",
                                   [](const auto &m) { return kpValueOf(m->hourTrading()); });
    kpAddObjectKey<QXUSStockModel>(r, "overnightTrading",
                                   [](const auto &m) { return kpValueOf(m->overnightTrading()); });
    kpAddObjectKey<QXUSOptionModel>(r, "hourTrading",
                                    [](const auto &m) { return kpValueOf(m->hourTrading()); });

    kpAddObjectKey<QXFUTPackage>(r, "contractModel",
                                 [](const auto &p) { return kpValueOf(p->contractModel()); });
    kpAddObjectKey<QXFUTPackage>(r, "contractTradingTime",
                                 [](const auto &p) { return kpValueOf(p->contractTradingTime()); });
    kpAddObjectKey<QXFUTPackage>(r, "referContractCode",
                                 [](const auto &p) { return kpValueOf(p->referContractCode()); });
    kpAddObjectKey<QXFuturesContractModel>(r, "name", [](const auto &c) { return kpValueOf(c->name()); });

    kpAddObjectKey<QXSecurity>(r, "stockModel", [](const auto &s) { return kpValueOf(s->stockModel()); });
    kpAddObjectKey<QXSecurity>(r, "priceItem", [](const auto &s) { return kpValueOf(s->priceItem()); });
    // The package lives inside its record: the reference shares the record's ownership.
    kpAddObjectKey<QXSecurity>(r, "future", [](const std::shared_ptr<QXSecurity> &s) {
        return kpValueOf(std::shared_ptr<QXFUTPackage>(s, &s->future()));
    });
    kpAddObjectKey<QXSecurity>(r, "hkStockModel", [](const auto &s) { return kpValueOf(s->hkStockModel()); });
    kpAddObjectKey<QXSecurity>(r, "usStockModel", [](const auto &s) { return kpValueOf(s->usStockModel()); });
    kpAddObjectKey<QXSecurity>(r, "optionModel", [](const auto &s) { return kpValueOf(s->optionModel()); });
    kpAddObjectKey<QXSecurity>(r, "stock", [](const auto &s) { return kpValueOf(s->stock()); });
    kpAddObjectKey<QXSecurity>(r, "fundamentalModel",
                               [](const auto &s) { return kpValueOf(s->fundamentalModel()); });
    kpAddObjectKey<QXSecurity>(r, "name", [](const auto &s) { return kpValueOf(s->name()); });
    kpAddObjectKey<QXSecurity>(r, "nameCN", [](const auto &s) { return kpValueOf(s->nameCN()); });
    kpAddObjectKey<QXSecurity>(r, "symbol", [](const auto &s) { return kpValueOf(s->symbol()); });
    kpAddObjectKey<QXSecurity>(r, "market", [](const auto &s) { return kpValueOf(s->market()); });
    kpAddObjectKey<QXSecurity>(r, "secType", [](const auto &s) { return kpValueOf(s->secType()); });
    kpAddObjectKey<QXSecurity>(r, "delay", [](const auto &s) { return kpValueOf(s->delay()); });

    // A record is heard through its reactive adaptor (its keys and its monitors' calls) and ends
    // with it.
    eventSources.push_back([](const QXKeyPathObject &o) -> std::optional<QXKeyPathEvents> {
        const auto security = o.as<QXSecurity>();
        if (!security) return std::nullopt;
        const QXSecurityRxAdaptor &rx = security->rx();
        return QXKeyPathEvents{rx.changes(), rx.deallocated()};
    });
    // A position tells the observers of its key paths.
    eventSources.push_back([](const QXKeyPathObject &o) -> std::optional<QXKeyPathEvents> {
        const auto position = o.as<QXPortfolioPositionModel>();
        if (!position) return std::nullopt;
        const std::weak_ptr<QXPortfolioPositionModel> weak = position;
        QXKeyPathEvents events;
        events.changes = qx::Signal<qx::Unit>([weak](const qx::Observer<qx::Unit> &down) {
            const auto held = weak.lock();
            if (!held) {
                down.sendCompleted();
                return qx::Disposable();
            }
            auto subscription = std::make_shared<QXChangeSubscription>(
                held->observe(QString(), [down](const QString &) { down.sendNext(qx::Unit{}); }));
            return qx::Disposable::action([subscription] { subscription->cancel(); });
        });
        return events;
    });
}

KeyPathRegistry &kpRegistry() {
    static KeyPathRegistry registry;
    return registry;
}

} // namespace

void QXKeyPathRegisterReader(const QString &key, QXKeyPathReader reader) {
    if (!reader) return;
    KeyPathRegistry &r = kpRegistry();
    std::lock_guard lock(r.mutex);
    r.add(key, std::move(reader));
}

QXKeyPathValue QXKeyPathRead(const QXKeyPathObject &object, const QString &key) {
    if (!object) return {};
    KeyPathRegistry &r = kpRegistry();
    std::vector<QXKeyPathReader> readers;
    {
        std::lock_guard lock(r.mutex);
        const auto it = r.readers.constFind(key);
        if (it != r.readers.cend()) readers = *it;
    }
    for (const QXKeyPathReader &reader : readers)
        if (std::optional<QXKeyPathValue> value = reader(object)) return std::move(*value);
    // Other keys of a model: its mapped fields.
    if (const auto &model = object.model()) return {model->valueForKey(key), {}};
    return {};
}

void QXKeyPathRegisterEventSource(QXKeyPathEventSource source) {
    if (!source) return;
    KeyPathRegistry &r = kpRegistry();
    std::lock_guard lock(r.mutex);
    r.eventSources.insert(r.eventSources.begin(), std::move(source));
}

std::optional<QXKeyPathEvents> QXKeyPathEventsOf(const QXKeyPathObject &object) {
    if (!object) return std::nullopt;
    KeyPathRegistry &r = kpRegistry();
    std::vector<QXKeyPathEventSource> sources;
    {
        std::lock_guard lock(r.mutex);
        sources = r.eventSources;
    }
    for (const QXKeyPathEventSource &source : sources)
        if (std::optional<QXKeyPathEvents> events = source(object)) return events;
    return std::nullopt;
}

QXKeyPathEvents qx_key_path_detail::eventsFor(const QXKeyPathObject &object, const QXKeyPathEvents &holder) {
    if (std::optional<QXKeyPathEvents> own = QXKeyPathEventsOf(object)) return std::move(*own);
    return holder;
}

QXKeyPathElement<qx::Decimal>::Type QXKeyPathElement<qx::Decimal>::from(const QXKeyPathValue &v) {
    const qx::Value &value = v.value;
    if (qx::isNullValue(value)) return std::nullopt;
    if (qx::isDecimalValue(value)) return value.value<qx::Decimal>();
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
        return qx::Decimal(value.toLongLong());
    case QMetaType::ULongLong:
        return qx::Decimal(value.toULongLong());
    case QMetaType::Int:
        return qx::Decimal(value.toInt());
    case QMetaType::Double: {
        const qx::Decimal d = qx::Decimal::fromDouble(value.toDouble());
        if (d.isNaN()) return std::nullopt;
        return d;
    }
    default:
        return std::nullopt;
    }
}

QXKeyPathElement<QString>::Type QXKeyPathElement<QString>::from(const QXKeyPathValue &v) {
    if (v.value.metaType() != QMetaType::fromType<QString>()) return std::nullopt;
    return v.value.toString();
}

QXKeyPathElement<bool>::Type QXKeyPathElement<bool>::from(const QXKeyPathValue &v) {
    if (v.value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
    return v.value.toBool();
}
