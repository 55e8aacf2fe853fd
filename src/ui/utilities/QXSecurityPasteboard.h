// A security on the clipboard and in dragged items: its text form (QXSecurityTextForm) under
// the type "com.iquarn.security.copySymbolType" and again as plain text, so another program
// sees the JSON and a paste back here still reads it.
//
// Reading never changes the clipboard; data that holds no security of this application reads as
// nothing, and the caller then does nothing. Which securities may be copied at all (those whose
// quotes are supported) is the copying view's decision.
#pragma once

#include <memory>

class QClipboard;
class QMimeData;
class QXSecurity;
class QXStockModel;

class QXSecurityPasteboard {
public:
    // New data for a copy or a drag (the caller owns it); null when there is no text form.
    static QMimeData *mimeDataForStock(const QXStockModel &stock);
    static QMimeData *mimeDataForSecurity(const QXSecurity &security);
    // Puts the security on `clipboard` (the application's when null); false, and the clipboard
    // untouched, when the security has no text form.
    static bool copySecurity(const QXSecurity &security, QClipboard *clipboard = nullptr);

    // Whether the data may hold a security: it carries the type or plain text. Cheap enough for
    // a drag's enter event; the drop reads it fully.
    static bool mayHoldSecurity(const QMimeData *data);
    // The stock in the data (the type first, then plain text); null when neither is a text form
    // of this application.
    static std::shared_ptr<QXStockModel> stockFromMimeData(const QMimeData *data);
    // The registry's record of that stock.
    static std::shared_ptr<QXSecurity> securityFromMimeData(const QMimeData *data);
    // The security on `clipboard` (the application's when null), or null.
    static std::shared_ptr<QXSecurity> pasteSecurity(const QClipboard *clipboard = nullptr);
};
