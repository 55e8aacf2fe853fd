#include "data/loop/QXTradeTickBriefPush.h"

#include "core/utilities/QXCodePredicates.h"
#include "platform/decimal.h"
#include "platform/log.h"
#include "quote_tick.pb.h"

#include <algorithm>

namespace {

using QuoteTickMessage = com::quarnhold::quote::QuoteTick;

// (base + offset) × 10^-decimals, exactly.
qx::Value briefPushPrice(qint64 base, qint64 offset, int decimals) {
    const qint64 value = base + offset;
    const qx::Decimal raw = qx::Decimal::fromParts(std::uint64_t(value < 0 ? -value : value), 0, value < 0);
    qx::Decimal out;
    qx::Decimal::multiplyByPowerOf10(out, raw, -decimals, qx::RoundingMode::Plain);
    return qx::decimalValue(out);
}

// The ticks of stock and option messages; `withType` adds each tick's type character.
QVariantList briefPushPlainItems(const QXTradeTickBriefPush::Messages &messages, bool withType) {
    QVariantList items;
    for (const QuoteTickMessage *message : messages) {
        qint64 time = 0;
        for (int i = 0; i < message->price_size(); ++i) {
            QVariantMap tick;
            tick.insert(QStringLiteral("price"),
                        briefPushPrice(message->pricebase(), message->price(i), message->priceoffset()));
            if (i < message->volume_size()) tick.insert(QStringLiteral("volume"), qint64(message->volume(i)));
            if (i < message->partcode_size())
                tick.insert(QStringLiteral("part"), QString::fromStdString(message->partcode(i)));
            if (withType && i < int(message->ticktype().size()))
                tick.insert(QStringLiteral("type"),
                            QString(QLatin1Char(message->ticktype()[std::size_t(i)])));
            const qint64 step = i < message->time_size() ? message->time(i) : 0;
            time = i == 0 ? step : time + step;
            tick.insert(QStringLiteral("time"), time);
            items.append(tick);
        }
    }
    return items;
}

} // namespace

QVariantMap QXTradeTickBriefPush::translateSTKMqtt(const Messages &messages, const QXSecurity &security) {
    QVariantMap page;
    if (messages.isEmpty()) return page;
    const QuoteTickMessage &first = *messages.first();
    const QuoteTickMessage &last = *messages.last();
    qint64 begin = first.sn();
    qint64 end = last.sn() + last.price_size();
    if (QXCodePredicates::isUSMarketType(security.market()) && security.qx_secType() == QXSecTypeSTK &&
        first.snoffset() != 0) {
        begin += first.snoffset();
        end += first.snoffset();
    }
    page.insert(QStringLiteral("items"), briefPushPlainItems(messages, true));
    page.insert(QStringLiteral("beginIndex"), quint64(std::max<qint64>(begin, 0)));
    page.insert(QStringLiteral("endIndex"), quint64(std::max<qint64>(end, 0)));
    page.insert(QStringLiteral("serverTime"), qint64(first.timestamp()));
    page.insert(QStringLiteral("ret"), 0);
    return page;
}

QVariantMap QXTradeTickBriefPush::translateOptionMqtt(const Messages &messages) {
    QVariantMap page;
    if (messages.isEmpty()) return page;
    const QuoteTickMessage &last = *messages.last();
    page.insert(QStringLiteral("items"), briefPushPlainItems(messages, false));
    page.insert(QStringLiteral("beginIndex"), qint64(messages.first()->sn()));
    page.insert(QStringLiteral("endIndex"), qint64(last.sn() + last.price_size()));
    page.insert(QStringLiteral("serverTime"), qint64(messages.first()->timestamp()));
    page.insert(QStringLiteral("ret"), 0);
    return page;
}

QVariantMap QXTradeTickBriefPush::translateFutMqtt(const Messages &messages) {
    QVariantMap page;
    if (messages.isEmpty()) return page;
    QVariantList items;
    for (const QuoteTickMessage *message : messages) {
        qint64 time = 0;
        for (int i = 0; i < message->price_size(); ++i) {
            const qint64 step = i < message->time_size() ? message->time(i) : 0;
            time = i == 0 ? step : time + step;
            if (i >= message->mergedvols_size()) continue;
            const auto &merged = message->mergedvols(i);
            const qint64 trades = merged.mergetimes();
            if (trades <= 0) continue;
            const qx::Value price =
                briefPushPrice(message->pricebase(), message->price(i), message->priceoffset());
            const qint64 kept = std::min(trades, kFutIndexSlots);
            if (kept < trades)
                qx::log::warning(
                    "futures tick %1 of %2 merges %3 trades; the trades past %4 are folded into the last",
                    message->sn() + i, QString::fromStdString(message->symbol()), trades, kept);
            for (qint64 k = 0; k < kept; ++k) {
                qint64 volume = k < merged.vol_size() ? merged.vol(int(k)) : 0;
                if (k == kept - 1)
                    for (qint64 rest = kept; rest < std::min<qint64>(trades, merged.vol_size()); ++rest)
                        volume += merged.vol(int(rest));
                items.append(QVariantMap{{QStringLiteral("index"), futIndex(message->sn() + i, k)},
                                         {QStringLiteral("price"), price},
                                         {QStringLiteral("volume"), volume},
                                         {QStringLiteral("time"), time}});
            }
        }
    }
    page.insert(QStringLiteral("items"), items);
    page.insert(QStringLiteral("priceOffset"), qint32(messages.first()->priceoffset()));
    page.insert(QStringLiteral("serverTime"), qint64(messages.first()->timestamp()));
    return page;
}

QVariantMap QXTradeTickBriefPush::translate(Messages messages, const QXSecurity &security) {
    messages.removeAll(nullptr);
    std::stable_sort(
        messages.begin(), messages.end(),
        [](const QuoteTickMessage *a, const QuoteTickMessage *b) { return a->timestamp() < b->timestamp(); });
    const QXSecType type = security.qx_secType();
    if (type == QXSecTypeFUT) return translateFutMqtt(messages);
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) return translateOptionMqtt(messages);
    return translateSTKMqtt(messages, security);
}

std::optional<QVariantMap> QXTradeTickBriefPush::convertFromFutResponse(const qx::Value &answer) {
    if (answer.typeId() != QMetaType::QVariantMap) return std::nullopt;
    QVariantMap page = answer.toMap();
    const QVariant itemsValue = page.value(QStringLiteral("items"));
    if (itemsValue.typeId() != QMetaType::QVariantList) return std::nullopt;
    const int decimals = page.value(QStringLiteral("priceOffset")).toInt();
    QVariantList out;
    for (const QVariant &value : itemsValue.toList()) {
        if (value.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap item = value.toMap();
        QStringList parts = item.value(QStringLiteral("mergedVols")).toString().split(QLatin1Char('|'));
        const qint64 tickId = item.value(QStringLiteral("id")).toLongLong();
        if (parts.size() > kFutIndexSlots) {
            qx::log::warning("futures tick %1 merges %2 trades; the trades past %3 are folded into the last",
                             tickId, parts.size(), kFutIndexSlots);
            qint64 rest = 0;
            for (qsizetype j = kFutIndexSlots - 1; j < parts.size(); ++j)
                rest += parts[j].toLongLong();
            parts = parts.mid(0, kFutIndexSlots - 1);
            parts.append(QString::number(rest));
        }
        const QVariant rawPrice = item.value(QStringLiteral("price"));
        const qx::Decimal price =
            qx::isDecimalValue(rawPrice)
                ? rawPrice.value<qx::Decimal>()
                : qx::Decimal::fromString(rawPrice.isValid() ? rawPrice.toString() : QStringLiteral("0"));
        qx::Decimal scaled;
        qx::Decimal::multiplyByPowerOf10(scaled, price, -decimals, qx::RoundingMode::Plain);
        // Newest first in the page: the trades of a tick go in reverse so that the whole list
        // reads oldest first once reversed.
        for (qsizetype j = 0; j < parts.size(); ++j) {
            const qsizetype k = parts.size() - 1 - j;
            QVariantMap copy = item;
            copy.remove(QStringLiteral("mergedVols"));
            copy.remove(QStringLiteral("mergeTimes"));
            copy.insert(QStringLiteral("price"), qx::decimalValue(scaled));
            copy.insert(QStringLiteral("index"), futIndex(tickId, k));
            copy.insert(QStringLiteral("volume"), parts[k]);
            out.append(copy);
        }
    }
    std::reverse(out.begin(), out.end());
    page.insert(QStringLiteral("items"), out);
    return page;
}
