// The asset records of an omnibus account as the asset work keeps them: one record per
// segment, the account record holding them, and the aggregated summary over all segments.
// Each keeps the server's fields by name; readers take numbers as decimals.
#pragma once

#include "platform/decimal.h"
#include "platform/value.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace google::protobuf {
class Message;
}

class QXAssetValues {
public:
    QXAssetValues() = default;
    explicit QXAssetValues(QVariantMap values)
        : m_values(std::move(values)) {}
    // The scalar fields of a pushed message by their names.
    static QVariantMap valuesOfMessage(const google::protobuf::Message &message);

    const QVariantMap &keyValues() const { return m_values; }
    qx::Value value(const QString &key) const { return m_values.value(key); }
    std::optional<qx::Decimal> decimal(const QString &key) const;
    QString currency() const { return m_values.value(QStringLiteral("currency")).toString(); }
    std::optional<qx::Decimal> netLiquidation() const { return decimal(QStringLiteral("netLiquidation")); }
    std::optional<qx::Decimal> cashBalance() const { return decimal(QStringLiteral("cashBalance")); }

private:
    QVariantMap m_values;
};

class QXBSSubAccountAsset : public QXAssetValues {
public:
    using QXAssetValues::QXAssetValues;
};

class QXBSAccountAsset : public QXAssetValues {
public:
    using QXAssetValues::QXAssetValues;
    std::shared_ptr<QXBSSubAccountAsset> sec, fut, digi, fund;
    // The record of a segment (1, 2, 4, 8); none for any other value.
    std::shared_ptr<QXBSSubAccountAsset> ofSegment(quint64 segment) const;
    void setOfSegment(quint64 segment, std::shared_ptr<QXBSSubAccountAsset> asset);
};

class QXAggregateAsset : public QXAssetValues {
public:
    using QXAssetValues::QXAssetValues;
};

// The asset record of a broker-routed account: the service's fields under the model's names
// (see fromServiceItem), told its segment (SEC).
class QXIBAccountAsset : public QXAssetValues {
public:
    using QXAssetValues::QXAssetValues;
    // The first item of the broker-linked asset answer as the record keeps it: the server's
    // "maintMarginReq", "availableFunds", "excessLiquidity" and "sma" also under
    // "maintainMarginReq", "availableEE", "excessLiquidation" and "overnightLiquidation"; a
    // "capability" of "Cash" or "Reg T Margin" becomes "accountType" "CASH" or "MARGIN".
    static std::shared_ptr<QXIBAccountAsset> fromServiceItem(const QVariantMap &item);
    qint64 accountSubType() const { return m_accountSubType; }
    void setAccountSubType(qint64 subType) { m_accountSubType = subType; }
    QString accountType() const { return value(QStringLiteral("accountType")).toString(); }

private:
    qint64 m_accountSubType = 0;
};

// The cash of one currency a broker-routed account may spend.
class QXMaxAvailableCash : public QXAssetValues {
public:
    using QXAssetValues::QXAssetValues;
    static std::shared_ptr<QXMaxAvailableCash> parseJson(const QVariantMap &json) {
        return std::make_shared<QXMaxAvailableCash>(json);
    }
};
