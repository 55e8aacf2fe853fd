// The key-value forms of decoded push messages, with the JSON key names the quote, order-book
// and notification models read, and the small value operations those models use when they read
// message fields directly: the number of a scaled decimal or a wrapper, a quote's latest price
// by session, and a grey-market message as a quote message or an order-book dictionary.
//
// Every operation is a pure function of the message. A missing field leaves its key out; an
// index past a parallel list leaves the key out (or gives 0 where the form says so); a message
// type without a key-value form gives nothing. Scaled values use exact decimals: an offset wider
// than a decimal can carry, or a price that does not fit 64 bits once its base is added, leaves
// that value out instead of giving a wrong number.
#pragma once

#include "platform/value.h"

#include <memory>
#include <optional>

class QXHKAskBidResponse;

namespace google::protobuf {
class Message;
}
namespace com::quarnhold::quote {
class Quote;
class Quote_OffsetDecimal;
class Quote_MinuteBar;
class HkGrey;
class HkGrey_OffsetDecimal;
class HkGrey_MinuteBar;
} // namespace com::quarnhold::quote
namespace com::quarnhold::common {
class LongArrayPB;
}

struct QXPushMessageValues {
    // Widest decimal offset a push may carry; wider ones give no value.
    static constexpr int kMaxOffset = 38;

    // offset > 0: longVal / 10^offset as a decimal; otherwise longVal as a 64-bit integer.
    // Nothing for an offset wider than kMaxOffset.
    static std::optional<qx::Value> numberValue(const com::quarnhold::quote::Quote_OffsetDecimal &value);
    static std::optional<qx::Value> numberValue(const com::quarnhold::quote::HkGrey_OffsetDecimal &value);
    // DoubleValue, Int32Value and Int64Value as double, 32-bit and 64-bit numbers; other messages
    // (and the scaled decimals above) through their own forms; nothing for any other message.
    static std::optional<qx::Value> numberValue(const google::protobuf::Message &value);
    // numberValue as an exact decimal.
    static std::optional<qx::Decimal> decimalNumberValue(const google::protobuf::Message &value);

    static com::quarnhold::quote::Quote_OffsetDecimal convertToQuoteDecimal(
        const com::quarnhold::quote::HkGrey_OffsetDecimal &value);
    static com::quarnhold::quote::Quote_MinuteBar convertToQuoteBar(const com::quarnhold::quote::HkGrey_MinuteBar &bar);
    // Only the timestamp, latest time, latest price and minute bar are carried.
    static com::quarnhold::quote::Quote convertToQuoteMessage(const com::quarnhold::quote::HkGrey &grey);
    // "ret", "serverTime", "ask" and "bid" levels; nothing when either side is empty.
    static std::optional<qx::ValueMap> convertToAskBidKeyValues(const com::quarnhold::quote::HkGrey &grey);
    // The order-book response model mapped from convertToAskBidKeyValues; none when that gives nothing.
    static std::shared_ptr<QXHKAskBidResponse> convertToHKAskBidResponse(const com::quarnhold::quote::HkGrey &grey);

    // The entries of the list as 64-bit integers, in order.
    static qx::ValueList numbersArray(const com::quarnhold::common::LongArrayPB &longArray);

    // The extended-hours latest price when present, else the latest price, else nothing.
    static std::optional<qx::Value> presentLatestPrice(const com::quarnhold::quote::Quote &quote);
    // Mode 2 with an overnight price: that price; otherwise presentLatestPrice.
    static std::optional<qx::Value> latestPriceFromPositionCalculateMode(const com::quarnhold::quote::Quote &quote,
                                                                         qint64 mode);
    // latestPriceFromPositionCalculateMode with the user's position profit-and-loss mode.
    static std::optional<qx::Value> tradablePresentLatestPrice(const com::quarnhold::quote::Quote &quote);

    // The key-value form of a decoded push message; nothing for a type without one.
    static std::optional<qx::ValueMap> keyValues(const google::protobuf::Message &message);
};
