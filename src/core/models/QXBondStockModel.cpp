#include "core/models/QXBondStockModel.h"

#include "core/models/QXProtoDecimal.h"
#include "quote_common.pb.h"

void QXBondStockModel::mapFields(JSONObject::Mapper &mapper) {
    QXBaseStock::mapFields(mapper);
    QX_BOND_STOCK_FIELDS(QX_MODEL_MAP_PROPERTY)
    if (mapper.direction() == JSONObject::Mapper::Direction::toJSON && !mapper.fieldRecorder() &&
        !m_currency.isNull())
        mapper[QStringLiteral("tradeCurrency")].setValue(m_currency);
}

bool QXBondStockModel::assignPropertiesFromProtoQuotes(const QXProtoQuote &q) {
    const bool result = QXBaseStock::assignPropertiesFromProtoQuotes(q);
    QX_PROTO_DECIMAL(q, ytm, setYtm);
    QX_PROTO_DECIMAL(q, askyield, setAskYield);
    QX_PROTO_DECIMAL(q, bidyield, setBidYield);
    return result;
}

QXBondContractState QXBondStockModel::contractState() const {
    return contractState(QXServerTimestampHook()());
}

QXBondContractState QXBondStockModel::contractState(double now) const {
    const double maturity = m_maturityDate.value_or(qx::Decimal()).toDouble();
    if (!(maturity > 0)) return QXBondContractStateNormal;
    if (now < maturity - 604800000.0) return QXBondContractStateNormal;
    if (now >= maturity + 86400000.0) return QXBondContractStateMatured;
    return QXBondContractStateNearMaturity;
}

void QXBondYieldStockModel::mapFields(JSONObject::Mapper &mapper) {
    QXBaseStock::mapFields(mapper);
    JSONObject::mapField(m_ytm, mapper[QStringLiteral("ytm")]);
}

namespace qx_bond_stock_detail {

QXOptionalDecimal number(double value) {
    return qx::Decimal::fromDouble(value);
}

} // namespace qx_bond_stock_detail

std::shared_ptr<QXBaseStock> QXBondStockInstanceWithMessage(const google::protobuf::Message &message) {
    using qx_bond_stock_detail::number;
    const auto *m = dynamic_cast<const com::quarnhold::quote::BondDetailPB *>(&message);
    if (!m) return std::make_shared<QXBaseStock>(QXBaseModel::fromMessage);
    std::shared_ptr<QXBaseStock> record;
    if (m->sectype() == "BOND") {
        auto bond = std::make_shared<QXBondStockModel>(QXBaseModel::fromMessage);
        bond->setBondType(qx_proto::text(m->bondtype()));
        bond->setBondTypeName(qx_proto::text(m->bondtypename()));
        bond->setSubType(qx_proto::text(m->subtype()));
        bond->setYtm(number(m->ytm()));
        bond->setAskYield(number(m->askyield()));
        bond->setBidYield(number(m->bidyield()));
        bond->setCouponDate(qx::Decimal(m->coupondate()));
        bond->setCouponRate(number(m->couponrate()));
        bond->setMaturityDate(qx::Decimal(m->maturitydate()));
        bond->setIssuePrice(number(m->issueprice()));
        bond->setCouponFrequency(qx_proto::text(m->couponfrequency()));
        bond->setRemainYears(number(m->remainyears()));
        bond->setRemains(qx_proto::text(m->remains()));
        bond->setAccruedInterest(number(m->accruedinterest()));
        bond->setMacDuration(number(m->macduration()));
        bond->setModDuration(number(m->modduration()));
        bond->setConvexity(number(m->convexity()));
        bond->setIssuer(qx_proto::text(m->issuer()));
        bond->setParValue(number(m->parvalue()));
        bond->setIssueSize(number(m->issuesize()));
        bond->setIssueDate(qx::Decimal(m->issuedate()));
        bond->setCurrency(qx_proto::text(m->currency()));
        bond->setCusip(qx_proto::text(m->cusip()));
        bond->setTimeZone(qx_proto::text(m->timezone()));
        bond->setPriority(qx_proto::text(m->priority()));
        bond->setSector(qx_proto::text(m->sector()));
        bond->setRiskLocation(qx_proto::text(m->risklocation()));
        bond->setRedeemable(m->redeemable());
        bond->setLastTradingDate(qx::Decimal(m->lasttradingdate()));
        bond->setMinPurchaseAmount(number(m->minpurchaseamount()));
        record = bond;
    } else {
        auto yield = std::make_shared<QXBondYieldStockModel>(QXBaseModel::fromMessage);
        yield->setYtm(number(m->ytm()));
        record = yield;
    }
    record->setRiskRating(qx_proto::text(m->riskrating()));
    record->setRiskRatingText(qx_proto::text(m->riskratingtext()));
    record->setSymbol(qx_proto::text(m->symbol()));
    record->setSecType(qx_proto::text(m->sectype()));
    record->setMarket(qx_proto::text(m->market()));
    record->setMarketStatus(qx_proto::text(m->marketstatus()));
    record->setTimestamp(double(m->timestamp()));
    record->setLatestTime(qx_proto::text(m->latesttime()));
    record->setNameCN(qx_proto::text(m->namecn()));
    record->setOpen(number(m->open()));
    record->setHigh(number(m->high()));
    record->setLow(number(m->low()));
    record->setLatestPrice(number(m->latestprice()));
    record->setPreClose(number(m->preclose()));
    record->setAskPrice(number(m->askprice()));
    record->setBidPrice(number(m->bidprice()));
    record->setChange(number(m->change()));
    record->setMaxScale(qx::Number(qint64(m->maxscale())));
    QXTimeRangeList times;
    for (const auto &entry : m->openandclosetimes()) {
        QList<double> pair;
        for (const auto value : entry.list())
            pair.append(double(value));
        times.append(pair);
    }
    record->setOpenAndCloseTimeList(times);
    return record;
}
