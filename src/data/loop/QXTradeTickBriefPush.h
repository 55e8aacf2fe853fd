// The push side of the brief tick work: pushed trade ticks (category 12) translated into the
// dictionary form of a fetched tick page, and futures tick pages of the quote service (whose
// entries merge several trades) split into one tick per trade.
//
// Futures tick indexes: kFutIndexSlots × (the service's tick id) + the trade's position among
// the tick's merged trades; pushes and fetched pages number alike, and a cached tick's service
// tick id is its index ÷ kFutIndexSlots. A tick may merge more trades than a slot holds ten of,
// so the slots are wide; one that merges more trades than there are slots has the surplus
// folded into its last trade (logged), never onto the next tick's indexes.
#pragma once

#include "core/security/QXSecurity.h"
#include "platform/value.h"

#include <QList>
#include <QVariantMap>

#include <optional>

namespace com::quarnhold::quote {
class QuoteTick;
}

class QXTradeTickBriefPush {
public:
    using Messages = QList<const com::quarnhold::quote::QuoteTick *>;

    static constexpr qint64 kFutIndexSlots = 1000;

    // Stocks and everything that is neither an option nor a futures contract: "items" (with
    // "price", "volume", "time", "part", "type"), "beginIndex" and "endIndex" (shifted by the
    // first message's `snOffset` for US stocks), "serverTime" and "ret" 0.
    static QVariantMap translateSTKMqtt(const Messages &messages, const QXSecurity &security);
    // Options: as stocks without "type" and without the shift.
    static QVariantMap translateOptionMqtt(const Messages &messages);
    // Futures: one item per merged trade, with its own "index"; "priceOffset" and "serverTime".
    static QVariantMap translateFutMqtt(const Messages &messages);
    // The translation for the security's type (messages in push order; they are sorted by time).
    static QVariantMap translate(Messages messages, const QXSecurity &security);

    // A fetched futures page as one tick per trade, oldest first; nothing unless the answer is a
    // dictionary with an "items" list.
    static std::optional<QVariantMap> convertFromFutResponse(const qx::Value &answer);

    // The futures index of the k-th trade of a tick, and the tick id of an index.
    static qint64 futIndex(qint64 tickId, qint64 k) { return tickId * kFutIndexSlots + k; }
    static qint64 futTickId(qint64 index) { return index / kFutIndexSlots; }
};
