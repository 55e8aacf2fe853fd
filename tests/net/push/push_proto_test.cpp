// Round trips of the envelope, notification, asset and quote-answer messages through their
// wire form, with the presence rules their readers rely on.
#include "auth.pb.h"
#include "bff_push.pb.h"
#include "common.pb.h"
#include "quote_common.pb.h"
#include "unified_asset_snapshot.pb.h"

#include <gtest/gtest.h>

namespace push_proto_test {

template <class M> M roundTrip(const M &message) {
    std::string wire;
    EXPECT_TRUE(message.SerializeToString(&wire));
    M back;
    EXPECT_TRUE(back.ParseFromString(wire));
    return back;
}

TEST(PushProto, EnvelopeCarriesTheAnswerAsAny) {
    com::quarnhold::quote::GlobalFundamentalsPB answer;
    auto *item = answer.add_items();
    item->set_symbol("AAPL");
    item->set_floatshares(15'000'000'000LL);
    item->set_roe("0.25");
    com::quarnhold::common::ApiResultPB envelope;
    envelope.set_ret(0);
    envelope.set_servertime(1704164645000LL);
    envelope.mutable_data()->PackFrom(answer);
    EXPECT_EQ(envelope.data().type_url(), "type.googleapis.com/com.quarnhold.quote.GlobalFundamentalsPB");

    const auto back = roundTrip(envelope);
    ASSERT_TRUE(back.has_data());
    com::quarnhold::quote::GlobalFundamentalsPB unpacked;
    ASSERT_TRUE(back.data().UnpackTo(&unpacked));
    ASSERT_EQ(unpacked.items_size(), 1);
    EXPECT_EQ(unpacked.items(0).symbol(), "AAPL");
    EXPECT_EQ(unpacked.items(0).floatshares(), 15'000'000'000LL);
    // Another type named in the URL gives no answer.
    com::quarnhold::quote::BondDetailsPB wrong;
    EXPECT_FALSE(back.data().UnpackTo(&wrong));

    com::quarnhold::common::LongArrayPB times;
    times.add_list(930);
    times.add_list(1600);
    com::quarnhold::quote::BondDetailPB bond;
    *bond.add_openandclosetimes() = times;
    EXPECT_EQ(roundTrip(bond).openandclosetimes(0).list(1), 1600);
}

TEST(PushProto, NotificationsAndPresence) {
    AppConfigNotification empty;
    empty.set_msg("");
    EXPECT_TRUE(roundTrip(empty).has_msg()); // present though empty
    EXPECT_FALSE(roundTrip(AppConfigNotification()).has_msg());

    ams::push::DeviceSignin signin;
    signin.set_signin_device_id("D-2");
    signin.set_signin_at(1704164645000LL);
    const auto back = roundTrip(signin);
    EXPECT_EQ(back.signin_device_id(), "D-2");
    EXPECT_EQ(back.signin_at(), 1704164645000LL);
}

TEST(PushProto, AssetSnapshotKeepsWrappersMapsAndTheOneof) {
    com::quarnhold::alpha::asset::UnifiedAssetSnapshot snapshot;
    auto *account = snapshot.add_assetandpositionsnapshot();
    account->set_accountid(5001);
    account->set_segtype("SEC");
    auto *asset = account->mutable_assetsnapshot();
    asset->set_cashbalance(1234.5);
    asset->mutable_totaltodaypnl()->set_value(0.0);
    (*asset->mutable_forexratemap())["HKD"] = 0.128;
    auto *position = account->add_positionsnapshot();
    position->set_symbol("AAPL");
    position->mutable_ccresp()->add_tradecontractkeys()->set_symbol("AAPL");
    snapshot.mutable_totalassetsummarysnapshot()->set_currency("USD");

    const auto back = roundTrip(snapshot);
    const auto &a = back.assetandpositionsnapshot(0);
    EXPECT_EQ(a.accountid(), 5001);
    EXPECT_TRUE(a.assetsnapshot().has_totaltodaypnl()); // zero, but supplied
    EXPECT_FALSE(a.assetsnapshot().has_totalyesterdaypnl());
    EXPECT_DOUBLE_EQ(a.assetsnapshot().forexratemap().at("HKD"), 0.128);
    EXPECT_EQ(a.positionsnapshot(0).secTypeInfo_case(),
              com::quarnhold::alpha::asset::PositionSnapshot::kCcResp);
    EXPECT_EQ(back.totalassetsummarysnapshot().currency(), "USD");
}

} // namespace push_proto_test
