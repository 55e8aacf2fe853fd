#include "core/models/QXBondStockModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "quote.pb.h"
#include "quote_common.pb.h"
#include "support/decimal_text.h"

#include <gtest/gtest.h>

using com::quarnhold::quote::Quote;

namespace {

using qx::test::dec;

void setDecimal(Quote::OffsetDecimal *field, qint64 longVal, int offset) {
    field->set_longval(longVal);
    field->set_offset(offset);
}

// The message as it comes off the wire.
Quote wire(const Quote &message) {
    Quote decoded;
    EXPECT_TRUE(decoded.ParseFromString(message.SerializeAsString()));
    return decoded;
}

} // namespace

TEST(QXProtoQuoteTest, OnlyCarriedFieldsChangeAndAuctionsAreReplaced) {
    QXUSStockModel stock;
    stock.setOpen(dec("10"));
    stock.setAskPartCode("NSDQ");
    auto oldAuction = std::make_shared<QXAuctionPriceModel>();
    stock.setAuctionPricing(oldAuction);

    Quote q;
    q.set_symbol("AAPL");
    q.set_timestamp(1704164645000);
    setDecimal(q.mutable_latestprice(), 18925, 2);
    setDecimal(q.mutable_askprice(), -5, 0); // a negative price, unscaled
    q.mutable_latesttime()->set_value("16:00:00 EST");
    EXPECT_TRUE(stock.assignPropertiesFromProtoQuotes(wire(q)));
    EXPECT_EQ(stock.latestPrice(), dec("189.25"));
    EXPECT_EQ(stock.askPrice(), dec("-5"));
    EXPECT_EQ(stock.askPartCode(), ""); // the message's empty code
    EXPECT_EQ(stock.latestTime(), "16:00:00 EST");
    EXPECT_EQ(stock.timestamp(), 1704164645000.0);
    EXPECT_EQ(stock.open(), dec("10"));
    EXPECT_FALSE(stock.bidPrice());
    EXPECT_FALSE(stock.auctionPricing()); // cleared by a push without it
    EXPECT_FALSE(stock.hourTrading());

    Quote auction;
    auto *a = auction.mutable_auctionpricing();
    setDecimal(a->mutable_auctionprice(), 1234, -1);
    a->set_auctionvolume(0);
    a->set_referencetime(99);
    stock.assignPropertiesFromProtoQuotes(wire(auction));
    ASSERT_TRUE(stock.auctionPricing());
    EXPECT_EQ(stock.auctionPricing()->auctionPrice(), dec("1234"));
    EXPECT_FALSE(stock.auctionPricing()->auctionVolume());
    EXPECT_EQ(stock.auctionPricing()->referenceTime(), 99);
    EXPECT_EQ(stock.latestPrice(), dec("189.25"));
}

TEST(QXProtoQuoteTest, ExtendedHoursSplitByTag) {
    QXUSStockModel stock;
    Quote volumeOnly;
    setDecimal(volumeOnly.mutable_hourtradingvolume(), 500, 0);
    stock.assignPropertiesFromProtoQuotes(wire(volumeOnly));
    ASSERT_TRUE(stock.hourTrading());
    EXPECT_EQ(stock.hourTrading()->volume(), dec("500"));
    EXPECT_FALSE(stock.preHourTrading());
    EXPECT_FALSE(stock.postHourTrading());

    Quote pre;
    pre.mutable_hourtradingtag()->set_value("盘前");
    setDecimal(pre.mutable_hourtradinglatestprice(), 1901, 1);
    stock.assignPropertiesFromProtoQuotes(wire(pre));
    ASSERT_TRUE(stock.preHourTrading());
    EXPECT_EQ(stock.preHourTrading()->tag(), "盘前"); // the first copy is whole
    EXPECT_EQ(stock.preHourTrading()->latestPrice(), dec("190.1"));
    EXPECT_NE(stock.preHourTrading(), stock.hourTrading());

    Quote post;
    post.mutable_hourtradingtag()->set_value("盘后");
    setDecimal(post.mutable_hourtradinglatestprice(), 1899, 1);
    stock.assignPropertiesFromProtoQuotes(wire(post));
    EXPECT_EQ(stock.postHourTrading()->latestPrice(), dec("189.9"));
    EXPECT_EQ(stock.preHourTrading()->latestPrice(), dec("190.1"));

    Quote overnight;
    overnight.mutable_overnightlatesttime()->set_value("20:01");
    stock.assignPropertiesFromProtoQuotes(wire(overnight));
    ASSERT_TRUE(stock.overnightTrading());
    EXPECT_EQ(stock.overnightTrading()->latestTime(), "20:01");
    EXPECT_FALSE(stock.overnightTrading()->latestPrice());

    Quote none;
    none.set_symbol("AAPL");
    const auto before = stock.hourTrading();
    stock.assignPropertiesFromProtoQuotes(wire(none));
    EXPECT_EQ(stock.hourTrading(), before);
}

TEST(QXProtoQuoteTest, MarketExtensionsOddLotsYieldsGreyMarketAndOptions) {
    QXSIStockModel si;
    auto previous = std::make_shared<QXSIStockOddLotAskBidModel>();
    si.setOddLot(previous);
    Quote empty;
    empty.mutable_oddlot();
    si.assignPropertiesFromProtoQuotes(wire(empty));
    EXPECT_EQ(si.oddLot(), previous);
    Quote bidOnly;
    setDecimal(bidOnly.mutable_oddlot()->mutable_bidprice(), 101, 2);
    bidOnly.mutable_oddlot()->set_bidpartcode("SGX");
    si.assignPropertiesFromProtoQuotes(wire(bidOnly));
    ASSERT_NE(si.oddLot(), previous);
    EXPECT_EQ(si.oddLot()->bidPrice(), dec("1.01"));
    EXPECT_FALSE(si.oddLot()->askPrice());
    EXPECT_TRUE(si.oddLot()->askPartCode().isNull());

    QXBondStockModel bond;
    bond.setYtm(dec("4"));
    Quote yields;
    setDecimal(yields.mutable_bidyield(), 4125, 3);
    bond.assignPropertiesFromProtoQuotes(wire(yields));
    EXPECT_EQ(bond.ytm(), dec("4"));
    EXPECT_EQ(bond.bidYield(), dec("4.125"));

    QXHKStockModel hk;
    Quote grey;
    grey.set_timestamp(100);
    setDecimal(grey.mutable_latestprice(), 55, 1);
    hk.assignGreyPropertiesFromProtoQuotes(wire(grey)); // no record: nothing is created
    EXPECT_FALSE(hk.greyFullDetail());
    hk.setGreyFullDetail(std::make_shared<QXHKGreyMarketDetailModel>());
    hk.greyFullDetail()->setTimestamp(qx::Decimal(200));
    hk.assignGreyPropertiesFromProtoQuotes(wire(grey)); // older: ignored
    EXPECT_FALSE(hk.greyFullDetail()->latestPrice());
    grey.set_timestamp(200);
    hk.assignGreyPropertiesFromProtoQuotes(wire(grey)); // equal: applied
    EXPECT_EQ(hk.greyFullDetail()->latestPrice(), dec("5.5"));

    QXUSOptionModel option;
    Quote amount;
    setDecimal(amount.mutable_hourtradingamount(), 7, 0);
    EXPECT_TRUE(option.assignPropertiesFromProtoQuotes(wire(amount)));
    ASSERT_TRUE(option.hourTrading());
    EXPECT_EQ(option.hourTrading()->amount(), dec("7"));
}

TEST(QXProtoQuoteTest, BondRecordsFromBondDetailMessages) {
    com::quarnhold::quote::BondDetailPB detail;
    detail.set_symbol("US912828");
    detail.set_sectype("BOND");
    detail.set_market("BOND");
    detail.set_namecn("美国国债");
    detail.set_ytm(4.25);
    detail.set_maturitydate(1717200000000);
    detail.set_maxscale(3);
    detail.add_openandclosetimes()->add_list(1);
    detail.mutable_openandclosetimes(0)->add_list(2);
    auto record = QXBondStockInstanceWithMessage(detail);
    auto bond = std::dynamic_pointer_cast<QXBondStockModel>(record);
    ASSERT_TRUE(bond);
    EXPECT_EQ(bond->ytm(), dec("4.25"));
    EXPECT_EQ(bond->nameCN(), "美国国债");
    EXPECT_EQ(bond->maxScale(), qx::Number(3));
    EXPECT_EQ(bond->openAndCloseTimeList(), QXTimeRangeList({{1.0, 2.0}}));

    detail.set_sectype("BOND_YIELD");
    detail.set_symbol("US10Y.BOND");
    auto yield = std::dynamic_pointer_cast<QXBondYieldStockModel>(QXBondStockInstanceWithMessage(detail));
    ASSERT_TRUE(yield);
    EXPECT_EQ(yield->ytm(), dec("4.25"));

    const auto other = QXBondStockInstanceWithMessage(Quote());
    EXPECT_EQ(typeid(*other), typeid(QXBaseStock));
}
