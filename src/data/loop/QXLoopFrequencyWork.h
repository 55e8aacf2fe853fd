// The named poll frequencies: every polling work asks for the interval of its loop by name.
//
// The values come once from the shipped table "config_loop_frequencies"
// ({"loopwork": {"frequency": {name: seconds}}}); each name answers, at every call, the
// requested value when one is set and lies within the name's bounds (inclusive), else the
// shipped value when within bounds, else the name's fallback. A missing table, a missing name,
// zero, a negative value or a non-number all end at the fallback.
#pragma once

#include "data/loop/QXBaseCore.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QXLoopFrequencyModel {
public:
    // The numbers of the dictionary under the known names (C-locale number texts are read too).
    static std::shared_ptr<QXLoopFrequencyModel> modelWithDictionary(const QVariantMap &dictionary);
    // Seconds; 0 for a name the dictionary lacks (NaN for a value that is not a number).
    double value(const QString &name) const { return m_values.value(name, 0); }
    void setValue(const QString &name, double seconds) { m_values.insert(name, seconds); }

private:
    QHash<QString, double> m_values;
};

class QXLoopFrequencyWork : public QXCoreWork {
public:
    struct Bounds {
        double minimum;
        double maximum;
        double fallback;
    };

    // The 37 names, in the table's order.
    static const QStringList &names();
    static std::optional<Bounds> boundsOf(const QString &name);

    // Reads the shipped table (or `asset` in its place) into the defaults.
    void startWork();
    void startWorkWithAsset(const QVariantMap &asset);
    // "loopwork" → "frequency" as dictionaries; nothing when either is missing or of another kind.
    static std::optional<QVariantMap> pickUpFrequencies(const QVariantMap &dictionary);
    // The shipped table, read once (an empty dictionary when missing or unreadable).
    static QVariantMap loopFrequencies();

    std::shared_ptr<const QXLoopFrequencyModel> defaultFrequencies() const;
    void setDefaultFrequencies(std::shared_ptr<const QXLoopFrequencyModel> frequencies);
    std::shared_ptr<const QXLoopFrequencyModel> requestedFrequencies() const;
    void setRequestedFrequencies(std::shared_ptr<const QXLoopFrequencyModel> frequencies);

    // Seconds for the name; 0 for an unknown name.
    double frequency(const QString &name) const;

#define QX_FREQUENCY(name)                                                                                   \
    double name() const { return frequency(QStringLiteral(#name)); }
    QX_FREQUENCY(marketFavorites)
    QX_FREQUENCY(position)
    QX_FREQUENCY(panelStatus)
    QX_FREQUENCY(chartPriceePoints)
    QX_FREQUENCY(fiveDay)
    QX_FREQUENCY(marketCorporates)
    QX_FREQUENCY(watchlist)
    QX_FREQUENCY(assets)
    QX_FREQUENCY(orderList)
    QX_FREQUENCY(relateStocks)
    QX_FREQUENCY(pricePointsSlow)
    QX_FREQUENCY(quotesLevel)
    QX_FREQUENCY(trend)
    QX_FREQUENCY(askBidAdition)
    QX_FREQUENCY(askBid)
    QX_FREQUENCY(pricePoints)
    QX_FREQUENCY(marketQuote)
    QX_FREQUENCY(stockDetail)
    QX_FREQUENCY(fundamentalDetail)
    QX_FREQUENCY(tick)
    QX_FREQUENCY(panelStatusNew)
    QX_FREQUENCY(deepAskbid)
    QX_FREQUENCY(usOptDeepAskBid)
    QX_FREQUENCY(orderBook)
    QX_FREQUENCY(watchlistThumbnail)
    QX_FREQUENCY(marketUpdown)
    QX_FREQUENCY(calcuateOptionChain)
    QX_FREQUENCY(ipoAskBid)
    QX_FREQUENCY(boardPackage)
    QX_FREQUENCY(boardPackageList)
    QX_FREQUENCY(tradeSummary)
    QX_FREQUENCY(quotesExpire)
    QX_FREQUENCY(optionComposite)
    QX_FREQUENCY(location)
    QX_FREQUENCY(institutionUpdate)
    QX_FREQUENCY(priceTickSizeTable)
    QX_FREQUENCY(repayContion)
#undef QX_FREQUENCY

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const QXLoopFrequencyModel> m_defaultFrequencies;
    std::shared_ptr<const QXLoopFrequencyModel> m_requestedFrequencies;
};
