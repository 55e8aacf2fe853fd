#include "ui/utilities/QXSecurityPasteboard.h"

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityTextForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>

namespace {

QMimeData *securityPasteboardData(const std::optional<QString> &text) {
    if (!text) return nullptr;
    auto *data = new QMimeData;
    data->setData(QXSecurityTextForm::pasteboardType(), text->toUtf8());
    data->setText(*text);
    return data;
}

// The texts a paste may read, the application's own type first.
QStringList securityPasteboardCandidates(const QMimeData *data) {
    QStringList texts;
    if (!data) return texts;
    if (data->hasFormat(QXSecurityTextForm::pasteboardType())) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(data->data(QXSecurityTextForm::pasteboardType()));
        if (!decoder.hasError()) texts.append(text);
    }
    if (data->hasText()) texts.append(data->text());
    return texts;
}

} // namespace

QMimeData *QXSecurityPasteboard::mimeDataForStock(const QXStockModel &stock) {
    return securityPasteboardData(QXSecurityTextForm::convertToOpenString(stock));
}

QMimeData *QXSecurityPasteboard::mimeDataForSecurity(const QXSecurity &security) {
    return securityPasteboardData(security.convertToOpenString());
}

bool QXSecurityPasteboard::copySecurity(const QXSecurity &security, QClipboard *clipboard) {
    if (!clipboard) clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    QMimeData *data = mimeDataForSecurity(security);
    if (!data) return false;
    clipboard->setMimeData(data); // the clipboard owns it now
    return true;
}

bool QXSecurityPasteboard::mayHoldSecurity(const QMimeData *data) {
    return data && (data->hasFormat(QXSecurityTextForm::pasteboardType()) || data->hasText());
}

std::shared_ptr<QXStockModel> QXSecurityPasteboard::stockFromMimeData(const QMimeData *data) {
    for (const QString &text : securityPasteboardCandidates(data))
        if (std::shared_ptr<QXStockModel> stock = QXSecurityTextForm::convertToStockModel(text)) return stock;
    return nullptr;
}

std::shared_ptr<QXSecurity> QXSecurityPasteboard::securityFromMimeData(const QMimeData *data) {
    for (const QString &text : securityPasteboardCandidates(data))
        if (std::shared_ptr<QXSecurity> security = QXSecurityTextForm::convertToSecurity(text)) return security;
    return nullptr;
}

std::shared_ptr<QXSecurity> QXSecurityPasteboard::pasteSecurity(const QClipboard *clipboard) {
    if (!clipboard) clipboard = QGuiApplication::clipboard();
    return clipboard ? securityFromMimeData(clipboard->mimeData()) : nullptr;
}
