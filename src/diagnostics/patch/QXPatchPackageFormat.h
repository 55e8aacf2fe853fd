// The writing side of the hot-patch package format, without Qt: the upgrade service's packer
// (the sandbox) and the tests make packages with it, the terminal only reads them.
//
// A package is a zip archive protected with the package password (the traditional zip
// encryption, "ZipCrypto", which both sides do here: the system's minizip is built without
// it) holding
// "<name>/manifest.json" and "<name>/scripts/<file>". Each script is the Base64 text (no line
// breaks) of its AES-128-ECB ciphertext with PKCS#7 padding. Beside the manifest and beside each
// script lies "<file>.sig": the DER ECDSA P-256 signature over the SHA-256 digest of the file's
// stored bytes.
#pragma once

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/sha256.h>

#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qx_patch_format {

// AES-128-ECB with PKCS#7 padding, then Base64. Empty when the key is not 16 bytes.
inline std::string encryptScript(const std::string &plain, const std::string &key) {
    if (key.size() != 16) return {};
    std::string padded = plain;
    const std::size_t pad = 16 - padded.size() % 16;
    padded.append(pad, static_cast<char>(pad));
    std::string cipher(padded.size(), '\0');
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    bool ok = mbedtls_aes_setkey_enc(&aes, reinterpret_cast<const unsigned char *>(key.data()), 128) == 0;
    for (std::size_t i = 0; ok && i < padded.size(); i += 16)
        ok = mbedtls_aes_crypt_ecb(&aes, MBEDTLS_AES_ENCRYPT, reinterpret_cast<const unsigned char *>(&padded[i]),
                                   reinterpret_cast<unsigned char *>(&cipher[i])) == 0;
    mbedtls_aes_free(&aes);
    if (!ok) return {};
    std::string text(4 * ((cipher.size() + 2) / 3) + 1, '\0');
    std::size_t length = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char *>(text.data()), text.size(), &length,
                              reinterpret_cast<const unsigned char *>(cipher.data()), cipher.size()) != 0)
        return {};
    text.resize(length);
    return text;
}

// A P-256 key pair made at construction, in memory only.
class Signer {
public:
    Signer() {
        mbedtls_entropy_init(&m_entropy);
        mbedtls_ctr_drbg_init(&m_drbg);
        mbedtls_pk_init(&m_key);
        static const char personal[] = "quarntrade-patch-signer";
        if (mbedtls_ctr_drbg_seed(&m_drbg, mbedtls_entropy_func, &m_entropy,
                                  reinterpret_cast<const unsigned char *>(personal), sizeof personal - 1) != 0)
            return;
        if (mbedtls_pk_setup(&m_key, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)) != 0) return;
        if (mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(m_key), mbedtls_ctr_drbg_random, &m_drbg) !=
            0)
            return;
        unsigned char pem[1024] = {};
        if (mbedtls_pk_write_pubkey_pem(&m_key, pem, sizeof pem) != 0) return;
        m_publicPem = reinterpret_cast<const char *>(pem);
    }
    ~Signer() {
        mbedtls_pk_free(&m_key);
        mbedtls_ctr_drbg_free(&m_drbg);
        mbedtls_entropy_free(&m_entropy);
    }
    Signer(const Signer &) = delete;
    Signer &operator=(const Signer &) = delete;

    bool ready() const { return !m_publicPem.empty(); }
    const std::string &publicPem() const { return m_publicPem; }

    // The DER signature over the SHA-256 digest of `data`; empty on failure.
    std::string sign(const std::string &data) {
        if (!ready()) return {};
        unsigned char hash[32];
        if (mbedtls_sha256_ret(reinterpret_cast<const unsigned char *>(data.data()), data.size(), hash, 0) != 0)
            return {};
        unsigned char signature[MBEDTLS_PK_SIGNATURE_MAX_SIZE];
        std::size_t length = 0;
        if (mbedtls_pk_sign(&m_key, MBEDTLS_MD_SHA256, hash, sizeof hash, signature, &length, mbedtls_ctr_drbg_random,
                            &m_drbg) != 0)
            return {};
        return std::string(reinterpret_cast<const char *>(signature), length);
    }

private:
    mbedtls_entropy_context m_entropy;
    mbedtls_ctr_drbg_context m_drbg;
    mbedtls_pk_context m_key;
    std::string m_publicPem;
};

// The traditional zip encryption: three keys updated with every plain byte.
class ZipCrypto {
public:
    explicit ZipCrypto(const std::string &password) {
        for (const char c : password)
            update(static_cast<unsigned char>(c));
    }
    unsigned char decrypt(unsigned char c) {
        const unsigned char plain = c ^ streamByte();
        update(plain);
        return plain;
    }
    unsigned char encrypt(unsigned char plain) {
        const unsigned char c = plain ^ streamByte();
        update(plain);
        return c;
    }

private:
    static std::uint32_t crcByte(std::uint32_t crc, unsigned char b) {
        static const z_crc_t *table = get_crc_table();
        return table[(crc ^ b) & 0xff] ^ (crc >> 8);
    }
    unsigned char streamByte() const {
        const std::uint32_t t = (m_k2 | 2) & 0xffff;
        return static_cast<unsigned char>((t * (t ^ 1)) >> 8);
    }
    void update(unsigned char plain) {
        m_k0 = crcByte(m_k0, plain);
        m_k1 = (m_k1 + (m_k0 & 0xff)) * 134775813u + 1;
        m_k2 = crcByte(m_k2, static_cast<unsigned char>(m_k1 >> 24));
    }
    std::uint32_t m_k0 = 0x12345678u;
    std::uint32_t m_k1 = 0x23456789u;
    std::uint32_t m_k2 = 0x34567890u;
};

struct Entry {
    std::string name; // the path inside the archive, written as given
    std::string data;
};

// Writes the entries, deflated, into a new archive at `path`; with a password each entry is
// encrypted (the 12-byte header ends with the CRC's high byte). False on any failure.
inline bool writeZip(const std::string &path, const std::vector<Entry> &entries, const std::string &password) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    std::uint32_t seed = 0x9e3779b9u ^ static_cast<std::uint32_t>(entries.size());
    for (const Entry &entry : entries) {
        const uLong crc =
            crc32(0L, reinterpret_cast<const Bytef *>(entry.data.data()), static_cast<uInt>(entry.data.size()));
        // Raw deflate of the whole entry.
        std::string deflated(compressBound(static_cast<uLong>(entry.data.size())) + 64, '\0');
        z_stream stream = {};
        ok = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        if (ok) {
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(entry.data.data()));
            stream.avail_in = static_cast<uInt>(entry.data.size());
            stream.next_out = reinterpret_cast<Bytef *>(deflated.data());
            stream.avail_out = static_cast<uInt>(deflated.size());
            ok = deflate(&stream, Z_FINISH) == Z_STREAM_END;
            deflated.resize(stream.total_out);
            deflateEnd(&stream);
        }
        std::string stored;
        if (ok && !password.empty()) {
            ZipCrypto cipher(password);
            std::string header(12, '\0');
            for (int i = 0; i < 11; ++i) {
                seed = seed * 1664525u + 1013904223u;
                header[i] = static_cast<char>(seed >> 24);
            }
            header[11] = static_cast<char>(crc >> 24);
            for (const char c : header)
                stored.push_back(static_cast<char>(cipher.encrypt(static_cast<unsigned char>(c))));
            for (const char c : deflated)
                stored.push_back(static_cast<char>(cipher.encrypt(static_cast<unsigned char>(c))));
        } else {
            stored = deflated;
        }
        zip_fileinfo info = {};
        if (ok)
            ok = zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                         nullptr, 0, 0, password.empty() ? 0 : 1, 0) == ZIP_OK;
        if (ok && !stored.empty())
            ok = zipWriteInFileInZip(zip, stored.data(), static_cast<unsigned>(stored.size())) == ZIP_OK;
        if (zipCloseFileInZipRaw64(zip, entry.data.size(), crc) != ZIP_OK) ok = false;
        if (!ok) break;
    }
    if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
    return ok;
}

} // namespace qx_patch_format
