// A small family of models for the mapping tests: every field shape with the plain source, models
// nested by value, by reference and in collections, raw values, transforms, nested keys, and a
// subclass that extends its base's routine.
#pragma once

#include "core/utilities/JSONObject.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace qx_mapping_test {

using JSONObject::mapField;
using JSONObject::Mapper;

enum class Side : std::uint8_t { buy, sell };
enum class Kind : int { limit = 1, market = 2 };

} // namespace qx_mapping_test

template <> struct JSONObject::RawRepresentable<qx_mapping_test::Side> {
    using RawValue = QString;
    static std::optional<qx_mapping_test::Side> fromRawValue(const QString &raw) {
        if (raw == u"BUY") return qx_mapping_test::Side::buy;
        if (raw == u"SELL") return qx_mapping_test::Side::sell;
        return std::nullopt;
    }
    static QString rawValue(qx_mapping_test::Side side) {
        return side == qx_mapping_test::Side::buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
    }
};

template <> struct JSONObject::RawRepresentable<qx_mapping_test::Kind> {
    using RawValue = int;
    static std::optional<qx_mapping_test::Kind> fromRawValue(int raw) {
        if (raw == 1 || raw == 2) return static_cast<qx_mapping_test::Kind>(raw);
        return std::nullopt;
    }
    static int rawValue(qx_mapping_test::Kind kind) { return static_cast<int>(kind); }
};

namespace qx_mapping_test {

// Codes of order kinds as texts ("LMT", "MKT").
inline JSONObject::BlockTransform<Kind> kindCodes() {
    return {[](const qx::Value &json, JSONObject::MapContext *) -> std::optional<Kind> {
                const QString code = json.toString();
                if (code == u"LMT") return Kind::limit;
                if (code == u"MKT") return Kind::market;
                return std::nullopt;
            },
            [](const std::optional<Kind> &kind) -> qx::Value {
                if (!kind) return {};
                return *kind == Kind::limit ? QStringLiteral("LMT") : QStringLiteral("MKT");
            }};
}

// Carries an account segment to nested models, as trade history responses do.
struct SegmentContext : JSONObject::MapContext {
    QString segment;
};

struct Leg : JSONObject::Mappable {
    QString symbol;
    qint64 ratio = 0;
    QString segment; // from the context, not from JSON

    void mapFields(Mapper &mapper) override {
        mapField(symbol, mapper[QStringLiteral("symbol")]);
        mapField(ratio, mapper[QStringLiteral("ratio")]);
        if (auto *context = dynamic_cast<SegmentContext *>(mapper.context())) segment = context->segment;
    }
};

// The ten shapes with the plain source.
struct Shapes : JSONObject::Mappable {
    qint64 id = 0;
    std::optional<QString> remark;
    QList<qint64> fills;
    std::optional<QList<QString>> tags;
    QList<QList<double>> matrix;
    std::optional<QList<QList<int>>> grid;
    QMap<QString, qx::Decimal> fees;
    std::optional<QMap<QString, bool>> flags;
    QMap<QString, QList<qint64>> buckets;
    std::optional<QMap<QString, QList<QString>>> aliases;

    void mapFields(Mapper &mapper) override {
        mapField(id, mapper[QStringLiteral("id")]);
        mapField(remark, mapper[QStringLiteral("remark")]);
        mapField(fills, mapper[QStringLiteral("fills")]);
        mapField(tags, mapper[QStringLiteral("tags")]);
        mapField(matrix, mapper[QStringLiteral("matrix")]);
        mapField(grid, mapper[QStringLiteral("grid")]);
        mapField(fees, mapper[QStringLiteral("fees")]);
        mapField(flags, mapper[QStringLiteral("flags")]);
        mapField(buckets, mapper[QStringLiteral("buckets")]);
        mapField(aliases, mapper[QStringLiteral("aliases")]);
    }
};

// An order: models, raw values, transforms and nested keys.
struct Order : JSONObject::Mappable {
    QString symbol;
    qx::Decimal quantity;
    bool outsideRth = false;
    Side side = Side::buy;
    Kind kind = Kind::limit;
    std::optional<Kind> fallbackKind;
    QDateTime created;
    qx::Decimal price;            // "quote.price"
    std::optional<QString> venue; // "quote.venue", written flat as "venue"
    QString account;              // read from "acct", written as "account"
    std::shared_ptr<Leg> mainLeg; // optional model
    Leg fixedLeg;                 // model by value
    QList<std::shared_ptr<Leg>> legs;
    QMap<QString, std::shared_ptr<Leg>> legsByName;
    QList<Side> sides; // raw values in an array

    void mapFields(Mapper &mapper) override {
        mapField(symbol, mapper[QStringLiteral("symbol")]);
        mapField(quantity, mapper[QStringLiteral("quantity")]);
        mapField(outsideRth, mapper[QStringLiteral("outsideRth")]);
        mapField(side, mapper[QStringLiteral("action")]);
        mapField(kind, mapper[QStringLiteral("orderType")], kindCodes());
        mapField(fallbackKind, mapper[QStringLiteral("fallbackType")]);
        mapField(created, mapper[QStringLiteral("createTime")],
                 JSONObject::DateTransform{JSONObject::DateTransform::Unit::milliseconds});
        mapField(price, mapper.subscript(QStringLiteral("quote.price"), true, QStringLiteral(".")));
        mapField(venue, mapper.subscript(QStringLiteral("quote.venue"), true, QStringLiteral("."),
                                         QStringLiteral("venue")));
        mapField(account, mapper.subscript(QStringLiteral("acct"), QStringLiteral("account")));
        mapField(mainLeg, mapper[QStringLiteral("mainLeg")]);
        mapField(fixedLeg, mapper[QStringLiteral("fixedLeg")]);
        mapField(legs, mapper[QStringLiteral("legs")]);
        mapField(legsByName, mapper[QStringLiteral("legsByName")]);
        mapField(sides, mapper[QStringLiteral("sides")]);
    }
};

// Extends its base's routine and computes a derived field after mapping.
struct FilledOrder : Order {
    qx::Decimal filled;
    qx::Decimal remaining; // derived, written but never read
    int hookRuns = 0;

    void mapFields(Mapper &mapper) override {
        Order::mapFields(mapper);
        mapField(filled, mapper[QStringLiteral("filled")]);
        JSONObject::mapReadOnlyField(remaining, mapper[QStringLiteral("remaining")]);
    }

    void didMapFields(Mapper &mapper) override {
        remaining = quantity - filled;
        ++hookRuns;
        Order::didMapFields(mapper);
    }
};

// Refuses dictionaries without an "id", as a failable factory.
struct Checked : JSONObject::Mappable {
    qint64 id = 0;

    static std::shared_ptr<Checked> makeInstance(const Mapper &mapper) {
        if (!mapper.dictionary().contains(QStringLiteral("id"))) return nullptr;
        return std::make_shared<Checked>();
    }
    void mapFields(Mapper &mapper) override { mapField(id, mapper[QStringLiteral("id")]); }
};

// A routine that writes nothing.
struct Silent : JSONObject::Mappable {
    void mapFields(Mapper &) override {}
};

// A model that can refer to itself, for the depth limit.
struct Node : JSONObject::Mappable {
    QString name;
    std::shared_ptr<Node> next;

    void mapFields(Mapper &mapper) override {
        mapField(name, mapper[QStringLiteral("name")]);
        mapField(next, mapper[QStringLiteral("next")]);
    }
};

} // namespace qx_mapping_test
