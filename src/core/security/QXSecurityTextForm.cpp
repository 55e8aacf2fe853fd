#include "core/security/QXSecurityTextForm.h"

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/JSONObjectMappable.h"
#include "core/utilities/QXXApp.h"
#include "platform/json.h"

#include <QStringEncoder>

QString QXPasteDataTypeRawValue(QXPasteDataType type) {
    return type == QXPasteDataType::security ? QStringLiteral("security") : QStringLiteral("unknown");
}

std::optional<QXPasteDataType> QXPasteDataTypeFromRawValue(const QString &rawValue) {
    if (rawValue == u"unknown") return QXPasteDataType::unknown;
    if (rawValue == u"security") return QXPasteDataType::security;
    return std::nullopt;
}

std::optional<QString> QXSecurityTextForm::convertToOpenString(const QXStockModel &stock) {
    QVariantMap form = stock.quoteOpenParams().value_or(QVariantMap());
    form.insert(dataTypeKey(), QXPasteDataTypeRawValue(QXPasteDataType::security));
    form.insert(packageKey(), QXXApp::appBundleName());
    const QByteArray json = qx::toJson(form, qx::JsonFormat::Pretty);
    if (json.isEmpty()) return std::nullopt;
    return QString::fromUtf8(json);
}

std::shared_ptr<QXStockModel> QXSecurityTextForm::convertToStockModel(const QString &text) {
    // Text that cannot be encoded without loss (a lone surrogate) is not a form we wrote.
    QStringEncoder encoder(QStringEncoder::Utf8);
    const QByteArray utf8 = encoder.encode(text);
    if (encoder.hasError()) return nullptr;
    const std::optional<qx::Value> parsed = qx::parseJson(utf8);
    if (!parsed || parsed->metaType() != QMetaType::fromType<QVariantMap>()) return nullptr;
    const QVariantMap form = parsed->toMap();

    const QVariant type = form.value(dataTypeKey());
    if (type.metaType() != QMetaType::fromType<QString>()) return nullptr;
    if (QXPasteDataTypeFromRawValue(type.toString()) != QXPasteDataType::security) return nullptr;
    const QVariant package = form.value(packageKey());
    if (package.metaType() != QMetaType::fromType<QString>() || package.toString() != QXXApp::appBundleName())
        return nullptr;
    return JSONObject::modelFromJSON<QXStockModel>(form);
}

std::shared_ptr<QXSecurity> QXSecurityTextForm::convertToSecurity(const QString &text) {
    const std::shared_ptr<QXStockModel> stock = convertToStockModel(text);
    // The registry keeps no record for a stock without a unique symbol.
    if (!stock || stock->uniqueSymbol().isEmpty()) return nullptr;
    return QXSecurityRegistryHook()(stock);
}

// --- Copy and paste ---

std::optional<QString> QXSecurity::convertToOpenString() const {
    if (!m_stock) return std::nullopt;
    return QXSecurityTextForm::convertToOpenString(*m_stock);
}
