#include "core/utilities/QXCryptoProtocol.h"

#include "core/persistence/QXCryptoTool.h"
#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <array>

namespace QXCryptoProtocolTest {

const QString kKey = QStringLiteral("0123456789abcdef");

TEST(QXCryptoXOR, RepeatsTheKeyAndIsItsOwnInverse) {
    const QByteArray zeros(5, '\0');
    EXPECT_EQ(QXCryptoXOR::encrypt(zeros, QStringLiteral("ab")), QByteArray("ababa"));
    EXPECT_EQ(zeros, QByteArray(5, '\0')); // the input is not modified

    const QByteArray text = QByteArrayLiteral("content \x00\xff file");
    const QString key = QStringLiteral("é-key"); // the key's UTF-8 bytes are used
    const auto enciphered = QXCryptoXOR::encrypt(text, key);
    ASSERT_TRUE(enciphered);
    EXPECT_NE(*enciphered, text);
    EXPECT_EQ(enciphered->at(0), static_cast<char>('c' ^ 0xC3));
    EXPECT_EQ(QXCryptoXOR::decrypt(*enciphered, key), text);

    EXPECT_EQ(QXCryptoXOR::encrypt(text, QStringLiteral("")), text); // empty key: an equal copy
    EXPECT_EQ(QXCryptoXOR::encrypt(text, QString()), text);          // no key: unchanged
    EXPECT_FALSE(QXCryptoXOR::encrypt(QByteArray(), key));           // no data: nothing
    const auto empty = QXCryptoXOR::encrypt(QByteArray(""), key);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(QXCryptoXOR, DecodeSecretFromBytes) {
    const std::array<std::uint8_t, 5> bytes{'s' ^ 0x5A, 'e' ^ 0x5A, 'c' ^ 0x5A, 0xE9 ^ 0x5A, '!' ^ 0x5A};
    EXPECT_EQ(QXCryptoXOR::decodeSecretFromBytes(bytes.data(), bytes.size(), 0x5A), QStringLiteral("secé!"));
    const QString none = QXCryptoXOR::decodeSecretFromBytes(bytes.data(), 0, 0x5A);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isNull());
    EXPECT_TRUE(QXCryptoXOR::decodeSecretFromBytes(nullptr, 3, 1).isEmpty());
}

TEST(QXCryptoAES, KnownVectors) {
    // Made with an independent implementation (openssl enc -aes-128-ecb / -aes-256-cbc, zero IV).
    struct Case {
        QByteArray plain;
        QString key;
        std::size_t keySize;
        std::uint32_t options;
        QByteArray cipherHex;
    };
    const std::uint32_t ecbPadded = QXCryptoAES::kOptionECBMode | QXCryptoAES::kOptionPKCS7Padding;
    const Case cases[] = {
        {"QuarnTrade content", kKey, 16, ecbPadded,
         "85562faa81744d4d017071ee01c57238ddd3399e5b35b0ee9e60f922d4a03e69"},
        {"0123456789abcdef", kKey, 16, ecbPadded,
         "72727e881edcfd0100a718687909b565377222e061a924c591cd9c27ea163ed4"},
        {"QuarnTrade content", kKey + kKey, 32, QXCryptoAES::kOptionPKCS7Padding,
         "50bb82b79d800209d55544032f0060125c2bbd902771206a5a01e49316fcd098"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        const auto enciphered = QXCryptoAES::encryptData(c.plain, c.key, c.keySize, 16, 0, c.options);
        ASSERT_TRUE(enciphered);
        EXPECT_EQ(enciphered->toHex(), c.cipherHex);
        EXPECT_EQ(QXCryptoAES::decryptData(*enciphered, c.key, c.keySize, 16, 0, c.options), c.plain);
    }
    EXPECT_EQ(QXCryptoAES::encrypt("0123456789abcdef", kKey)->toHex(), cases[1].cipherHex);
    EXPECT_EQ(QXCryptoAES::decrypt(QByteArray::fromHex(cases[0].cipherHex), kKey), cases[0].plain);
}

TEST(QXCryptoAES, SixteenBytesGainOneBlockOfPaddingAndRoundTrip) {
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const auto enciphered = QXCryptoAES::encrypt(plain, kKey);
    ASSERT_TRUE(enciphered);
    EXPECT_EQ(enciphered->size(), 32);
    EXPECT_EQ(QXCryptoAES::decrypt(*enciphered, kKey), plain);
    const auto empty = QXCryptoAES::encrypt(QByteArray(""), kKey);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 16);
    EXPECT_EQ(QXCryptoAES::decrypt(*empty, kKey), QByteArray(""));
}

TEST(QXCryptoAES, BadKeysAndCorruptInputGiveNothing) {
    {
        qx::test::ScopedCapture capture;
        EXPECT_FALSE(QXCryptoAES::encrypt("data", QStringLiteral("0123456789abcde")));
        const QStringList messages = capture.messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error:密钥长度")));
    }
    EXPECT_FALSE(QXCryptoAES::decrypt("data", QStringLiteral("0123456789abcdefg")));
    EXPECT_FALSE(QXCryptoAES::encrypt("data", QStringLiteral("0123456789abcdeé"))); // 17 UTF-8 bytes
    EXPECT_FALSE(QXCryptoAES::encrypt(QByteArray(), kKey));
    EXPECT_FALSE(QXCryptoAES::encrypt("data", QString()));
    EXPECT_FALSE(QXCryptoAES::encryptData("data", kKey, 16, 16, 1, 3)); // not AES
    EXPECT_FALSE(QXCryptoAES::encryptData("data", kKey, 16, 16, 0, 2)); // no padding, not whole blocks

    const QByteArray enciphered = *QXCryptoAES::encrypt("some content to keep", kKey);
    EXPECT_FALSE(QXCryptoAES::decrypt(enciphered.left(enciphered.size() - 1), kKey)); // not whole blocks
    EXPECT_FALSE(QXCryptoAES::decrypt(QByteArray(""), kKey));
    const auto wrongKey = QXCryptoAES::decrypt(enciphered, QStringLiteral("fedcba9876543210"));
    EXPECT_NE(wrongKey.value_or(QByteArray()), QByteArray("some content to keep"));
    QByteArray flipped = enciphered;
    flipped[flipped.size() - 1] = static_cast<char>(flipped.back() ^ 0x01); // breaks the padding block
    EXPECT_NE(QXCryptoAES::decrypt(flipped, kKey).value_or(QByteArray()), QByteArray("some content to keep"));
}

TEST(QXCryptoTool, CipherOfEachKind) {
    EXPECT_EQ(QXCryptoTool::crypto(0), &QXCryptoAES::shared());
    EXPECT_EQ(QXCryptoTool::crypto(1), &QXCryptoXOR::shared());
    EXPECT_EQ(QXCryptoTool::crypto(2), nullptr);
    const QXCryptoProtocol *aes = QXCryptoTool::crypto(0);
    EXPECT_EQ(aes->decryptData(*aes->encryptData("abc", kKey), kKey), QByteArray("abc"));
}

} // namespace QXCryptoProtocolTest
