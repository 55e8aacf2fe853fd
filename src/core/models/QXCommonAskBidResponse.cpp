#include "core/models/QXCommonAskBidResponse.h"

QX_MODEL_MAP_FIELDS_IMPL(QXCommonAskBidResponse, QXAskBidBaseResponse, QX_COMMON_ASK_BID_FIELDS)

namespace {

std::shared_ptr<QXAskBidBaseModel> commonAskBidLevel(const QXOptionalDecimal &price,
                                                     const QXOptionalDecimal &size, const QString &partCode,
                                                     const QXOptionalDecimal &yield) {
    auto level = std::make_shared<QXAskBidBaseModel>();
    level->setPrice(price);
    level->setVolume(size);
    level->setPartCode(partCode);
    level->setYield(yield);
    return level;
}

QVariantList commonAskBidWebLevels(const QXAskBidLevels &levels) {
    QVariantList out;
    for (const auto &level : levels) {
        QVariantMap entry;
        if (level && level->volume())
            entry.insert(QStringLiteral("volume"), QVariant::fromValue(*level->volume()));
        if (level && level->price())
            entry.insert(QStringLiteral("price"), QVariant::fromValue(*level->price()));
        out.append(entry);
    }
    return out;
}

} // namespace

void QXCommonAskBidResponse::compileAskBid() {
    setAsk({commonAskBidLevel(askPrice(), askSize(), askPartCode(), askYield())});
    setBid({commonAskBidLevel(bidPrice(), bidSize(), bidPartCode(), bidYield())});
    QXAskBidBaseResponse::compileAskBid();
}

std::optional<QVariantMap> QXCommonAskBidResponse::dataForWeb() const {
    QVariantMap web{{QStringLiteral("ask"), commonAskBidWebLevels(ask())},
                    {QStringLiteral("bid"), commonAskBidWebLevels(bid())}};
    if (latestPrice()) web.insert(QStringLiteral("latestPrice"), QVariant::fromValue(*latestPrice()));
    if (preClose()) web.insert(QStringLiteral("preClose"), QVariant::fromValue(*preClose()));
    if (midPrice()) web.insert(QStringLiteral("midPrice"), QVariant::fromValue(*midPrice()));
    return web;
}
