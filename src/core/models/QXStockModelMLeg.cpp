// The multi-leg combination half of the stock model: combined symbols built from legs and parsed
// back, canonical leg order, leg ratios, the reversed combination and its request parameters.
#include "core/models/QXMLegStockModel.h"
#include "core/models/QXStockModel.h"
#include "core/utilities/QXDictionaryExtension.h"
#include "core/utilities/QXSecType.h"
#include "platform/log.h"

#include <algorithm>
#include <cstdlib>

namespace qx_stock_mleg_detail {

int naturalCompare(const QString &a, const QString &b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            QStringView ra = QStringView(a).mid(i, ei - i), rb = QStringView(b).mid(j, ej - j);
            while (ra.size() > 1 && ra.front() == u'0')
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == u'0')
                rb = rb.mid(1);
            if (ra.size() != rb.size()) return ra.size() < rb.size() ? -1 : 1;
            if (const int c = ra.compare(rb); c != 0) return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

int rightRank(const QString &right) {
    if (right.compare(u"CALL", Qt::CaseInsensitive) == 0) return 0;
    if (right.compare(u"PUT", Qt::CaseInsensitive) == 0) return 1;
    return -1;
}

quint64 gcd(quint64 a, quint64 b) {
    while (b != 0) {
        const quint64 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The first "|" part of a combined symbol, when it is a bare stock symbol (no blank).
std::optional<QString> leadingStockSymbol(const QString &text) {
    if (text.isEmpty()) return std::nullopt;
    const QString first = text.section(QLatin1Char('|'), 0, 0);
    if (first.isEmpty() || first.contains(QLatin1Char(' '))) return std::nullopt;
    return first;
}

bool isOptionLeg(const QXMLegStockModel &leg) {
    return leg.qx_secType() == QXSecTypeOPT || leg.qx_secType() == QXSecTypeFOPT;
}

QString legsDescription(const QList<QXMLegStockModelPtr> &legs) {
    QStringList texts;
    for (const QXMLegStockModelPtr &leg : legs)
        texts.append(leg ? leg->legSymbol() : QStringLiteral("<null>"));
    return texts.join(QStringLiteral(", "));
}

// Stock legs in their given order, then option legs in canonical order; other types dropped.
QList<QXMLegStockModelPtr> canonicalLegs(const QList<QXMLegStockModelPtr> &legs) {
    QList<QXMLegStockModelPtr> stocks, options;
    for (const QXMLegStockModelPtr &leg : legs) {
        if (!leg) continue;
        if (leg->qx_secType() == QXSecTypeSTK)
            stocks.append(leg);
        else if (isOptionLeg(*leg))
            options.append(leg);
    }
    std::stable_sort(options.begin(), options.end(),
                     [](const QXMLegStockModelPtr &a, const QXMLegStockModelPtr &b) {
                         return QXStockModel::legLessThan(*a, *b);
                     });
    return stocks + options;
}

} // namespace qx_stock_mleg_detail

bool QXStockModel::legLessThan(const QXMLegStockModel &a, const QXMLegStockModel &b) {
    if (const int c = qx_stock_mleg_detail::naturalCompare(a.expiry(), b.expiry()); c != 0) return c < 0;
    if (const int c = qx_stock_mleg_detail::naturalCompare(a.strike(), b.strike()); c != 0) return c < 0;
    const int ra = qx_stock_mleg_detail::rightRank(a.right()),
              rb = qx_stock_mleg_detail::rightRank(b.right());
    if (ra >= 0 && rb >= 0 && ra != rb) return ra < rb;
    return a.symbol() < b.symbol();
}

QString QXStockModel::symbolFromLegs(const QList<QXMLegStockModelPtr> &legs, const QString &stockSymbol,
                                     const std::optional<qx::Number> &comboContractShares) {
    if (stockSymbol.isNull()) {
        qx::log::error("缺少正股的symbol, 请检查数据! Legs: %1", qx_stock_mleg_detail::legsDescription(legs));
        return {};
    }
    updateLegRatiosWithLegs(legs, comboContractShares);
    QStringList parts{stockSymbol};
    for (const QXMLegStockModelPtr &leg : qx_stock_mleg_detail::canonicalLegs(legs)) {
        const QString text = leg->legSymbol();
        if (!text.isNull()) parts.append(text);
    }
    return parts.join(QLatin1Char('|'));
}

void QXStockModel::updateLegRatiosWithLegs(const QList<QXMLegStockModelPtr> &legs,
                                           const std::optional<qx::Number> &contractSize) {
    if (legs.isEmpty()) return;
    for (const QXMLegStockModelPtr &leg : legs)
        if (!leg || leg->ratio()) return;
    const bool hasStock = std::any_of(legs.begin(), legs.end(), [](const QXMLegStockModelPtr &leg) {
        return leg->qx_secType() == QXSecTypeSTK;
    });
    if (!hasStock) {
        for (const QXMLegStockModelPtr &leg : legs)
            if (!leg->count()) return;
        quint64 g = 0;
        for (const QXMLegStockModelPtr &leg : legs)
            g = qx_stock_mleg_detail::gcd(g, quint64(std::llabs(leg->count()->toInt64())));
        if (legs.size() == 1) g = 1;
        for (const QXMLegStockModelPtr &leg : legs) {
            // A zero divisor (every count 0) leaves the counts as they are.
            const qx::Decimal ratio = g == 0 ? qx::Decimal::nan() : *leg->count() / qx::Decimal(g);
            leg->setRatio(ratio.isNaN() ? *leg->count() : ratio);
        }
        return;
    }
    const qint64 shares = contractSize ? contractSize->toInt64() : 0;
    if (shares == 0) {
        for (const QXMLegStockModelPtr &leg : legs)
            leg->setRatio(leg->count());
        return;
    }
    QList<qint64> units;
    quint64 g = 0;
    for (const QXMLegStockModelPtr &leg : legs) {
        qint64 unit = leg->count() ? leg->count()->toInt64() : 1;
        if (leg->qx_secType() == QXSecTypeSTK) unit /= shares;
        units.append(unit);
        g = qx_stock_mleg_detail::gcd(g, quint64(std::llabs(unit)));
    }
    if (legs.size() == 1 || g == 0) g = 1; // every unit 0: the units themselves
    for (qsizetype i = 0; i < legs.size(); ++i) {
        qint64 ratio = units[i] / qint64(g);
        if (legs[i]->qx_secType() == QXSecTypeSTK) ratio *= shares;
        legs[i]->setRatio(qx::Decimal(ratio));
    }
}

QList<QXMLegStockModelPtr> QXStockModel::legsFromList(const QStringList &texts, const QString &market) {
    QList<QXMLegStockModelPtr> legs;
    for (const QString &text : texts) {
        auto leg = std::make_shared<QXMLegStockModel>();
        const QStringList parts = text.split(QLatin1Char(' '));
        if (parts.size() == 6) {
            leg->setSymbol(parts[0]);
            leg->setSecType(QStringLiteral("OPT"));
            leg->setExpiry(parts[1]);
            leg->setStrike(parts[2]);
            leg->setMarket(market);
            leg->setRight(parts[3]);
            leg->setTrade(parts[4] == u"B" ? 0 : 1);
            leg->setCount(qx::Decimal::fromString(parts[5]));
            leg->manualCompile();
        } else if (parts.size() == 3) {
            leg->setSymbol(parts[0]);
            leg->setTrade(parts[1] == u"B" ? 0 : 1);
            leg->setCount(qx::Decimal::fromString(parts[2]));
            leg->setMarket(market);
            leg->setSecType(QStringLiteral("STK"));
        } else {
            qx::log::error("解析组合期权的symbol的时候出错，symbol的结构不符合规则: %1",
                           parts.join(QLatin1Char(',')));
        }
        legs.append(leg);
    }
    return legs;
}

std::shared_ptr<QXStockModel>
QXStockModel::mlegStockWithStockSymbol(const QString &stockSymbol, const QString &market,
                                       const QList<QXMLegStockModelPtr> &legs,
                                       const std::optional<qx::Number> &shares) {
    auto stock = std::make_shared<QXStockModel>();
    stock->setSecType(QStringLiteral("MLEG"));
    stock->setMarket(market);
    stock->setStockSymbol(stockSymbol);
    stock->setOptionMultiplier(shares);
    stock->setSymbol(symbolFromLegs(legs, stockSymbol, shares));
    if (!legs.isEmpty()) stock->setLegs(legs);
    return stock;
}

std::shared_ptr<QXStockModel>
QXStockModel::mlegStockWithCombinedSymbol(const QString &combinedSymbol, const QString &market,
                                          const std::optional<qx::Number> &shares) {
    if (market.isEmpty() || combinedSymbol.isEmpty()) return nullptr;
    const QStringList parts = combinedSymbol.split(QLatin1Char('|'));
    if (parts.size() < 2) return nullptr;
    return mlegStockWithStockSymbol(parts.first(), market, legsFromList(parts.mid(1), market), shares);
}

void QXStockModel::setLegs(const QList<QXMLegStockModelPtr> &legs) {
    m_legs = legs.isEmpty() ? QList<QXMLegStockModelPtr>() : qx_stock_mleg_detail::canonicalLegs(legs);
    updateMlegsInfo();
}

void QXStockModel::updateMlegsInfo() {
    m_uniqueSymbol.reset();
    m_customOptionComboType = 0;
    m_legMap.clear();
    for (const QXMLegStockModelPtr &leg : std::as_const(m_legs))
        m_legMap[leg->secType()].append(leg);
}

std::optional<QList<QXMLegStockModelPtr>> QXStockModel::legsFromSecType(const QString &secType) const {
    if (secType.trimmed().isEmpty() || m_secType != u"MLEG") return std::nullopt;
    return m_legMap.value(secType);
}

quint64 QXStockModel::customOptionComboType() const {
    if (m_secType != u"MLEG") return 0;
    if (m_customOptionComboType == 0) {
        const bool withStock = std::any_of(m_legs.begin(), m_legs.end(), [](const QXMLegStockModelPtr &leg) {
            return leg->secType() == u"STK";
        });
        m_customOptionComboType = withStock ? 2 : 1;
    }
    return m_customOptionComboType;
}

bool QXStockModel::isContainsStockSymbol(const QString &text) const {
    return m_secType == u"MLEG" && qx_stock_mleg_detail::leadingStockSymbol(text).has_value();
}

QString QXStockModel::stockSymbol() const {
    if (!m_stockSymbol.isEmpty()) return m_stockSymbol;
    if (m_secType != u"MLEG") return {};
    if (const std::optional<QString> first = qx_stock_mleg_detail::leadingStockSymbol(m_symbol))
        return *first;
    qx::log::error("没有读取到'期权组合标的'正股symbol信息，请检查! %1", m_symbol);
    return {};
}

QString QXStockModel::getCombinedSymbolWith(const QString &text, const QString &stockSymbol) const {
    if (m_secType != u"MLEG") return text;
    QString combined = text;
    combined.replace(QStringLiteral(" C "), QStringLiteral(" CALL "))
        .replace(QStringLiteral(" P "), QStringLiteral(" PUT "));
    if (qx_stock_mleg_detail::leadingStockSymbol(combined)) return combined;
    if (stockSymbol.isEmpty()) {
        qx::log::error("参数错误，stockSymbol 不可为空, mlegSymbol: %1", text);
        return combined; // no stock part: callers find no valid combination
    }
    return stockSymbol + QLatin1Char('|') + combined;
}

QString QXStockModel::getMlegWatchlistSymbolWith(const QString &text) const {
    if (m_secType != u"MLEG") return text;
    QString abbreviated = text;
    abbreviated.replace(QStringLiteral(" CALL "), QStringLiteral(" C "))
        .replace(QStringLiteral(" PUT "), QStringLiteral(" P "));
    if (!qx_stock_mleg_detail::leadingStockSymbol(abbreviated)) return abbreviated;
    QStringList parts = abbreviated.split(QLatin1Char('|'));
    parts.removeFirst();
    return parts.join(QLatin1Char('|'));
}

QString QXStockModel::watchlistSymbol() const {
    if (!m_watchlistSymbol)
        m_watchlistSymbol =
            m_secType == u"MLEG" ? getMlegWatchlistSymbolWith(uniqueSymbol()) : uniqueSymbol();
    return *m_watchlistSymbol;
}

std::shared_ptr<QXStockModel> QXStockModel::reversedMLEGStock() const {
    if (m_secType != u"MLEG") return nullptr;
    if (!m_reversedMLEGStock) {
        std::shared_ptr<QXStockModel> reversed = makeDetachedCopy();
        for (const QXMLegStockModelPtr &leg : reversed->m_legs)
            leg->setTrade(leg->trade() == 0 ? 1 : 0);
        reversed->m_symbol = m_symbol;
        reversed->resetUniqueSymbol();
        m_reversedMLEGStock = reversed;
    }
    return m_reversedMLEGStock;
}

std::optional<QVariantMap> QXStockModel::mlegOptRequestParam() const {
    if (m_secType != u"MLEG") return std::nullopt;
    if (!m_mlegOptRequestParam) {
        QVariantMap params;
        QVariantList legs;
        for (const QXMLegStockModelPtr &leg : m_legMap.value(QStringLiteral("OPT"))) {
            QVariantMap entry;
            if (!leg->symbol().isNull()) entry.insert("symbol", leg->symbol());
            if (!leg->right().isNull()) entry.insert("right", leg->right().toUpper());
            entry.insert("expiry", qint64(leg->expiryInterval()));
            if (!leg->strike().isNull()) entry.insert("strike", leg->strike());
            entry.insert("direction", leg->trade() == 0 ? QStringLiteral("buy") : QStringLiteral("sell"));
            if (leg->ratio()) entry.insert("size", qx::decimalValue(*leg->ratio()));
            legs.append(entry);
        }
        params.insert("legs", legs);
        const QList<QXMLegStockModelPtr> stocks = m_legMap.value(QStringLiteral("STK"));
        if (!stocks.isEmpty()) {
            const QXMLegStockModelPtr &stock = stocks.first();
            if (!stock->symbol().isNull()) params.insert("stockSymbol", stock->symbol());
            params.insert("direction", stock->trade() == 0 ? QStringLiteral("buy") : QStringLiteral("sell"));
            if (stock->ratio()) params.insert("size", qx::decimalValue(*stock->ratio()));
        }
        params.insert("reqId", uniqueSymbol());
        params.insert("withUnderlyingQuote", true);
        m_mlegOptRequestParam = params;
    }
    return m_mlegOptRequestParam;
}

void QXStockModel::completeMLEG(const QVariantMap &dictionary) {
    const qx::Value symbolValue = dictionary.value(QStringLiteral("symbol"));
    const qx::Value marketValue = dictionary.value(QStringLiteral("market"));
    const QString text =
        symbolValue.metaType() == QMetaType::fromType<QString>() ? symbolValue.toString() : QString();
    const QString market =
        marketValue.metaType() == QMetaType::fromType<QString>() ? marketValue.toString() : QString();
    const QString combined = getCombinedSymbolWith(text, stockSymbol());
    if (const std::shared_ptr<QXStockModel> built =
            mlegStockWithCombinedSymbol(combined, market, m_optionMultiplier)) {
        m_stockSymbol = built->stockSymbol();
        m_symbol = built->m_symbol;
        setLegs(built->m_legs);
        return;
    }
    if (!m_legs.isEmpty()) {
        const QString underlying = QXOptionUnderlyingSymbolHook()(m_symbol, m_market);
        m_uniqueSymbol =
            symbolFromLegs(m_legs, underlying.isEmpty() ? m_symbol : underlying, m_optionMultiplier);
    }
}
