#include "net/http/QXInsertionResult.h"

QXInsertionResult QXInsertionResult::successed(QByteArray data, QXHTTP::RespType respType) {
    QXInsertionResult r(Kind::successed);
    r.m_data = std::move(data);
    r.m_respType = std::move(respType);
    return r;
}

QXInsertionResult QXInsertionResult::failure(std::optional<QXHTTP::ReqError> error) {
    QXInsertionResult r(Kind::failure);
    r.m_error = std::move(error);
    return r;
}

QXInsertionResult QXInsertionResult::failure(const qx::Error &error) {
    return failure(QXHTTP::ReqError::any(error));
}

QXInsertionResult QXInsertionResult::reconnection() {
    return QXInsertionResult(Kind::reconnection);
}
