#include "platform/decimal.h"
#include "platform/plist.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

QDateTime utc(const char *iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

qx::Value roundTrip(const qx::Value &v) {
    QString error;
    const QByteArray xml = qx::plist::toXml(v, &error);
    EXPECT_FALSE(xml.isEmpty()) << error.toStdString();
    qx::Value back;
    EXPECT_TRUE(qx::plist::fromXml(xml, &back, &error)) << error.toStdString() << "\n" << xml.toStdString();
    return back;
}

struct RoundTripCase {
    const char *name;
    qx::Value value;
};

void PrintTo(const RoundTripCase &c, std::ostream *os) {
    *os << c.name;
}

class PlistRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PlistRoundTripTest, ReadsBackWhatItWrote) {
    const qx::Value &v = GetParam().value;
    const qx::Value back = roundTrip(v);
    EXPECT_EQ(back, v);
    EXPECT_EQ(back.metaType(), v.metaType());
}

const RoundTripCase kRoundTripCases[] = {
    {"EmptyString", QString()},
    {"MarkupAndSpaces", QStringLiteral("  <a href=\"x\">&amp;</a> ' \t ")},
    {"LineBreaksKeepTheirForm", QStringLiteral("a\r\nb\rc\nd")},
    {"Unicode", QStringLiteral("腾讯控股 – 😀 ü")},
    {"True", true},
    {"False", false},
    {"Zero", qint64(0)},
    {"Int64Min", std::numeric_limits<qint64>::min()},
    {"Int64Max", std::numeric_limits<qint64>::max()},
    {"Uint64AboveInt64", std::numeric_limits<quint64>::max()},
    {"RealShortestDigits", 0.1},
    {"RealLarge", 1.5e300},
    {"RealTiny", 4.9e-324},
    {"RealNegative", -2.75},
    {"RealInfinity", std::numeric_limits<double>::infinity()},
    {"RealMinusInfinity", -std::numeric_limits<double>::infinity()},
    {"DateWholeSeconds", utc("2024-02-29T23:59:59Z")},
    {"DateBefore1970", utc("1901-01-01T00:00:00Z")},
    {"DateFirstYear", utc("0001-01-01T00:00:00Z")},
    {"DateLastSecond", utc("9999-12-31T23:59:59Z")},
    {"DataBinary", QByteArray("\x00\x01\xff\xfe<>&", 7)},
    {"DataEmpty", QByteArray("")},
    {"EmptyArray", QVariantList{}},
    {"EmptyDict", QVariantMap{}},
    {"Nested",
     QVariantMap{
         {QStringLiteral("list"),
          QVariantList{qint64(1), QStringLiteral("two"), QVariantList{QVariantMap{}}}},
         {QStringLiteral("map"),
          QVariantMap{{QStringLiteral("date"), utc("2020-01-01T00:00:00Z")}, {QStringLiteral("flag"), true}}},
         {QStringLiteral(""), QByteArray("k")},
         {QStringLiteral("key <&> \"quoted\""), 1.25},
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, PlistRoundTripTest, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PlistTest, NaNAndWidenedTypesReadBackAsTheirPlistKinds) {
    EXPECT_TRUE(std::isnan(roundTrip(std::numeric_limits<double>::quiet_NaN()).toDouble()));
    // Narrow integers, floats and string lists come back in the kinds the format has.
    EXPECT_EQ(roundTrip(int(-5)), qx::Value(qint64(-5)));
    EXPECT_EQ(roundTrip(uint(5)), qx::Value(qint64(5)));
    EXPECT_EQ(roundTrip(0.1f), qx::Value(0.1));
    EXPECT_EQ(roundTrip(QStringList{QStringLiteral("a")}), qx::Value(QVariantList{QStringLiteral("a")}));
    QVariantHash hash{{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1}};
    EXPECT_EQ(roundTrip(hash),
              qx::Value(QVariantMap{{QStringLiteral("a"), qint64(1)}, {QStringLiteral("b"), qint64(2)}}));
    // A date in another zone is the same instant in UTC.
    const QDateTime zoned = QDateTime::fromString(QStringLiteral("2024-01-02T08:00:00+08:00"), Qt::ISODate);
    EXPECT_EQ(roundTrip(zoned).toDateTime(), zoned);
}

TEST(PlistTest, NegativeZeroKeepsItsSign) {
    const QByteArray xml = qx::plist::toXml(QVariantList{-0.0, 0.0, -0.0f});
    EXPECT_TRUE(xml.contains("<real>-0</real>\n\t\t<real>0</real>\n\t\t<real>-0</real>")) << xml.toStdString();
    const QVariantList back = roundTrip(QVariantList{-0.0, 0.0}).toList();
    ASSERT_EQ(back.size(), 2);
    EXPECT_TRUE(std::signbit(back.at(0).toDouble()));
    EXPECT_FALSE(std::signbit(back.at(1).toDouble()));
}

// Dates are written in whole seconds, the form other property-list readers take; texts with
// milliseconds still read.
TEST(PlistTest, DatesAreWrittenInWholeSeconds) {
    struct Case {
        const char *value;
        const char *written;
    };
    const Case cases[] = {
        {"1999-12-31T12:00:00.123Z", "1999-12-31T12:00:00Z"},
        {"2024-01-02T11:04:05.999+08:00", "2024-01-02T03:04:05Z"},
        {"1969-12-31T23:59:59.500Z", "1969-12-31T23:59:59Z"},
        {"9999-12-31T23:59:59.999Z", "9999-12-31T23:59:59Z"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
    };
    for (const Case &c : cases) {
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(c.value), Qt::ISODateWithMs);
        ASSERT_TRUE(when.isValid()) << c.value;
        const QByteArray xml = qx::plist::toXml(QVariantList{when});
        EXPECT_TRUE(xml.contains(QByteArray("<date>") + c.written + "</date>")) << c.value << "\n"
                                                                                << xml.toStdString();
        EXPECT_EQ(roundTrip(when), qx::Value(utc(c.written))) << c.value;
    }
    qx::Value back;
    ASSERT_TRUE(qx::plist::fromXml("<plist><date>2024-01-02T03:04:05.678Z</date></plist>", &back));
    EXPECT_EQ(back, qx::Value(utc("2024-01-02T03:04:05.678Z")));
}

TEST(PlistTest, DecimalKeepsItsExactDigitsInTheFile) {
    const qx::Decimal price = qx::Decimal::fromString("12345678901234567890.123456789");
    const QByteArray xml = qx::plist::toXml(QVariantList{qx::decimalValue(price)});
    EXPECT_TRUE(xml.contains("<real>12345678901234567890.123456789</real>")) << xml.toStdString();
    qx::Value back;
    ASSERT_TRUE(qx::plist::fromXml(xml, &back));
    EXPECT_DOUBLE_EQ(back.toList().at(0).toDouble(), 12345678901234567890.123456789);
}

TEST(PlistTest, WritesTheStandardXmlForm) {
    const QVariantMap v{{QStringLiteral("a"), true}, {QStringLiteral("b"), QVariantList{qint64(1)}}};
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n"
                                "\t<dict>\n"
                                "\t\t<key>a</key>\n"
                                "\t\t<true/>\n"
                                "\t\t<key>b</key>\n"
                                "\t\t<array>\n"
                                "\t\t\t<integer>1</integer>\n"
                                "\t\t</array>\n"
                                "\t</dict>\n"
                                "</plist>\n";
    EXPECT_EQ(qx::plist::toXml(v).toStdString(), expected.toStdString());
}

TEST(PlistTest, ReadsHandWrittenFilesWithCommentsAndLooseSpacing) {
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by hand -->
<plist version="1.0"><dict>
  <key>n</key> <integer> 42 </integer>
  <key>r</key><real>-1e3</real>
  <key>d</key><data>
    AAEC
    AwQ=
  </data>
  <key>t</key><date>2024-01-02T03:04:05Z</date>
  <key>e</key><string/>
  <key>f</key><false></false>
</dict></plist>
)";
    qx::Value v;
    QString error;
    ASSERT_TRUE(qx::plist::fromXml(xml, &v, &error)) << error.toStdString();
    const QVariantMap m = v.toMap();
    EXPECT_EQ(m.value(QStringLiteral("n")), qx::Value(qint64(42)));
    EXPECT_EQ(m.value(QStringLiteral("r")), qx::Value(-1000.0));
    EXPECT_EQ(m.value(QStringLiteral("d")), qx::Value(QByteArray("\x00\x01\x02\x03\x04", 5)));
    EXPECT_EQ(m.value(QStringLiteral("t")).toDateTime(), utc("2024-01-02T03:04:05Z"));
    EXPECT_EQ(m.value(QStringLiteral("e")), qx::Value(QString()));
    EXPECT_EQ(m.value(QStringLiteral("f")), qx::Value(false));
}

struct BadCase {
    const char *name;
    QByteArray xml;
    const char *reason; // part of the error text
};

void PrintTo(const BadCase &c, std::ostream *os) {
    *os << c.name;
}

class PlistBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(PlistBadInputTest, IsRefusedWithAReadableReason) {
    qx::Value out = QStringLiteral("untouched");
    QString error;
    EXPECT_FALSE(qx::plist::fromXml(GetParam().xml, &out, &error));
    EXPECT_EQ(out, qx::Value(QStringLiteral("untouched")));
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().reason))) << error.toStdString();
    EXPECT_TRUE(error.startsWith(QLatin1String("line "))) << error.toStdString();
}

QByteArray deeplyNested() {
    QByteArray xml = "<plist>";
    for (int i = 0; i < qx::plist::kMaxDepth + 10; ++i)
        xml += "<array>";
    for (int i = 0; i < qx::plist::kMaxDepth + 10; ++i)
        xml += "</array>";
    return xml + "</plist>";
}

const BadCase kBadCases[] = {
    {"Empty", "", "no property list"},
    {"NotXml", "this is not a plist", "malformed XML"},
    {"Truncated", "<plist><dict><key>a</key><string>b</string>", "malformed XML"},
    {"MismatchedTags", "<plist><string>a</integer></plist>", "malformed XML"},
    {"EmptyPlist", "<plist version=\"1.0\"></plist>", "empty"},
    {"TwoRoots", "<plist><true/><false/></plist>", "more than one value"},
    {"UnknownElement", "<plist><number>1</number></plist>", "unknown element <number>"},
    {"KeyWithoutValue", "<plist><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
    {"ValueWithoutKey", "<plist><dict><string>a</string></dict></plist>", "where a <key> belongs"},
    {"BadInteger", "<plist><integer>12a</integer></plist>", "invalid integer"},
    {"IntegerOutOfRange", "<plist><integer>-99999999999999999999</integer></plist>", "invalid integer"},
    {"BadReal", "<plist><real>1,5</real></plist>", "invalid real"},
    {"BadDate", "<plist><date>yesterday</date></plist>", "invalid date"},
    {"BadBase64", "<plist><data>@@@@</data></plist>", "invalid base64"},
    {"TextInTrue", "<plist><true>yes</true></plist>", "holds text"},
    {"ElementInString", "<plist><string>a<b/></string></plist>", "malformed XML"},
    {"ContentAfterRoot", "<plist><true/></plist><plist/>", "malformed XML"},
    {"TooDeep", deeplyNested(), "nesting deeper"},
};

INSTANTIATE_TEST_SUITE_P(Table, PlistBadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PlistTest, ValuesWithoutAPlistFormAreRefusedWithTheirPlace) {
    QString error;
    const QVariantMap v{{QStringLiteral("a"), QVariantList{qint64(1), QVariant::fromValue(nullptr)}}};
    EXPECT_TRUE(qx::plist::toXml(v, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("null has no property-list form at /a/1"));
    EXPECT_FALSE(qx::plist::isSupported(QVariant(QSize(1, 2)), &error));
    EXPECT_TRUE(error.contains(QLatin1String("QSize")));
    EXPECT_FALSE(qx::plist::isSupported(QStringLiteral("bell\x07"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("character XML cannot hold")));
    EXPECT_FALSE(qx::plist::isSupported(QString(QChar(0xD800)), &error)); // a lone surrogate
    EXPECT_TRUE(qx::plist::isSupported(QVariantMap{{QStringLiteral("k"), 1.0}}, &error));
    EXPECT_TRUE(error.isEmpty());
}

TEST(PlistFileTest, WritesWholeFilesAndLeavesTheOldOneOnFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/folder/store.plist"));
    QString error;
    const QVariantMap first{{QStringLiteral("v"), qint64(1)}};
    ASSERT_TRUE(qx::plist::writeFile(path, first, &error)) << error.toStdString();
    qx::Value back;
    ASSERT_TRUE(qx::plist::readFile(path, &back, &error));
    EXPECT_EQ(back, qx::Value(first));

    // An unwritable value: nothing is written, the old file stays.
    EXPECT_FALSE(
        qx::plist::writeFile(path, QVariantMap{{QStringLiteral("v"), QVariant::fromValue(nullptr)}}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("null")));
    ASSERT_TRUE(qx::plist::readFile(path, &back, &error));
    EXPECT_EQ(back, qx::Value(first));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sub/folder"))).entryList(QDir::Files | QDir::Hidden).size(),
              1);

    // Dates the format cannot write (after 9999, before the year 1) are refused, never written as
    // an empty <date> that no reader takes; the old file stays.
    const QDateTime tooLate = utc("9999-12-31T23:59:59Z").addSecs(1);
    const QDateTime tooEarly = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-1);
    for (const QDateTime &date : {tooLate, tooLate.addYears(20000), tooEarly}) {
        ASSERT_TRUE(date.isValid());
        EXPECT_FALSE(qx::plist::writeFile(path, QVariantMap{{QStringLiteral("when"), date}}, &error))
            << date.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("date outside the years 1 to 9999 at /when")))
            << error.toStdString();
        ASSERT_TRUE(qx::plist::readFile(path, &back, &error)) << error.toStdString();
        EXPECT_EQ(back, qx::Value(first));
    }

    // A folder where the file should be: a clear error.
    EXPECT_FALSE(qx::plist::writeFile(dir.filePath(QStringLiteral("sub")), first, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("cannot write"))) << error.toStdString();
}

TEST(PlistFileTest, ACorruptFileGivesAClearErrorAndStaysAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.plist"));
    const QByteArray garbage = "<plist><dict><key>a</key><string>half";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    qx::Value out;
    QString error;
    EXPECT_FALSE(qx::plist::readFile(path, &out, &error));
    EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("line 1"))) << error.toStdString();
    EXPECT_FALSE(out.isValid());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);

    EXPECT_FALSE(qx::plist::readFile(dir.filePath(QStringLiteral("missing.plist")), &out, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("cannot open")));
}

// Binary files made by another property-list implementation (Python's plistlib).
const char *const kBinaryMixed =
    "62706c6973743030db0102030405060708090a0b0c0d0e0f101112171a1b1c5162536269675164546461746151665169546c6973"
    "74566e6573"
    "7465645172517351750914000000000000000080000000000000053341c5a1da52800000430001ff0813ffffffffffffffd6a413"
    "1415161001"
    "5374776fa0d0d11819516ba10c234004000000000000547465787464817e8bafd83dde00081f2125272c2e30353c3e404243545d"
    "61626b7072"
    "7677787b7d7f888d0000000000000101000000000000001d00000000000000000000000000000096";
const char *const kBinaryNegative =
    "62706c6973743030138000000000000000080000000000000101000000000000000100000000000000000000000000000011";
const char *const kBinaryManyKeys = "62706c6973743030df10140102030405060708090a0b0c0d0e0f10111213141516171819"
                                    "1a1b1c1d1e1f202122232425262728536b3030536b"
                                    "3031536b3032536b3033536b3034536b3035536b3036536b3037536b3038536b3039536b"
                                    "3130536b3131536b3132536b3133536b3134536b31"
                                    "35536b3136536b3137536b3138536b313910001001100210031004100510061007100810"
                                    "09100a100b100c100d100e100f1010101110121013"
                                    "0833373b3f43474b4f53575b5f63676b6f73777b7f838587898b8d8f91939597999b9d9f"
                                    "a1a3a5a7a90000000000000101000000000000002900"
                                    "0000000000000000000000000000ab";

TEST(PlistBinaryTest, ReadsFilesOfTheBinaryForm) {
    qx::Value v;
    QString error;
    ASSERT_TRUE(qx::plist::parse(QByteArray::fromHex(kBinaryMixed), &v, &error)) << error.toStdString();
    const QVariantMap expected{
        {QStringLiteral("s"), QStringLiteral("text")},
        {QStringLiteral("u"), QStringLiteral("腾讯😀")},
        {QStringLiteral("i"), qint64(-42)},
        {QStringLiteral("big"), quint64(9223372036854775813ULL)},
        {QStringLiteral("b"), true},
        {QStringLiteral("f"), false},
        {QStringLiteral("r"), 2.5},
        {QStringLiteral("d"), utc("2024-01-02T03:04:05Z")},
        {QStringLiteral("data"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("list"),
         QVariantList{qint64(1), QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("k"), QVariantList{true}}}},
    };
    EXPECT_EQ(v, qx::Value(expected));

    ASSERT_TRUE(qx::plist::parse(QByteArray::fromHex(kBinaryNegative), &v, &error)) << error.toStdString();
    EXPECT_EQ(v, qx::Value(std::numeric_limits<qint64>::min()));
    ASSERT_TRUE(qx::plist::parse(QByteArray::fromHex(kBinaryManyKeys), &v, &error)) << error.toStdString();
    EXPECT_EQ(v.toMap().size(), 20);
    EXPECT_EQ(v.toMap().value(QStringLiteral("k19")), qx::Value(qint64(19)));

    // parse() reads XML too, and readFile() takes either.
    ASSERT_TRUE(qx::plist::parse(qx::plist::toXml(expected), &v, &error));
    EXPECT_EQ(v, qx::Value(expected));
}

// A binary document from raw objects: one-byte references, two-byte offsets.
QByteArray binaryPlist(const std::vector<QByteArray> &objects, quint8 top = 0) {
    QByteArray out = "bplist00";
    std::vector<int> offsets;
    for (const QByteArray &o : objects) {
        offsets.push_back(int(out.size()));
        out += o;
    }
    const int table = int(out.size());
    for (int off : offsets) {
        out += char(off >> 8);
        out += char(off & 0xff);
    }
    QByteArray trailer(32, '\0');
    trailer[6] = 2; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = char(objects.size());
    trailer[23] = char(top);
    trailer[30] = char(table >> 8);
    trailer[31] = char(table & 0xff);
    return out + trailer;
}

// Arrays that each refer twice to the next one, `levels` deep, ending in `leaf`: 2^levels leaves
// from levels + 1 objects.
QByteArray doublingPlist(int levels, const QByteArray &leaf) {
    std::vector<QByteArray> objects;
    for (int i = 0; i < levels; ++i)
        objects.push_back(QByteArray("\xa2") + char(i + 1) + char(i + 1));
    objects.push_back(leaf);
    return binaryPlist(objects);
}

TEST(PlistBinaryTest, SharedObjectsAreReadOnceWithinABound) {
    // 2^20 leaves (about two million values in all) are still read, and quickly.
    qx::Value v;
    QString error;
    ASSERT_TRUE(qx::plist::parse(doublingPlist(20, "\x09"), &v, &error)) << error.toStdString();
    qx::Value inner = v;
    for (int i = 0; i < 20; ++i)
        inner = inner.toList().at(1);
    EXPECT_EQ(inner, qx::Value(true));

    // Files that expand past the bound are refused: 2^21 leaves make more than four million values,
    // 2^30 and 2^60 far more; 2^19 copies of a 1000-byte text are over 256 MiB.
    const QByteArray longText = QByteArray("\x5f\x11\x03\xe8") + QByteArray(1000, 'x');
    const struct {
        QByteArray data;
        const char *reason;
    } refused[] = {
        {doublingPlist(21, "\x09"), "expand to more than 4000000 values"},
        {doublingPlist(30, "\x09"), "expand to more than 4000000 values"},
        {doublingPlist(60, "\x09"), "expand to more than 4000000 values"},
        {doublingPlist(19, longText), "expand to more than 256 MiB of text and data"},
    };
    for (const auto &c : refused) {
        qx::Value out = QStringLiteral("untouched");
        EXPECT_FALSE(qx::plist::parse(c.data, &out, &error)) << c.data.size();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(out, qx::Value(QStringLiteral("untouched")));
    }
    // The 30-level file is a few hundred bytes: the bound is on the tree, not on the file.
    EXPECT_LT(refused[1].data.size(), 200);
    // A shorter text shared as often stays within the bound.
    ASSERT_TRUE(qx::plist::parse(doublingPlist(17, longText), &v, &error)) << error.toStdString();
}

TEST(PlistBinaryTest, DamagedOrHostileFilesAreRefused) {
    struct Case {
        const char *name;
        QByteArray data;
        const char *reason;
    };
    const QByteArray good = QByteArray::fromHex(kBinaryMixed);
    QByteArray badOffset = binaryPlist({QByteArray("\xa1\x01"), QByteArray("\x09")});
    badOffset[badOffset.size() - 32 - 1] = char(0xf0); // second object's offset points into the table
    const Case cases[] = {
        {"TooShort", "bplist00", "too short"},
        {"Truncated", good.left(good.size() - 1), "binary property list"},
        {"SelfContaining", binaryPlist({QByteArray("\xa1\x00", 2)}), "contains itself"},
        {"ReferenceOutOfRange", binaryPlist({QByteArray("\xa1\x07")}), "out of range"},
        {"OffsetIntoTheTable", badOffset, "outside the data"},
        {"TextLongerThanTheFile", binaryPlist({QByteArray("\x5f\x13\x7f\xff\xff\xff\xff\xff\xff\xff")}),
         "truncated"},
        {"NonTextKey", binaryPlist({QByteArray("\xd1\x01\x01"), QByteArray("\x10\x05")}), "key is not text"},
        {"Null", binaryPlist({QByteArray("\x00", 1)}), "no value form"},
        {"UnknownType", binaryPlist({QByteArray("\x80\x01")}), "unsupported object type"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qx::Value v = QStringLiteral("untouched");
        QString error;
        EXPECT_FALSE(qx::plist::parse(c.data, &v, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(v, qx::Value(QStringLiteral("untouched")));
    }
}

} // namespace
