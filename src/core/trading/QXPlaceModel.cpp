#include "core/trading/QXPlaceModel.h"

QStringList QXPlaceModel::placeAttrs() const {
    if (settlementModeType == QXSettlementModeTypeCDP) return {QStringLiteral("CDP")};
    return {};
}

void QXPlaceModel::setInstTotalQuantity(const qx::Decimal &quantity) {
    if (quantity.isNaN()) return;
    const QString text = quantity.toString(); // positional, no trailing zeros
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const qint64 scale = dot < 0 ? 0 : text.size() - dot - 1;
    QString digits = text;
    if (dot >= 0) digits.remove(dot, 1);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok) return;
    instTotalQuantity = value;
    instTotalQuantityScale = scale;
}
