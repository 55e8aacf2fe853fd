// Mapping 10,000 order-like dictionaries into models and back through the JSON mapping module,
// each next to a hand-written field-by-field baseline of the same run (typed lookups with the
// same kind checks, no mapper). Prints each mapper figure as a ratio to its baseline; the goal
// is within 2x.
#include "core/utilities/JSONObject.h"
#include "platform/json.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench_mapping {

enum class Side : std::uint8_t { buy, sell };
enum class OrderType : std::uint8_t { limit, market, stop };

} // namespace bench_mapping

template <> struct JSONObject::RawRepresentable<bench_mapping::Side> {
    using RawValue = QString;
    static std::optional<bench_mapping::Side> fromRawValue(const QString &raw) {
        if (raw == u"BUY") return bench_mapping::Side::buy;
        if (raw == u"SELL") return bench_mapping::Side::sell;
        return std::nullopt;
    }
    static QString rawValue(bench_mapping::Side side) {
        return side == bench_mapping::Side::buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
    }
};

namespace bench_mapping {

const QString kOrderId = QStringLiteral("orderId");
const QString kSymbol = QStringLiteral("symbol");
const QString kMarket = QStringLiteral("market");
const QString kSecType = QStringLiteral("secType");
const QString kCurrency = QStringLiteral("currency");
const QString kAction = QStringLiteral("action");
const QString kOrderType = QStringLiteral("orderType");
const QString kQuantity = QStringLiteral("totalQuantity");
const QString kLimitPrice = QStringLiteral("limitPrice");
const QString kFilled = QStringLiteral("filledQuantity");
const QString kAvgPrice = QStringLiteral("avgFillPrice");
const QString kStatus = QStringLiteral("status");
const QString kTif = QStringLiteral("timeInForce");
const QString kOutsideRth = QStringLiteral("outsideRth");
const QString kOpenTime = QStringLiteral("openTime");
const QString kRemark = QStringLiteral("remark");
const QString kCommission = QStringLiteral("commission");

OrderType orderTypeFromCode(const QString &code, bool *ok) {
    *ok = true;
    if (code == u"LMT") return OrderType::limit;
    if (code == u"MKT") return OrderType::market;
    if (code == u"STP") return OrderType::stop;
    *ok = false;
    return OrderType::limit;
}

QString orderTypeCode(OrderType type) {
    switch (type) {
    case OrderType::limit:
        return QStringLiteral("LMT");
    case OrderType::market:
        return QStringLiteral("MKT");
    case OrderType::stop:
        return QStringLiteral("STP");
    }
    return {};
}

const JSONObject::BlockTransform<OrderType> &orderTypeCodes() {
    static const JSONObject::BlockTransform<OrderType> transform{
        [](const qx::Value &json, JSONObject::MapContext *) -> std::optional<OrderType> {
            if (json.metaType() != QMetaType::fromType<QString>()) return std::nullopt;
            bool ok = false;
            const OrderType type = orderTypeFromCode(json.toString(), &ok);
            if (!ok) return std::nullopt;
            return type;
        },
        [](const std::optional<OrderType> &type) -> qx::Value {
            return type ? qx::Value(orderTypeCode(*type)) : qx::Value();
        }};
    return transform;
}

struct Fields {
    qint64 orderId = 0;
    QString symbol, market, secType, currency;
    Side action = Side::buy;
    OrderType orderType = OrderType::limit;
    qx::Decimal totalQuantity, limitPrice, filledQuantity, avgFillPrice;
    QString status, timeInForce;
    bool outsideRth = false;
    qint64 openTime = 0;
    std::optional<QString> remark;
    std::optional<qx::Decimal> commission;
};

struct MappedOrder : JSONObject::Mappable, Fields {
    void mapFields(JSONObject::Mapper &m) override {
        using JSONObject::mapField;
        mapField(orderId, m[kOrderId]);
        mapField(symbol, m[kSymbol]);
        mapField(market, m[kMarket]);
        mapField(secType, m[kSecType]);
        mapField(currency, m[kCurrency]);
        mapField(action, m[kAction]);
        mapField(orderType, m[kOrderType], orderTypeCodes());
        mapField(totalQuantity, m[kQuantity]);
        mapField(limitPrice, m[kLimitPrice]);
        mapField(filledQuantity, m[kFilled]);
        mapField(avgFillPrice, m[kAvgPrice]);
        mapField(status, m[kStatus]);
        mapField(timeInForce, m[kTif]);
        mapField(outsideRth, m[kOutsideRth]);
        mapField(openTime, m[kOpenTime]);
        mapField(remark, m[kRemark]);
        mapField(commission, m[kCommission]);
    }
};

// ---- the hand-written baseline: typed lookups with the same kind checks -------------------------

struct HandOrder : Fields {};

const qx::Value *find(const QVariantMap &d, const QString &key) {
    const auto it = d.constFind(key);
    return it == d.constEnd() ? nullptr : &*it;
}

void readText(const QVariantMap &d, const QString &key, QString &out) {
    if (const qx::Value *v = find(d, key); v && v->metaType() == QMetaType::fromType<QString>())
        out = v->toString();
}

void readDecimal(const QVariantMap &d, const QString &key, qx::Decimal &out) {
    const qx::Value *v = find(d, key);
    if (!v) return;
    if (v->metaType() == QMetaType::fromType<qx::Decimal>())
        out = v->value<qx::Decimal>();
    else if (v->metaType() == QMetaType::fromType<qlonglong>())
        out = qx::Decimal(v->toLongLong());
}

std::shared_ptr<HandOrder> handFromJSON(const QVariantMap &d) {
    if (d.isEmpty()) return nullptr;
    auto o = std::make_shared<HandOrder>();
    if (const qx::Value *v = find(d, kOrderId); v && v->metaType() == QMetaType::fromType<qlonglong>())
        o->orderId = v->toLongLong();
    readText(d, kSymbol, o->symbol);
    readText(d, kMarket, o->market);
    readText(d, kSecType, o->secType);
    readText(d, kCurrency, o->currency);
    if (const qx::Value *v = find(d, kAction); v && v->metaType() == QMetaType::fromType<QString>()) {
        const QString code = v->toString();
        if (code == u"BUY")
            o->action = Side::buy;
        else if (code == u"SELL")
            o->action = Side::sell;
    }
    if (const qx::Value *v = find(d, kOrderType); v && v->metaType() == QMetaType::fromType<QString>()) {
        bool ok = false;
        const OrderType type = orderTypeFromCode(v->toString(), &ok);
        if (ok) o->orderType = type;
    }
    readDecimal(d, kQuantity, o->totalQuantity);
    readDecimal(d, kLimitPrice, o->limitPrice);
    readDecimal(d, kFilled, o->filledQuantity);
    readDecimal(d, kAvgPrice, o->avgFillPrice);
    readText(d, kStatus, o->status);
    readText(d, kTif, o->timeInForce);
    if (const qx::Value *v = find(d, kOutsideRth); v && v->metaType() == QMetaType::fromType<bool>())
        o->outsideRth = v->toBool();
    if (const qx::Value *v = find(d, kOpenTime); v && v->metaType() == QMetaType::fromType<qlonglong>())
        o->openTime = v->toLongLong();
    if (const qx::Value *v = find(d, kRemark); v && v->metaType() == QMetaType::fromType<QString>())
        o->remark = v->toString();
    if (const qx::Value *v = find(d, kCommission); v && v->metaType() == QMetaType::fromType<qx::Decimal>())
        o->commission = v->value<qx::Decimal>();
    return o;
}

QVariantMap handToJSON(const HandOrder &o) {
    QVariantMap d;
    d.insert(kOrderId, o.orderId);
    d.insert(kSymbol, o.symbol);
    d.insert(kMarket, o.market);
    d.insert(kSecType, o.secType);
    d.insert(kCurrency, o.currency);
    d.insert(kAction, o.action == Side::buy ? QStringLiteral("BUY") : QStringLiteral("SELL"));
    d.insert(kOrderType, orderTypeCode(o.orderType));
    d.insert(kQuantity, qx::decimalValue(o.totalQuantity));
    d.insert(kLimitPrice, qx::decimalValue(o.limitPrice));
    d.insert(kFilled, qx::decimalValue(o.filledQuantity));
    d.insert(kAvgPrice, qx::decimalValue(o.avgFillPrice));
    d.insert(kStatus, o.status);
    d.insert(kTif, o.timeInForce);
    d.insert(kOutsideRth, o.outsideRth);
    d.insert(kOpenTime, o.openTime);
    if (o.remark) d.insert(kRemark, *o.remark);
    if (o.commission) d.insert(kCommission, qx::decimalValue(*o.commission));
    return d;
}

// ---- data ------------------------------------------------------------------------------------

constexpr int kOrders = 10000;

const QList<QVariantMap> &orderDictionaries() {
    static const QList<QVariantMap> dictionaries = [] {
        QList<QVariantMap> out;
        out.reserve(kOrders);
        for (int i = 0; i < kOrders; ++i) {
            const QByteArray json =
                QStringLiteral(
                    R"({"orderId": %1, "symbol": "SYM%2", "market": "US", "secType": "STK",)"
                    R"( "currency": "USD", "action": "%3", "orderType": "%4", "totalQuantity": %5,)"
                    R"( "limitPrice": %6.25, "filledQuantity": %7, "avgFillPrice": %6.2475,)"
                    R"( "status": "Filled", "timeInForce": "DAY", "outsideRth": %8,)"
                    R"( "openTime": %9%10)")
                    .arg(100000 + i)
                    .arg(i % 500)
                    .arg(i % 2 ? QStringLiteral("BUY") : QStringLiteral("SELL"))
                    .arg(i % 3 ? QStringLiteral("LMT") : QStringLiteral("MKT"))
                    .arg(100 + i % 7)
                    .arg(50 + i % 90)
                    .arg(i % 100)
                    .arg(i % 5 ? QStringLiteral("false") : QStringLiteral("true"))
                    .arg(qint64(1700000000000) + i)
                    .arg(i % 4 ? QStringLiteral(R"(, "remark": "r", "commission": 1.05})")
                               : QStringLiteral("}"))
                    .toUtf8();
            out.append(qx::parseJson(json)->toMap());
        }
        return out;
    }();
    return dictionaries;
}

void BM_HandWrittenFromJSON(benchmark::State &state) {
    const QList<QVariantMap> &dictionaries = orderDictionaries();
    for (auto _ : state) {
        for (const QVariantMap &d : dictionaries)
            benchmark::DoNotOptimize(handFromJSON(d));
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_HandWrittenFromJSON)->Unit(benchmark::kMillisecond);

void BM_MapperFromJSON(benchmark::State &state) {
    const QList<QVariantMap> &dictionaries = orderDictionaries();
    for (auto _ : state) {
        for (const QVariantMap &d : dictionaries)
            benchmark::DoNotOptimize(JSONObject::modelFromJSON<MappedOrder>(d));
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_MapperFromJSON)->Unit(benchmark::kMillisecond);

template <class M> QList<std::shared_ptr<M>> builtOrders() {
    QList<std::shared_ptr<M>> orders;
    for (const QVariantMap &d : orderDictionaries()) {
        if constexpr (std::is_same_v<M, HandOrder>)
            orders.append(handFromJSON(d));
        else
            orders.append(JSONObject::modelFromJSON<M>(d));
    }
    return orders;
}

void BM_HandWrittenToJSON(benchmark::State &state) {
    const QList<std::shared_ptr<HandOrder>> orders = builtOrders<HandOrder>();
    for (auto _ : state) {
        for (const auto &order : orders)
            benchmark::DoNotOptimize(handToJSON(*order));
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_HandWrittenToJSON)->Unit(benchmark::kMillisecond);

void BM_MapperToJSON(benchmark::State &state) {
    const QList<std::shared_ptr<MappedOrder>> orders = builtOrders<MappedOrder>();
    for (auto _ : state) {
        for (const auto &order : orders)
            benchmark::DoNotOptimize(order->toJSON());
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_MapperToJSON)->Unit(benchmark::kMillisecond);

// Both directions in one pass, as a round trip through a response and back into a request.
void BM_HandWrittenRoundTrip(benchmark::State &state) {
    const QList<QVariantMap> &dictionaries = orderDictionaries();
    for (auto _ : state) {
        for (const QVariantMap &d : dictionaries)
            benchmark::DoNotOptimize(handToJSON(*handFromJSON(d)));
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_HandWrittenRoundTrip)->Unit(benchmark::kMillisecond);

void BM_MapperRoundTrip(benchmark::State &state) {
    const QList<QVariantMap> &dictionaries = orderDictionaries();
    for (auto _ : state) {
        for (const QVariantMap &d : dictionaries)
            benchmark::DoNotOptimize(JSONObject::modelFromJSON<MappedOrder>(d)->toJSON());
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_MapperRoundTrip)->Unit(benchmark::kMillisecond);

// Collects the time per iteration of every run for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace bench_mapping

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    bench_mapping::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *a, const char *b) {
        const auto x = reporter.times.find(a);
        const auto y = reporter.times.find(b);
        return x == reporter.times.end() || y == reporter.times.end() ? 0.0 : x->second / y->second;
    };
    std::printf("\nMapper time / hand-written time on %d orders (target <= 2):\n", int(bench_mapping::kOrders));
    std::printf("  from JSON   %6.2f\n", ratio("BM_MapperFromJSON", "BM_HandWrittenFromJSON"));
    std::printf("  to JSON     %6.2f\n", ratio("BM_MapperToJSON", "BM_HandWrittenToJSON"));
    std::printf("  round trip  %6.2f\n", ratio("BM_MapperRoundTrip", "BM_HandWrittenRoundTrip"));
    benchmark::Shutdown();
    return 0;
}
