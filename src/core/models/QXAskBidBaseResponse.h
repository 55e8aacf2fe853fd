// The order book as the order-book views read it: two lists of price levels, `ask` (offers) and
// `bid` (bids), each in the order the source sent it. A market's response class reads its own
// shape of answer; compileAskBid() turns it into the two lists, fills them with empty levels up
// to the market's fixed depth and tags every level with its side, its position and the response
// that owns it.
//
// The works that build responses live in the data layer; a response only knows them through
// QXAskBidWorkSource (held weakly), from which it copies the security and both formatters.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/utilities/QXNumberFormatter.h"
#include "platform/number.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QXSecurity;
class QXAskBidBaseResponse;

// What a response takes from the work that produced it.
class QXAskBidWorkSource {
public:
    virtual ~QXAskBidWorkSource() = default;
    virtual std::shared_ptr<QXSecurity> security() const = 0;
    virtual const QXNumberFormatter &priceFormatter() const = 0;
    virtual const qx::NumberFormatter &volumeFormatter() const = 0;
};

// One price level, mapped from a level object whose keys are the property names.
class QXAskBidBaseModel : public QXBaseModel {
public:
    using QXBaseModel::QXBaseModel;
#define QX_ASK_BID_LEVEL_FIELDS(X)                                                                           \
    X(QXOptionalDecimal, price, setPrice)                                                                    \
    X(QXOptionalDecimal, size, setSize)                                                                      \
    X(QXOptionalDecimal, count, setCount)                                                                    \
    X(QXOptionalDecimal, yield, setYield)                                                                    \
    X(QVariantList, subVolume, setSubVolume)                                                                 \
    X(QXOptionalDecimal, prePrice, setPrePrice)                                                              \
    X(QXOptionalDecimal, preVolume, setPreVolume)                                                            \
    X(QString, partCode, setPartCode)                                                                        \
    X(QString, code, setCode)
    QX_ASK_BID_LEVEL_FIELDS(QX_MODEL_PROPERTY)

    // The quantity; the "size" when no "volume" was given.
    const QXOptionalDecimal &volume() const {
        return m_volume ? m_volume : size();
    }
    void setVolume(const QXOptionalDecimal &volume) {
        m_volume = volume;
    }

    // Set by compileAskBid.
    bool isAsk() const {
        return m_isAsk;
    }
    void setIsAsk(bool isAsk) {
        m_isAsk = isAsk;
    }
    std::optional<qint64> index() const {
        return m_index;
    }
    void setIndex(std::optional<qint64> index) {
        m_index = index;
    }
    std::shared_ptr<QXAskBidBaseResponse> rootNode() const {
        return m_rootNode.lock();
    }
    void setRootNode(const std::shared_ptr<QXAskBidBaseResponse> &root) {
        m_rootNode = root;
    }

    // A level from {"price", "volume", ...}; nothing for an empty dictionary.
    static std::shared_ptr<QXAskBidBaseModel> modelWithKeyValues(const QVariantMap &keyValues);

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QXOptionalDecimal m_volume;
    bool m_isAsk = false;
    std::optional<qint64> m_index;
    std::weak_ptr<QXAskBidBaseResponse> m_rootNode;
};

using QXAskBidLevels = QList<std::shared_ptr<QXAskBidBaseModel>>;

class QXAskBidBaseResponse : public QXBaseModel, public std::enable_shared_from_this<QXAskBidBaseResponse> {
public:
    using QXBaseModel::QXBaseModel;

    const QXAskBidLevels &ask() const { return m_ask; }
    void setAsk(const QXAskBidLevels &ask) { m_ask = ask; }
    const QXAskBidLevels &bid() const { return m_bid; }
    void setBid(const QXAskBidLevels &bid) { m_bid = bid; }
    const QXAskBidLevels &askHist() const { return m_askHist; }
    void setAskHist(const QXAskBidLevels &levels) { m_askHist = levels; }
    const QXAskBidLevels &bidHist() const { return m_bidHist; }
    void setBidHist(const QXAskBidLevels &levels) { m_bidHist = levels; }
#define QX_ASK_BID_QUOTE_FIELDS(X)                                                                           \
    X(QXOptionalDecimal, high, setHigh)                                                                      \
    X(QXOptionalDecimal, low, setLow)                                                                        \
    X(QXOptionalDecimal, latestPrice, setLatestPrice)                                                        \
    X(QXOptionalDecimal, preClose, setPreClose)                                                              \
    X(QXOptionalDecimal, midPrice, setMidPrice)                                                              \
    X(QXOptionalDecimal, askBidSpread, setAskBidSpread)
    QX_ASK_BID_QUOTE_FIELDS(QX_MODEL_PROPERTY)

    // Copied from the work by setAskBidWork.
    const std::shared_ptr<QXSecurity> &security() const {
        return m_security;
    }
    const std::optional<QXNumberFormatter> &priceFormatter() const {
        return m_priceFormatter;
    }
    const std::optional<qx::NumberFormatter> &volumeFormatter() const {
        return m_volumeFormatter;
    }
    std::shared_ptr<QXAskBidWorkSource> askBidWork() const {
        return m_askBidWork.lock();
    }
    // Holds the work weakly and copies its security and formatters.
    void setAskBidWork(const std::shared_ptr<QXAskBidWorkSource> &work);

    // The number of levels each list is filled to; 0 leaves the lists as built.
    virtual int defaultDepth() const {
        return 0;
    }
    // The market's own fields into the two lists (overrides end by calling this), then the fixed
    // depth and the tags of every level.
    virtual void compileAskBid();
    // The dictionary handed to embedded pages that ask for the book; none in the base.
    virtual std::optional<QVariantMap> dataForWeb() const {
        return std::nullopt;
    }

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QXAskBidLevels m_ask;
    QXAskBidLevels m_bid;
    QXAskBidLevels m_askHist;
    QXAskBidLevels m_bidHist;
    std::shared_ptr<QXSecurity> m_security;
    std::optional<QXNumberFormatter> m_priceFormatter;
    std::optional<qx::NumberFormatter> m_volumeFormatter;
    std::weak_ptr<QXAskBidWorkSource> m_askBidWork;
};
