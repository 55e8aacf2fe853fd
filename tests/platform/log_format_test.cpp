// The log line: letters, the +08:00 stamp, the place text, the assembled line, redaction.
#include "platform/log.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

namespace {

using qx::log::Mask;

TEST(LogFormatTest, FlagLetters) {
    const std::pair<Mask, const char *> cases[] = {
        {1, "E"}, {2, "W"},  {4, "I"},
        {8, "D"}, {16, "V"}, {0, ""},
        {3, ""},  {32, ""},  {qx::log::level::All, ""},
    };
    for (const auto &[f, letter] : cases)
        EXPECT_EQ(qx::log::flagLetter(f), QString::fromLatin1(letter)) << f;
}

TEST(LogFormatTest, StampIsShanghaiTimeWithFourFractionDigits) {
    const std::pair<qint64, const char *> cases[] = {
        {1714959001123, "2024/05/06 09:30:01.1230"}, // the day of the line example
        {0, "1970/01/01 08:00:00.0000"},
        {1704038400000, "2024/01/01 00:00:00.0000"}, // 16:00 UTC on new year's eve is already next year
        {1709222399999, "2024/02/29 23:59:59.9990"}, // leap day
        {-28800001, "1969/12/31 23:59:59.9990"},     // before 1970: floor, not truncation
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(qx::log::formatStamp(ms), QString::fromLatin1(text)) << ms;
}

TEST(LogFormatTest, StampAgreesWithTheTimeZoneDatabase) {
    const QTimeZone shanghai("Asia/Shanghai");
    ASSERT_TRUE(shanghai.isValid());
    // Every ~37 days from 1992 to 2040, at an odd time of day.
    for (qint64 ms = 694'224'000'123; ms < 2'208'988'800'000; ms += 3'215'987'654) {
        const QString expected =
            QDateTime::fromMSecsSinceEpoch(ms, shanghai).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz")) +
            "0";
        ASSERT_EQ(qx::log::formatStamp(ms), expected) << ms;
    }
}

TEST(LogFormatTest, FileStampIsUtc) {
    EXPECT_EQ(qx::log::formatFileStamp(1704164645000), "2024-01-02--03-04-05-000");
    EXPECT_EQ(qx::log::formatFileStamp(1709222399999), "2024-02-29--15-59-59-999");
}

TEST(LogFormatTest, CompactFunctionNames) {
    // As the compiler spells them in std::source_location::function_name().
    const std::pair<const char *, const char *> cases[] = {
        {"int main()", "main"},
        {"void ns::{anonymous}::anon()", "ns::{anonymous}::anon"},
        {"ns::QXFoo::QXFoo()", "ns::QXFoo::QXFoo"},
        {"ns::QXFoo::~QXFoo()", "ns::QXFoo::~QXFoo"},
        {"void ns::QXFoo::bar(int) const", "ns::QXFoo::bar"},
        {"ns::QXFoo::bar(int) const::<lambda(int)>", "ns::QXFoo::bar::<lambda>"},
        {"main()::<lambda()>", "main::<lambda>"},
        {"static std::vector<int> ns::QXFoo::baz(const std::string&)", "ns::QXFoo::baz"},
        {"std::map<int, QString> QXFoo::table()", "QXFoo::table"},
        {"bool ns::QXFoo::operator()(int)", "ns::QXFoo::operator()"},
        {"bool ns::QXFoo::operator<(const ns::QXFoo&) const", "ns::QXFoo::operator<"},
        {"ns::QXFoo::operator bool() const", "ns::QXFoo::operator bool"},
        {"T ns::QXFoo::tf(T) [with T = double]", "ns::QXFoo::tf"},
        {"void Box<T>::put(T) [with T = int]", "Box<T>::put"},
        {"helper", "helper"},
    };
    for (const auto &[signature, compact] : cases)
        EXPECT_EQ(qx::log::compactFunctionName(signature), QString::fromLatin1(compact)) << signature;
}

TEST(LogFormatTest, PlaceText) {
    struct Case {
        const char *file;
        const char *function;
        const char *place;
    };
    const Case cases[] = {
        // A method of the class the file is named after: the function alone.
        {"/src/net/QXMQTTConnector.cpp", "void QXMQTTConnector::subscribe(const QStringList&)",
         "QXMQTTConnector::subscribe"},
        // A free function: the file name in front.
        {"/src/net/QXMQTTConnector.cpp", "void trimTopic(QString&)", "QXMQTTConnector.trimTopic"},
        // No function: the file name alone.
        {"/src/net/QXMQ+Protocols.cpp", "", "QXMQ+Protocols"},
        {"QXFoo.test.cpp", "int main()", "QXFoo.test.main"},
        {"noext", "void f()", "noext.f"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qx::log::placeText(c.file, c.function), QString::fromUtf8(c.place))
            << c.file << " " << c.function;
}

TEST(LogFormatTest, WholeLine) {
    qx::log::Record r;
    r.message = QStringLiteral("Connecting...");
    r.flag = qx::log::flag::Info;
    r.file = "/src/net/QXMQ+Protocols.cpp";
    r.function = "void connectWith(const QString&, const QString&)";
    r.line = 195;
    r.timestampMs = 1714959001123;
    EXPECT_EQ(qx::log::formatLine(r),
              ">> [I] 2024/05/06 09:30:01.1230 QXMQ+Protocols.connectWith[195] Connecting...");
    EXPECT_EQ(qx::log::formatLine(r, QStringLiteral("P")),
              ">>P [I] 2024/05/06 09:30:01.1230 QXMQ+Protocols.connectWith[195] Connecting...");
    r.flag = 64; // unknown flag: empty letter, still a line
    r.function = "";
    EXPECT_EQ(qx::log::formatLine(r), ">> [] 2024/05/06 09:30:01.1230 QXMQ+Protocols[195] Connecting...");
}

TEST(LogFormatTest, SecretsAreRedacted) {
    const std::pair<const char *, const char *> cases[] = {
        {"Authorization: Bearer eyJhbGciOi.J9.abc", "Authorization: <redacted>"},
        {R"(headers {"Authorization":"Bearer abc def","Accept":"json"})",
         R"(headers {"Authorization":"<redacted>","Accept":"json"})"},
        {R"({"TradeToken":"t0k\"en","a":1})", R"({"TradeToken":"<redacted>","a":1})"},
        {"GET /x?x-ca-signature=AbC%2F12&x-ca-key=k1", "GET /x?x-ca-signature=<redacted>&x-ca-key=k1"},
        {"X-Ca-Signature: 9f86d0 sent", "X-Ca-Signature: <redacted> sent"},
        {"login password = hunter2 for u1", "login password = <redacted> for u1"},
        {"access_token=abc.def&refresh_token=ghi", "access_token=<redacted>&refresh_token=<redacted>"},
        {"{'refreshToken': 'r1', 'user': 'u'}", "{'refreshToken': '<redacted>', 'user': 'u'}"},
        {R"(("TradeToken", "abc"))", R"(("TradeToken", "<redacted>"))"},
        {"retry with bearer abc123== now", "retry with bearer <redacted> now"},
        {"secret:s3cr3t;next", "secret:<redacted>;next"},
        // Nothing secret: unchanged.
        {"token expired, signing in again", "token expired, signing in again"},
        {"Connecting to 10.0.0.1:8883", "Connecting to 10.0.0.1:8883"},
        {"password=<redacted>", "password=<redacted>"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(qx::log::redact(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(LogFormatTest, LineRedactsTheMessage) {
    qx::log::Record r;
    r.message = QStringLiteral("sign in password=abc");
    r.flag = qx::log::flag::Error;
    r.file = "a.cpp";
    EXPECT_TRUE(qx::log::formatLine(r).endsWith("sign in password=<redacted>"));
}

} // namespace
