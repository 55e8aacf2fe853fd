// Response inspectors: each back-end service wraps its answers in an envelope of its own
// ("ret", "is_succ", "code" 200, "status" "ok", or just the HTTP status). After a transfer
// the request engine hands the HTTP answer, the decoded body and the transport error to the
// inspector of its service, which decides between success and failure, unwraps the payload
// and calls back once, synchronously, with (result, error).
//
// Inspectors have no state; each is one shared instance (shared()).
#pragma once

#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXURLResponse.h"
#include "platform/error.h"
#include "platform/value.h"

#include <functional>
#include <optional>

using QXInspectorResult = std::function<void(const qx::Value &result, const std::optional<qx::Error> &error)>;

class QXInspectorProxy {
public:
    virtual ~QXInspectorProxy() = default;
    // `response` is null when no HTTP answer came; `responseObject` is null without a body.
    virtual void inspectorForURLResponse(const QXURLResponsePtr &response, const qx::Value &responseObject,
                                         const std::optional<qx::Error> &error,
                                         const QXInspectorResult &callback) const = 0;
};

#define QX_DECLARE_INSPECTOR(Name, Base)                                                                           \
    class Name : public Base {                                                                                     \
    public:                                                                                                        \
        static const Name &shared();                                                                               \
        void inspectorForURLResponse(const QXURLResponsePtr &response, const qx::Value &responseObject,            \
                                     const std::optional<qx::Error> &error,                                        \
                                     const QXInspectorResult &callback) const override;                            \
    }

// The answer and the transport error as they came.
QX_DECLARE_INSPECTOR(QXRawInspectorProxy, QXInspectorProxy);
QX_DECLARE_INSPECTOR(QXExceptionLogEngineInspectorProxy, QXRawInspectorProxy);
QX_DECLARE_INSPECTOR(QXMntReportInspectorProxy, QXRawInspectorProxy);
QX_DECLARE_INSPECTOR(QXStockNewsInspectorProxy, QXRawInspectorProxy);
QX_DECLARE_INSPECTOR(QXConfigureServiceInspectorProxy, QXRawInspectorProxy);
QX_DECLARE_INSPECTOR(QXLoganServiceInspectorProxy, QXRawInspectorProxy);
QX_DECLARE_INSPECTOR(QXBffMobileInspectorProxy, QXRawInspectorProxy);

// {"is_succ": true, "data": X} gives X; otherwise the failure record is mapped from "data".
QX_DECLARE_INSPECTOR(QXDefaultInspectorProxy, QXInspectorProxy);
// As the default; a failure without "data" reads "error_msg".
QX_DECLARE_INSPECTOR(QXStockThemeEngineInspectorProxy, QXInspectorProxy);
// As the theme inspector; "status" "ok" also counts as success.
QX_DECLARE_INSPECTOR(QXStockWebEngineInspectorProxy, QXInspectorProxy);

// "ret" 0 and a 2xx status give the whole answer; otherwise "error" and "error_description".
QX_DECLARE_INSPECTOR(QXCryptoInspectorProxy, QXInspectorProxy);
// As the crypto inspector; "error" "invalid_token" starts the unauthorised handling.
QX_DECLARE_INSPECTOR(QXStockEngineInspectorProxy, QXInspectorProxy);
// As the crypto inspector, with the texts from "msg" (English) or "msgCn".
QX_DECLARE_INSPECTOR(QXWatchlistInspectorProxy, QXInspectorProxy);
// "code" 200 and a 2xx status; texts from "message"; "invalid_token" as the quote inspector.
QX_DECLARE_INSPECTOR(QXStockDiscoveryInspectorProxy, QXInspectorProxy);

// "data" of the answer; failures are non-2xx answers {"code", "message", "description"}, or
// 2xx answers without "data" whose "code" is neither 0 nor 200.
QX_DECLARE_INSPECTOR(QXFuturesEngineInspectorProxy, QXInspectorProxy);

// "ret" 0 gives "data"; any other "ret" is a failure with "error" and "msg".
QX_DECLARE_INSPECTOR(QXEPSInspectorProxy, QXInspectorProxy);
QX_DECLARE_INSPECTOR(QXPushEngineInspectorProxy, QXEPSInspectorProxy);

// A 2xx status gives "data"; otherwise "error" and "error_description" with the status.
QX_DECLARE_INSPECTOR(QXMessageServiceProxy, QXInspectorProxy);

// A 2xx status gives "data"; otherwise "status", "message" and "code".
QX_DECLARE_INSPECTOR(QXCommunityServiceEngineInspectorProxy, QXInspectorProxy);
// As the community service inspector, but success gives the whole answer.
QX_DECLARE_INSPECTOR(QXCommunityEngineInspectorProxy, QXInspectorProxy);
QX_DECLARE_INSPECTOR(QXPlayAnalyticsEngineInspectorProxy, QXCommunityEngineInspectorProxy);

// "code" 200 gives "data"; otherwise the record of failedModelOfResponseObject().
class QXPaymentInspectorProxy : public QXInspectorProxy {
public:
    static const QXPaymentInspectorProxy &shared();
    void inspectorForURLResponse(const QXURLResponsePtr &response, const qx::Value &responseObject,
                                 const std::optional<qx::Error> &error,
                                 const QXInspectorResult &callback) const override;
    // error_code from "code" (a number or numeric text; 0 otherwise), texts from "message".
    static QXHTTPFailedInfoModel failedModelOfResponseObject(const qx::Value &responseObject);
};

// "status" "ok" gives the whole answer; otherwise the compiled error.
class QXFAEngineInspectorProxy : public QXInspectorProxy {
public:
    static const QXFAEngineInspectorProxy &shared();
    void inspectorForURLResponse(const QXURLResponsePtr &response, const qx::Value &responseObject,
                                 const std::optional<qx::Error> &error,
                                 const QXInspectorResult &callback) const override;
    // The given error (or a new -1 error) carrying the answer and a record of "msg" and "status".
    static qx::Error compileResponseObject(const qx::Value &responseObject, const std::optional<qx::Error> &error);
};

// "ret" 0 gives the whole answer; texts from "msgCn"/"msg" by language. HTTP 401 starts
// the unauthorised handling (on the main thread).
QX_DECLARE_INSPECTOR(QXStockTradeEngineInspectorProxy, QXInspectorProxy);

// "code" 200 gives the whole answer, "status" "ok" gives "data"; failures carry "msg",
// "status" and the service's "code". HTTP 401 as the trade inspector.
class QXOminibusTradeEngineInspectorProxy : public QXInspectorProxy {
public:
    static const QXOminibusTradeEngineInspectorProxy &shared();
    void inspectorForURLResponse(const QXURLResponsePtr &response, const qx::Value &responseObject,
                                 const std::optional<qx::Error> &error,
                                 const QXInspectorResult &callback) const override;
    static qx::Error _compilErrorResponse(const qx::Value &responseObject, const std::optional<qx::Error> &error);
};

class QXBaasTradeInspenctProxy : public QXOminibusTradeEngineInspectorProxy {
public:
    static const QXBaasTradeInspenctProxy &shared();
};
