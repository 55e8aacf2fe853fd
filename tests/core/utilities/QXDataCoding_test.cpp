#include "core/utilities/QXDataCoding.h"

#include "core/persistence/QXFileManager.h"
#include "core/utilities/QXCryptoProtocol.h"
#include "core/utilities/QXXApp.h"
#include "platform/plist.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <zlib.h>

namespace QXDataCodingTest {

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(generator.bounded(256));
    return bytes;
}

TEST(QXDataCoding, GzipRoundTrips) {
    const qsizetype sizes[] = {0, 1, 4096, 4097, 1000000};
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        // Half random, half repetitive: both compressible and incompressible stretches.
        QByteArray input = randomBytes(size / 2);
        input.append(QByteArray(size - size / 2, 'q'));
        qx::Error error{QStringLiteral("stale"), 9, QStringLiteral("stale"), {}};
        const auto zipped = QXDataCoding::gzipWithLevel(input, -1, &error);
        ASSERT_TRUE(zipped);
        EXPECT_TRUE(error.domain.isEmpty()); // cleared on success
        if (size > 0) {
            EXPECT_TRUE(zipped->startsWith("\x1f\x8b"));
        }
        EXPECT_EQ(QXDataCoding::unGZippWithError(*zipped, &error), input);
    }
    const auto incompressible = randomBytes(300000);
    EXPECT_EQ(QXDataCoding::ungzip(*QXDataCoding::gzipWithLevel(incompressible, 0, nullptr)), incompressible);
}

TEST(QXDataCoding, ReadsGzipOfOtherToolsAndIgnoresBytesAfterTheMember) {
    // printf 'hello gzip' | gzip -n
    const QByteArray member =
        QByteArray::fromHex("1f8b0800000000000003cb48cdc9c95748afca2c0000196ad2df0a000000");
    EXPECT_EQ(QXDataCoding::ungzip(member), QByteArray("hello gzip"));
    EXPECT_EQ(QXDataCoding::ungzip(member + "trailing bytes"), QByteArray("hello gzip"));
}

TEST(QXDataCoding, CorruptInputGivesNothingWithAnError) {
    const QByteArray input = QByteArray("corrupt input ").repeated(100);
    const QByteArray zipped = *QXDataCoding::gzip(input);
    const QByteArray zlibStream = qCompress(input).mid(4); // zlib-wrapped, not gzip
    QByteArray flipped = zipped;
    flipped[20] = static_cast<char>(flipped[20] ^ 0x55);

    struct Case {
        const char *name;
        QByteArray data;
    };
    const Case cases[] = {
        {"zlib stream", zlibStream},
        {"truncated member", zipped.left(zipped.size() / 2)},
        {"member without its trailer", zipped.left(zipped.size() - 4)},
        {"corrupted member", flipped},
        {"not compressed", QByteArray("plain text")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qx::Error error;
        EXPECT_FALSE(QXDataCoding::unGZippWithError(c.data, &error));
        EXPECT_EQ(error.domain, QXDataCoding::errorDomain());
        EXPECT_EQ(error.code, 0);
        EXPECT_TRUE(error.message.startsWith(QStringLiteral("inflate: "))) << error.message.toStdString();
    }
    qx::Error error;
    EXPECT_FALSE(QXDataCoding::unGZippWithError(zlibStream, &error));
    EXPECT_EQ(error.message, QStringLiteral("inflate: Invalid data"));

    EXPECT_FALSE(QXDataCoding::gzipWithLevel(input, 12, &error)); // no such level
    EXPECT_EQ(error.message, QStringLiteral("deflateInit2: Invalid stream state"));
}

TEST(QXDataCoding, EmptyDataStaysEmpty) {
    qx::Error error{QStringLiteral("stale"), 1, {}, {}};
    const auto zipped = QXDataCoding::gzipWithLevel(QByteArray(), -1, &error);
    ASSERT_TRUE(zipped);
    EXPECT_TRUE(zipped->isEmpty());
    EXPECT_TRUE(error.domain.isEmpty());
    const auto unzipped = QXDataCoding::ungzip(QByteArray());
    ASSERT_TRUE(unzipped);
    EXPECT_TRUE(unzipped->isEmpty());
}

TEST(QXDataCoding, ZlibErrorTexts) {
    EXPECT_EQ(QXDataCoding::zlibErrorText(Z_STREAM_END), QStringLiteral("End of stream"));
    EXPECT_EQ(QXDataCoding::zlibErrorText(Z_NEED_DICT), QStringLiteral("NEED_DICT"));
    EXPECT_EQ(QXDataCoding::zlibErrorText(Z_BUF_ERROR), QStringLiteral("Output buffer too small"));
    EXPECT_EQ(QXDataCoding::zlibErrorText(Z_VERSION_ERROR), QStringLiteral("Incorrect zlib version"));
    EXPECT_EQ(QXDataCoding::zlibErrorText(-42), QStringLiteral("Unknown error: -42"));
    EXPECT_TRUE(QXDataCoding::zlibErrorText(Z_ERRNO).startsWith(QStringLiteral("errno: ")));
}

class QXContentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    }
    void TearDown() override { QCoreApplication::setApplicationVersion(previousVersion); }

    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    QString previousVersion;
};

TEST_F(QXContentFiles, ContentBlockLayoutAndRoundTrip) {
    const QByteArray plain = "{\"panel\":1}";
    const QByteArray block = QXDataCoding::encrypt(plain);
    const QByteArray tag = "ver" + QXXApp::appVersion().toUtf8();
    QByteArray field = QByteArray::number(tag.size());
    field.append(4 - field.size(), '\0');
    ASSERT_TRUE(block.startsWith(field + tag));
    const QByteArray body = block.mid(field.size() + tag.size());
    EXPECT_EQ(body, *QXCryptoXOR::encrypt(plain, QXFileManager::fileContentKey()));
    EXPECT_NE(body, plain); // the shipped key is not empty
    EXPECT_EQ(QXDataCoding::decrypt(block), plain);

    // Data that is no content block comes back unchanged.
    EXPECT_EQ(QXDataCoding::decrypt(plain), plain);
    EXPECT_EQ(QXDataCoding::decrypt("12"), QByteArray("12"));
    EXPECT_EQ(QXDataCoding::decrypt(QByteArray("99\0\0ver", 7)), QByteArray("99\0\0ver", 7)); // tag cut off
    EXPECT_FALSE(QXFileManager::decryptContentWithData(QByteArray("0x\0\0abc", 7)));
}

TEST_F(QXContentFiles, DictionariesFromEncipheredOrPlainFiles) {
    const QByteArray json = "{\"a\":[1,2],\"b\":\"x\"}";
    const auto fromBlock =
        QXCryptoDictionary::dictionaryWithCryptoJsonFile(write("block.json", QXDataCoding::encrypt(json)));
    const auto fromPlain = QXCryptoDictionary::dictionaryWithCryptoJsonFile(write("plain.json", json));
    ASSERT_TRUE(fromBlock);
    ASSERT_TRUE(fromPlain);
    EXPECT_EQ(*fromBlock, *fromPlain);
    EXPECT_EQ(fromPlain->toMap().value(QStringLiteral("b")), QStringLiteral("x"));
    const auto list = QXCryptoDictionary::dictionaryWithCryptoJsonFile(write("list.json", "[1]"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->toList().size(), 1);
    EXPECT_FALSE(QXCryptoDictionary::dictionaryWithCryptoJsonFile(write("broken.json", "{")));
    EXPECT_FALSE(
        QXCryptoDictionary::dictionaryWithCryptoJsonFile(dir.filePath(QStringLiteral("missing.json"))));

    const qx::ValueMap map{{QStringLiteral("k"), QStringLiteral("v")}};
    const QByteArray xml = qx::plist::toXml(map);
    const auto plistFromBlock =
        QXCryptoDictionary::dictionaryWithCryptoPlistFile(write("block.plist", QXDataCoding::encrypt(xml)));
    const auto plistFromPlain = QXCryptoDictionary::dictionaryWithCryptoPlistFile(write("plain.plist", xml));
    ASSERT_TRUE(plistFromBlock);
    ASSERT_TRUE(plistFromPlain);
    EXPECT_EQ(plistFromBlock->toMap(), map);
    EXPECT_EQ(plistFromPlain->toMap(), map);
    EXPECT_FALSE(QXCryptoDictionary::dictionaryWithCryptoPlistFile(
        write("array.plist", qx::plist::toXml(qx::ValueList{1}))));
}

} // namespace QXDataCodingTest
