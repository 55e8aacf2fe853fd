#include "core/models/QXAskBidBaseResponse.h"

#include "core/security/QXSecurity.h"

void QXAskBidBaseModel::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    QX_ASK_BID_LEVEL_FIELDS(QX_MODEL_MAP_PROPERTY)
    JSONObject::mapField(m_volume, mapper[QStringLiteral("volume")]);
}

std::shared_ptr<QXAskBidBaseModel> QXAskBidBaseModel::modelWithKeyValues(const QVariantMap &keyValues) {
    if (keyValues.isEmpty()) return nullptr;
    return JSONObject::modelFromJSON<QXAskBidBaseModel>(keyValues);
}

void QXAskBidBaseResponse::setAskBidWork(const std::shared_ptr<QXAskBidWorkSource> &work) {
    m_askBidWork = work;
    if (!work) return;
    m_security = work->security();
    m_priceFormatter = work->priceFormatter();
    m_volumeFormatter = work->volumeFormatter();
}

namespace {

void askBidPadAndTag(QXAskBidLevels &levels, int depth, bool isAsk,
                     const std::shared_ptr<QXAskBidBaseResponse> &root, bool indexed) {
    while (levels.size() < depth)
        levels.append(std::make_shared<QXAskBidBaseModel>());
    for (qsizetype i = 0; i < levels.size(); ++i) {
        // A list from the wire may hold gaps; a gap becomes an empty level.
        if (!levels[i]) levels[i] = std::make_shared<QXAskBidBaseModel>();
        levels[i]->setRootNode(root);
        levels[i]->setIsAsk(isAsk);
        if (indexed) levels[i]->setIndex(qint64(i));
    }
}

} // namespace

void QXAskBidBaseResponse::compileAskBid() {
    const int depth = defaultDepth();
    const std::shared_ptr<QXAskBidBaseResponse> root = weak_from_this().lock();
    askBidPadAndTag(m_ask, depth, true, root, true);
    askBidPadAndTag(m_bid, depth, false, root, true);
    askBidPadAndTag(m_askHist, 0, true, root, false);
    askBidPadAndTag(m_bidHist, 0, false, root, false);
}

void QXAskBidBaseResponse::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    JSONObject::mapField(m_ask, mapper[QStringLiteral("ask")]);
    JSONObject::mapField(m_bid, mapper[QStringLiteral("bid")]);
    QX_ASK_BID_QUOTE_FIELDS(QX_MODEL_MAP_PROPERTY)
}
