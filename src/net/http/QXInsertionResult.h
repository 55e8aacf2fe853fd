// The answer of an insertion work: an alternative channel (the push gateway) that a request
// of the typed layer is offered to before HTTP.
#pragma once

#include "net/http/QXHTTP.h"

#include <QByteArray>

#include <optional>

class QXInsertionResult {
public:
    enum class Kind { successed, failure, reconnection };

    // The channel answered: the bytes of the answer and what the channel decoded from them.
    static QXInsertionResult successed(QByteArray data, QXHTTP::RespType respType);
    // The channel failed. With an error the request fails with it (a request error as it is,
    // any other error wrapped as `any`); without one the request goes over HTTP.
    static QXInsertionResult failure(std::optional<QXHTTP::ReqError> error);
    static QXInsertionResult failure(const qx::Error &error);
    // The channel cannot carry the request now; it goes over HTTP.
    static QXInsertionResult reconnection();

    Kind kind() const { return m_kind; }
    const QByteArray &data() const { return m_data; }
    // The decoded answer of `successed`.
    const std::optional<QXHTTP::RespType> &respType() const { return m_respType; }
    // The error of `failure`, already as a request error.
    const std::optional<QXHTTP::ReqError> &error() const { return m_error; }

private:
    explicit QXInsertionResult(Kind kind)
        : m_kind(kind) {}

    Kind m_kind;
    QByteArray m_data;
    std::optional<QXHTTP::RespType> m_respType;
    std::optional<QXHTTP::ReqError> m_error;
};
