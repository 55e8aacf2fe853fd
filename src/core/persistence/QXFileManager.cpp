#include "core/persistence/QXFileManager.h"

#include "core/persistence/QXCryptoTool.h"
#include "core/utilities/QXXApp.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <QFile>

namespace QXFileManagerDetail {

constexpr qsizetype kLengthFieldSize = 4;

// The tag length of a 4-byte field: 1 to 4 ASCII digits, then zero bytes. Nothing for
// anything else, so plain files are not taken for blocks.
std::optional<qsizetype> tagLength(QByteArrayView field) {
    qsizetype digits = 0;
    while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9')
        ++digits;
    if (digits == 0) return std::nullopt;
    for (qsizetype i = digits; i < field.size(); ++i)
        if (field[i] != '\0') return std::nullopt;
    return field.first(digits).toLongLong();
}

} // namespace QXFileManagerDetail

QString QXFileManager::fileContentKey() {
    return qx::Settings::shared().string(QStringLiteral("storage.fileContentKey"));
}

std::optional<QByteArray> QXFileManager::encryptContentWithData(const QByteArray &data) {
    const QXCryptoProtocol *cipher = QXCryptoTool::crypto(QXCryptoTool::kKindXOR);
    if (!cipher) return std::nullopt;
    const auto enciphered = cipher->encryptData(data, fileContentKey());
    if (!enciphered) return std::nullopt;
    const QByteArray tag = "ver" + QXXApp::appVersion().toUtf8();
    QByteArray field = QByteArray::number(tag.size());
    field.append(QXFileManagerDetail::kLengthFieldSize - field.size(), '\0');
    return field + tag + *enciphered;
}

std::optional<QByteArray> QXFileManager::decryptContentWithData(const QByteArray &data) {
    using namespace QXFileManagerDetail;
    if (data.size() < kLengthFieldSize) return std::nullopt;
    const auto length = tagLength(QByteArrayView(data).first(kLengthFieldSize));
    if (!length || data.size() < kLengthFieldSize + *length) return std::nullopt;
    const QXCryptoProtocol *cipher = QXCryptoTool::crypto(QXCryptoTool::kKindXOR);
    if (!cipher) return std::nullopt;
    return cipher->decryptData(data.mid(kLengthFieldSize + *length), fileContentKey());
}

std::optional<QByteArray> QXFileManager::decryptContentAtPath(const QString &path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qx::log::warning("File:%1, 文件读取失败。", path);
        return std::nullopt;
    }
    return decryptContentWithData(file.readAll());
}
