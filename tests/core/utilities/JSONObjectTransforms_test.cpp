#include "QXMappingTestModels.h"

#include "core/utilities/QXCalendar.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace json_object_transforms_test {

using namespace qx_mapping_test;
using JSONObject::DateFormatterCache;
using JSONObject::DateTransform;

TEST(JSONObjectTransformsTest, DateTransformReadsNumbersAndNumberTextsInItsUnit) {
    const DateTransform ms{DateTransform::Unit::milliseconds};
    const DateTransform s{DateTransform::Unit::seconds};
    const QDateTime half = QDateTime::fromMSecsSinceEpoch(500, Qt::UTC);
    EXPECT_EQ(ms.transformFromJSON(qint64(500)), half);
    EXPECT_EQ(s.transformFromJSON(qx::decimalValue(qx::Decimal::fromString("0.5"))), half);
    EXPECT_EQ(ms.transformFromJSON(QStringLiteral("500")), half);
    EXPECT_EQ(ms.transformFromJSON(QStringLiteral(" 500")), std::nullopt);
    EXPECT_EQ(ms.transformFromJSON(QVariantList{}), std::nullopt);
    EXPECT_EQ(ms.transformToJSON(half), 500.0);
    EXPECT_EQ(s.transformToJSON(half), 0.5);
    EXPECT_EQ(ms.transformToJSON(std::nullopt), qx::Value());
    EXPECT_EQ(DateTransform::unitFromRawValue(1000.0), DateTransform::Unit::milliseconds);
    EXPECT_EQ(DateTransform::unitFromRawValue(60.0), std::nullopt);
}

TEST(JSONObjectTransformsTest, ISO8601TransformRoundTripsWholeSeconds) {
    const JSONObject::ISO8601DateTransform iso;
    const QDateTime date(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    EXPECT_EQ(iso.transformToJSON(date), QStringLiteral("2024-01-02T03:04:05Z"));
    EXPECT_EQ(iso.transformFromJSON(QStringLiteral("2024-01-02T03:04:05Z")), date);
    EXPECT_EQ(iso.transformFromJSON(qint64(0)), std::nullopt);
}

TEST(JSONObjectTransformsTest, FormatterCacheKeysByFormatAndZoneStyle) {
    using Style = DateFormatterCache::TimeZoneStyle;
    EXPECT_EQ(DateFormatterCache::formatterKey("yyyy-MM-dd", std::nullopt), u"yyyy-MM-dd");
    EXPECT_EQ(DateFormatterCache::formatterKey("yyyy-MM-dd", Style::secondsFromGMT(28800)),
              u"yyyy-MM-dd_28800");
    EXPECT_EQ(DateFormatterCache::formatterKey("HH", Style::secondsFromGMT(-3600)), u"HH_-3600");
    EXPECT_EQ(DateFormatterCache::formatterKey("HH", Style::identifier("Asia/Hong_Kong")),
              u"HH_Asia/Hong_Kong");
    EXPECT_EQ(DateFormatterCache::formatterKey("HH", Style::abbreviation("HKT")), u"HH_HKT");
    EXPECT_EQ(DateFormatterCache::timeZone(Style::identifier("No/Such_Zone")), QXCalendar::localTimeZone());
    EXPECT_EQ(DateFormatterCache::timeZone(std::nullopt), QXCalendar::localTimeZone());
    EXPECT_EQ(DateFormatterCache::timeZone(Style::abbreviation("HKT")).id(), "Asia/Hong_Kong");
    EXPECT_EQ(DateFormatterCache::timeZone(Style::secondsFromGMT(-3600))
                  .offsetFromUtc(QDateTime::currentDateTimeUtc()),
              -3600);
}

TEST(JSONObjectTransformsTest, FormattedDatesShareOneFormatterPerFormatAndZone) {
    DateFormatterCache &cache = DateFormatterCache::shared();
    const JSONObject::FormattedDateTransform plain{"yyyy/MM/dd HH:mm:ss", std::nullopt};
    const JSONObject::FormattedDateTransform hk{"yyyy/MM/dd HH:mm:ss",
                                                DateFormatterCache::TimeZoneStyle::secondsFromGMT(28800)};

    const qsizetype before = cache.formatterCount();
    const std::optional<QDateTime> local = plain.transformFromJSON(QStringLiteral("2024/03/04 09:30:00"));
    plain.transformFromJSON(QStringLiteral("2024/03/05 09:30:00"));
    EXPECT_EQ(cache.formatterCount(), before + 1);
    const std::optional<QDateTime> inHK = hk.transformFromJSON(QStringLiteral("2024/03/04 09:30:00"));
    EXPECT_EQ(cache.formatterCount(), before + 2);

    ASSERT_TRUE(local && inHK);
    EXPECT_EQ(inHK->toUTC(), QDateTime(QDate(2024, 3, 4), QTime(1, 30), Qt::UTC));
    EXPECT_EQ(local->toUTC(),
              QDateTime(QDate(2024, 3, 4), QTime(9, 30), QXCalendar::localTimeZone()).toUTC());
    EXPECT_EQ(hk.transformToJSON(*inHK), QStringLiteral("2024/03/04 09:30:00"));
    EXPECT_EQ(hk.transformFromJSON(QStringLiteral("2024-03-04")), std::nullopt);
    EXPECT_EQ(hk.transformFromJSON(qint64(20240304)), std::nullopt);

    const JSONObject::FormattedDateTransform quoted{"yyyyMMdd'T'HHmm",
                                                    DateFormatterCache::TimeZoneStyle::identifier("UTC")};
    EXPECT_EQ(quoted.transformFromJSON(QStringLiteral("20240304T0930")),
              QDateTime(QDate(2024, 3, 4), QTime(9, 30), Qt::UTC));
}

TEST(JSONObjectTransformsTest, ObjectAndRawValueTransformsGiveNothingForWhatTheyCannotBuild) {
    const JSONObject::ObjectTransform<Leg> legs;
    EXPECT_EQ(legs.transformFromJSON(QVariantMap()), std::nullopt);
    EXPECT_EQ(legs.transformFromJSON(QVariantList()), std::nullopt);
    const auto leg = legs.transformFromJSON(QVariantMap{{"symbol", QStringLiteral("A")}});
    ASSERT_TRUE(leg && *leg);
    EXPECT_EQ((*leg)->symbol, u"A");
    EXPECT_EQ(legs.transformToJSON(*leg),
              (QVariantMap{{"symbol", QStringLiteral("A")}, {"ratio", qint64(0)}}));
    EXPECT_EQ(legs.transformToJSON(std::shared_ptr<Leg>()), qx::Value());

    const JSONObject::RawRepresentableTransform<Side> sides;
    EXPECT_EQ(sides.transformFromJSON(QStringLiteral("SELL")), Side::sell);
    EXPECT_EQ(sides.transformFromJSON(QStringLiteral("HOLD")), std::nullopt);
    EXPECT_EQ(sides.transformToJSON(Side::buy), QStringLiteral("BUY"));
    const JSONObject::RawRepresentableTransform<Kind> kinds;
    EXPECT_EQ(kinds.transformFromJSON(qint64(1)), Kind::limit);
    EXPECT_EQ(kinds.transformFromJSON(QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(kinds.transformFromJSON(true), std::nullopt);
}

TEST(JSONObjectTransformsTest, RegistryHandsOutTransformsOfTheRequestedTypeOnly) {
    JSONObject::Transforms &registry = JSONObject::Transforms::shared();
    registry.setTransform(kindCodes(), "test.kind");
    EXPECT_TRUE(registry.transform<JSONObject::BlockTransform<Kind>>("test.kind"));
    EXPECT_FALSE(registry.transform<DateTransform>("test.kind"));

    int made = 0;
    const auto factory = [&] {
        ++made;
        return DateTransform{DateTransform::Unit::milliseconds};
    };
    EXPECT_EQ(registry.transform<DateTransform>("test.kind", factory).unit,
              DateTransform::Unit::milliseconds);
    EXPECT_EQ(registry.transform<DateTransform>("test.kind", factory).unit,
              DateTransform::Unit::milliseconds);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(registry.transform<JSONObject::BlockTransform<Kind>>("test.kind"));
    registry.removeTransform("test.kind");
    EXPECT_FALSE(registry.transform<DateTransform>("test.kind"));
}

} // namespace json_object_transforms_test
