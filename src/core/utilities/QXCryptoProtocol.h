// The content ciphers of local storage: a repeating-key XOR and AES-128 (ECB, PKCS#7).
//
// Both are ways to keep content files from being read at a glance, not protection against
// an attacker: their keys are settings (storage.*), never built in. A null QByteArray stands
// for "no data" and a null QString for "no key". No call throws or keeps shared state.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

class QXCryptoProtocol {
public:
    virtual ~QXCryptoProtocol() = default;
    // The enciphered data, or nothing when the cipher cannot encipher.
    virtual std::optional<QByteArray> encryptData(const QByteArray &data, const QString &key) const = 0;
    virtual std::optional<QByteArray> decryptData(const QByteArray &data, const QString &key) const = 0;
};

class QXCryptoXOR final : public QXCryptoProtocol {
public:
    static const QXCryptoXOR &shared();

    // Byte i of the data XOR byte (i mod k) of the key's UTF-8 form. Without data: nothing;
    // without a key: the data unchanged; an empty key gives an equal copy.
    static std::optional<QByteArray> encrypt(const QByteArray &data, const QString &key);
    static std::optional<QByteArray> decrypt(const QByteArray &data, const QString &key) {
        return encrypt(data, key);
    }

    // A text of `length` characters, character i having the code (byte i XOR key). Used to
    // put texts together at run time; the result is neither logged nor stored here.
    static QString decodeSecretFromBytes(const std::uint8_t *bytes, std::size_t length, std::uint8_t xorKey);

    std::optional<QByteArray> encryptData(const QByteArray &data, const QString &key) const override {
        return encrypt(data, key);
    }
    std::optional<QByteArray> decryptData(const QByteArray &data, const QString &key) const override {
        return decrypt(data, key);
    }
};

class QXCryptoAES final : public QXCryptoProtocol {
public:
    // Algorithm numbers and option bits of the general calls.
    static constexpr int kAlgorithmAES = 0;
    static constexpr std::uint32_t kOptionPKCS7Padding = 1;
    static constexpr std::uint32_t kOptionECBMode = 2;
    static constexpr std::size_t kKeySizeAES128 = 16;
    static constexpr std::size_t kBlockSizeAES = 16;

    static const QXCryptoAES &shared();

    // AES-128, ECB, PKCS#7 padding, for a key of exactly 16 characters (else nothing, with
    // one error line). Deciphering with a wrong key gives nothing or other bytes.
    static std::optional<QByteArray> encrypt(const QByteArray &data, const QString &key);
    static std::optional<QByteArray> decrypt(const QByteArray &data, const QString &key);

    // One cipher run with explicit settings: key size 16, 24 or 32 bytes (the key's UTF-8
    // form zero-padded to it; a longer key gives nothing), block size (the output may be at
    // most the input plus this), algorithm (only AES) and options (padding, ECB; without ECB
    // the mode is CBC with a zero initialisation vector). Nothing on any failure.
    static std::optional<QByteArray> encryptData(const QByteArray &data, const QString &key,
                                                 std::size_t keySize, std::size_t blockSize, int algorithm,
                                                 std::uint32_t options);
    static std::optional<QByteArray> decryptData(const QByteArray &data, const QString &key,
                                                 std::size_t keySize, std::size_t blockSize, int algorithm,
                                                 std::uint32_t options);

    std::optional<QByteArray> encryptData(const QByteArray &data, const QString &key) const override {
        return encrypt(data, key);
    }
    std::optional<QByteArray> decryptData(const QByteArray &data, const QString &key) const override {
        return decrypt(data, key);
    }
};
