#include "core/models/QXTradeTickResponse.h"

#include <algorithm>

QX_MODEL_MAP_FIELDS_IMPL(QXTradeTickMinuteStat, QXBaseModel, QX_TRADE_TICK_MINUTE_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXTradeTickResponse, QXBaseModel, QX_TRADE_TICK_RESPONSE_FIELDS)

namespace {

std::shared_ptr<QXTradeTickMinuteStat> tradeTickStatCopy(const QXTradeTickMinuteStat &stat) {
    return std::make_shared<QXTradeTickMinuteStat>(stat);
}

// The same minute seen by two pages: one minute over both index ranges.
void tradeTickWidenStat(QXTradeTickMinuteStat &stat, const QXTradeTickMinuteStat &other) {
    stat.setBeginIndex(std::min(stat.beginIndex(), other.beginIndex()));
    stat.setEndIndex(std::max(stat.endIndex(), other.endIndex()));
}

} // namespace

void QXTradeTickResponse::didMapFields(JSONObject::Mapper &mapper) {
    if (mapper.direction() == JSONObject::Mapper::Direction::fromJSON) {
        QXTradeTickMinuteStatList minutes = stats();
        minutes.removeAll(nullptr);
        setStats(minutes);
        QXTradeTickBriefItemList list = items();
        list.removeAll(nullptr);
        QXTradeTickNumberItems(list, beginIndex());
        setItems(list);
    }
    QXBaseModel::didMapFields(mapper);
}

std::shared_ptr<QXTradeTickResponse> QXTradeTickResponse::copy() const {
    auto out = std::make_shared<QXTradeTickResponse>(*this);
    QXTradeTickMinuteStatList minutes;
    for (const auto &stat : stats())
        minutes.append(tradeTickStatCopy(*stat));
    out->setStats(minutes);
    return out;
}

void QXTradeTickResponse::mergeToEnd(const QXTradeTickResponse &other) {
    QXTradeTickBriefItemList list = items();
    const qint64 last = list.isEmpty() ? beginIndex() - 1 : list.last()->index();
    for (const auto &item : other.items())
        if (item->index() > last) list.append(item);
    setItems(list);

    QXTradeTickMinuteStatList minutes = stats();
    for (const auto &stat : other.stats()) {
        if (!minutes.isEmpty() && minutes.last()->timestamp() == stat->timestamp()) {
            tradeTickWidenStat(*minutes.last(), *stat);
        } else if (minutes.isEmpty() || stat->timestamp() > minutes.last()->timestamp()) {
            minutes.append(tradeTickStatCopy(*stat));
        }
    }
    setStats(minutes);
    if (beginIndex() < 0 || (other.beginIndex() >= 0 && other.beginIndex() < beginIndex()))
        setBeginIndex(other.beginIndex());
    setEndIndex(std::max(endIndex(), other.endIndex()));
    setServerTime(std::max(serverTime(), other.serverTime()));
}

void QXTradeTickResponse::mergeFromHead(const QXTradeTickResponse &other) {
    const QXTradeTickBriefItemList own = items();
    const qint64 first = own.isEmpty() ? endIndex() + 1 : own.first()->index();
    QXTradeTickBriefItemList list;
    for (const auto &item : other.items())
        if (item->index() < first) list.append(item);
    list += own;
    setItems(list);

    const QXTradeTickMinuteStatList ownMinutes = stats();
    QXTradeTickMinuteStatList minutes;
    for (const auto &stat : other.stats()) {
        if (!ownMinutes.isEmpty() && stat->timestamp() >= ownMinutes.first()->timestamp()) {
            // The seam: the earlier page's part of our first minute widens it.
            if (stat->timestamp() == ownMinutes.first()->timestamp()) {
                auto seam = tradeTickStatCopy(*ownMinutes.first());
                tradeTickWidenStat(*seam, *stat);
                minutes.append(seam);
            }
            continue;
        }
        minutes.append(tradeTickStatCopy(*stat));
    }
    for (qsizetype i = 0; i < ownMinutes.size(); ++i)
        if (minutes.isEmpty() || ownMinutes[i]->timestamp() > minutes.last()->timestamp())
            minutes.append(ownMinutes[i]);
    setStats(minutes);
    if (other.beginIndex() >= 0 && (beginIndex() < 0 || other.beginIndex() < beginIndex()))
        setBeginIndex(other.beginIndex());
    setEndIndex(std::max(endIndex(), other.endIndex()));
    setServerTime(std::max(serverTime(), other.serverTime()));
}
