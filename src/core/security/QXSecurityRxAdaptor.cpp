#include "core/security/QXSecurityRxAdaptor.h"

#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXKeyPathChain.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/security/QXSecurityRecords.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXTradingSessionMonitor.h"
#include "core/utilities/QXCodePredicates.h"
#include "platform/assert.h"
#include "platform/dispatch.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

using RxNumber = QXSecurityRxAdaptor::Number;
using RxText = QXSecurityRxAdaptor::Text;

// Which adaptor belongs to which record; entries leave with their adaptor.
std::unordered_map<const QXSecurity *, QXSecurityRxAdaptor *> &rxAdaptorTable() {
    static std::unordered_map<const QXSecurity *, QXSecurityRxAdaptor *> table;
    return table;
}

template <class T> qx::Signal<T> rxSingleNone() {
    return qx::Signal<T>::just(T{});
}

// The type tests, read once when a stream is built.
struct RxKinds {
    bool futures = false;
    bool option = false;
    bool multiLeg = false;
    bool usStock = false;
    bool hkOption = false;
    bool usOption = false;
    explicit RxKinds(const QXSecurity &s) {
        using P = QXCodePredicates;
        futures = P::isFUTSecType(s.secType());
        option = P::isOptionSecType(s.secType());
        multiLeg = P::isMLEGSecType(s.secType());
        usStock = P::isSTKSecType(s.secType()) && P::isUSMarketType(s.market());
        hkOption = option && P::isHKMarketType(s.market());
        usOption = s.qx_market() == QXMarketTypeUS && s.qx_secType() == QXSecTypeOPT;
    }
};

} // namespace

// Hears the record's monitor calls: quote updates change its records in place without a key.
class QXSecurityRxAdaptor::Monitor : public QXSecurityMonitorProtocol {
public:
    explicit Monitor(qx::Subject<qx::Unit> changes)
        : m_changes(std::move(changes)) {}
    void propertyUpdatedOfSecurity(QXSecurity &) override { m_changes.sendNext({}); }
    void tradingTimesChangedOfSecurity(QXSecurity &) override { m_changes.sendNext({}); }
    void greyMarketStateChangedOfSecurity(QXSecurity &) override { m_changes.sendNext({}); }
    void futTradingSessionChangedOfSecurity(QXSecurity &) override { m_changes.sendNext({}); }
    void tradingSessionChangedOfSecurity(QXSecurity &) override { m_changes.sendNext({}); }

private:
    qx::Subject<qx::Unit> m_changes;
};

QXSecurityRxAdaptor::QXSecurityRxAdaptor(const std::shared_ptr<QXSecurity> &security)
    : m_security(security) {}

QXSecurityRxAdaptor::~QXSecurityRxAdaptor() {
    auto &table = rxAdaptorTable();
    if (const auto it = table.find(m_key); it != table.end() && it->second == this) table.erase(it);
    m_changes.sendCompleted();
    m_deallocated.sendCompleted();
}

QXSecurityRxAdaptor &QXSecurity::rx() const {
    return QXSecurityRxAdaptor::of(*this);
}

QXSecurityRxAdaptor &QXSecurityRxAdaptor::of(const QXSecurity &security) {
    // Looked up and made without a lock: views ask on the main thread.
    QX_ASSERT(qx::dispatch::isMainThread());
    auto &table = rxAdaptorTable();
    if (const auto it = table.find(&security); it != table.end()) return *it->second;

    auto &record = const_cast<QXSecurity &>(security);
    std::shared_ptr<QXSecurityRxAdaptor> adaptor(
        new QXSecurityRxAdaptor(std::const_pointer_cast<QXSecurity>(security.weak_from_this().lock())));
    adaptor->m_key = &security;
    table[&security] = adaptor.get();

    const qx::Subject<qx::Unit> changes = adaptor->m_changes;
    adaptor->m_keySubscription =
        record.changeNotifier().observe(QString(), [changes](const QString &) { changes.sendNext({}); });
    adaptor->m_monitor = std::make_shared<Monitor>(changes);
    if (adaptor->security()) record.addUpdateMonitor(adaptor->m_monitor);

    // The record's change notifier keeps the adaptor under the association key, which the record
    // never reports: the notifier goes with the record, and the adaptor with it.
    QXSecurityRxAdaptor &result = *adaptor;
    result.m_ownerSlot = record.changeNotifier().observe(associationKey, [adaptor](const QString &) {});
    if (!result.m_ownerSlot.isActive()) {
        // Refused off the main thread (logged above): kept for the process rather than dangling.
        static std::vector<std::shared_ptr<QXSecurityRxAdaptor>> strays;
        strays.push_back(adaptor);
    }
    return result;
}

// --- Quote-field streams ---

qx::Signal<RxNumber> QXSecurityRxAdaptor::quoteFieldObservable(const QString &futuresKeyPath,
                                                               const QString &keyPath) const {
    const auto s = security();
    if (!s) return rxSingleNone<RxNumber>();
    const QString &path = RxKinds(*s).futures ? futuresKeyPath : keyPath;
    return observeKeyPathChain<qx::Decimal>(path, s).distinctUntilChanged();
}

qx::Signal<std::shared_ptr<QXFuturesContractModel>> QXSecurityRxAdaptor::futuresContractObservable() const {
    using Contract = std::shared_ptr<QXFuturesContractModel>;
    const auto s = security();
    if (!s) return rxSingleNone<Contract>();
    return qx::combineLatest(
               observeKeyPathChain<QXFuturesContractModel>(QStringLiteral("future.contractModel"), s),
               observeKeyPathChain<QXFuturesContractTradingTimeModel>(
                   QStringLiteral("future.contractTradingTime"), s))
        .map([](const auto &pair) { return std::get<0>(pair); });
}

qx::Signal<RxNumber> QXSecurityRxAdaptor::followingFuturesContract(const qx::Signal<RxNumber> &stream) const {
    const auto s = security();
    if (!s || !RxKinds(*s).futures) return stream;
    return qx::combineLatest(stream, futuresContractObservable()).map([](const auto &pair) {
        return std::get<0>(pair);
    });
}

bool QXSecurityRxAdaptor::isGreyMarketQuoted() const {
    const auto s = security();
    if (!s) return false;
    if (!QXCodePredicates::isHKMarketType(s->market()) || !QXCodePredicates::isSTKSecType(s->secType()))
        return false;
    const auto hk = s->hkStockModel();
    return hk && hk->greyMarketState() != 0 && hk->greyFullDetail();
}

qx::Signal<RxNumber> QXSecurityRxAdaptor::greyMarketSource(const QString &field) const {
    const auto s = security();
    if (!s) return rxSingleNone<RxNumber>();
    const QXKeyPathObject owner = QXKeyPathObject::of(s);
    return observeKeyPathDirect<QXHKStockModel>(QStringLiteral("hkStockModel"), s)
        .flatMapLatest([field, owner](const std::shared_ptr<QXHKStockModel> &hk) {
            if (!hk) return rxSingleNone<RxNumber>();
            return observeKeyPathChain<qx::Decimal>(QStringLiteral("greyFullDetail.") + field, hk, owner);
        });
}

namespace {

struct RxPlainField {
    const char *member;
    const char *futuresKeyPath;
    const char *keyPath;
    bool followsContract;
    const char *greyField; // nullptr: none
};

} // namespace

#define QX_RX_PLAIN_FIELD(method, fut, other, follows, grey)                                                 \
    qx::Signal<RxNumber> QXSecurityRxAdaptor::method() const {                                               \
        qx::Signal<RxNumber> stream = quoteFieldObservable(QStringLiteral(fut), QStringLiteral(other));      \
        if (follows) stream = followingFuturesContract(stream);                                              \
        const char *greyField = grey;                                                                        \
        if (greyField && isGreyMarketQuoted())                                                               \
            stream = stream.mergeWith(greyMarketSource(QString::fromLatin1(greyField)));                     \
        return stream;                                                                                       \
    }

QX_RX_PLAIN_FIELD(askPriceObservable, "priceItem.ask", "stockModel.askPrice", true, "askPrice")
QX_RX_PLAIN_FIELD(bidPriceObservable, "priceItem.bid", "stockModel.bidPrice", true, "bidPrice")
QX_RX_PLAIN_FIELD(askSizeObservable, "priceItem.askvol", "stockModel.askSize", true, "askSize")
QX_RX_PLAIN_FIELD(bidSizeObservable, "priceItem.bidvol", "stockModel.bidSize", true, "bidSize")
QX_RX_PLAIN_FIELD(highObservable, "priceItem.high", "stockModel.high", true, nullptr)
QX_RX_PLAIN_FIELD(lowObservable, "priceItem.low", "stockModel.low", true, nullptr)
QX_RX_PLAIN_FIELD(volumeObservable, "priceItem.volume", "stockModel.volume", false, nullptr)

#undef QX_RX_PLAIN_FIELD

namespace {

// Every stock model delivered since subscription stays subscribed: the extended-hours prices
// (`field` of the current snapshot, and of the overnight one when `overnight`) of US models.
qx::Signal<RxNumber> rxExtendedHoursSource(const std::shared_ptr<QXSecurity> &s, const QString &field,
                                           bool overnight) {
    const QXKeyPathObject owner = QXKeyPathObject::of(s);
    return observeKeyPathDirect<QXBaseStock>(QStringLiteral("stockModel"), s)
        .flatMap([owner, field, overnight](const std::shared_ptr<QXBaseStock> &model) {
            const auto us = std::dynamic_pointer_cast<QXUSStockModel>(model);
            if (!us) return rxSingleNone<RxNumber>();
            const auto snapshotPrice = [owner, field, us](const QString &snapshotKey) {
                return observeKeyPathDirect<QXHourTradingModel>(snapshotKey, us, owner)
                    .flatMap([owner, field](const std::shared_ptr<QXHourTradingModel> &snapshot) {
                        if (!snapshot) return rxSingleNone<RxNumber>();
                        return observeKeyPathDirect<qx::Decimal>(field, snapshot, owner);
                    });
            };
            qx::Signal<RxNumber> current = snapshotPrice(QStringLiteral("hourTrading"));
            if (!overnight) return current;
            return current.mergeWith(snapshotPrice(QStringLiteral("overnightTrading")));
        });
}

} // namespace

qx::Signal<RxNumber> QXSecurityRxAdaptor::latestPriceObservable() const {
    const auto s = security();
    if (!s) return rxSingleNone<RxNumber>();
    const RxKinds kinds(*s);
    const qx::Signal<RxNumber> base =
        quoteFieldObservable(QStringLiteral("priceItem.lastPrice"), QStringLiteral("stockModel.latestPrice"));
    if (kinds.usStock) return base.mergeWith(rxExtendedHoursSource(s, QStringLiteral("latestPrice"), true));
    if (isGreyMarketQuoted()) return base.mergeWith(greyMarketSource(QStringLiteral("latestPrice")));
    if (kinds.usOption)
        return followingFuturesContract(base).mergeWith(
            observeKeyPathChain<qx::Decimal>(QStringLiteral("stockModel.hourTrading.latestPrice"), s));
    return followingFuturesContract(base);
}

qx::Signal<RxNumber> QXSecurityRxAdaptor::preCloseObservable() const {
    const auto s = security();
    if (!s) return rxSingleNone<RxNumber>();
    const RxKinds kinds(*s);
    const qx::Signal<RxNumber> base =
        quoteFieldObservable(QStringLiteral("priceItem.preClose"), QStringLiteral("stockModel.preClose"));
    if (kinds.usStock) return base.mergeWith(rxExtendedHoursSource(s, QStringLiteral("preClose"), false));
    if (kinds.usOption)
        return base.mergeWith(
            observeKeyPathChain<qx::Decimal>(QStringLiteral("stockModel.hourTrading.preClose"), s));
    return base;
}

qx::Signal<RxNumber> QXSecurityRxAdaptor::markPriceObservable() const {
    const auto s = security();
    if (!s) return rxSingleNone<RxNumber>();
    const RxKinds kinds(*s);
    if (kinds.option || kinds.multiLeg)
        return observeKeyPathChain<qx::Decimal>(QStringLiteral("stockModel.markPrice"), s)
            .distinctUntilChanged();
    return latestPriceObservable();
}

qx::Signal<RxNumber> QXSecurityRxAdaptor::changeObservable() const {
    return qx::combineLatest(latestPriceObservable(), preCloseObservable())
        .map([](const auto &pair) -> RxNumber {
            const auto &[last, preClose] = pair;
            if (!last || !preClose) return std::nullopt;
            return *last - *preClose;
        });
}

qx::Signal<RxNumber> QXSecurityRxAdaptor::changeRatioObservable() const {
    const std::weak_ptr<QXSecurity> weak = m_security;
    return qx::combineLatest(latestPriceObservable(), preCloseObservable())
        .map([weak](const auto &) -> RxNumber {
            const auto s = weak.lock();
            return s ? s->rx().changeRatio() : std::nullopt;
        });
}

qx::Signal<RxText> QXSecurityRxAdaptor::nameObservable() const {
    const auto s = security();
    if (!s) return rxSingleNone<RxText>();
    const RxKinds kinds(*s);
    const QXKeyPathObject owner = QXKeyPathObject::of(s);
    qx::Signal<RxText> stream;
    if (kinds.hkOption) {
        const std::weak_ptr<QXSecurity> weak = s;
        stream = observeKeyPathDirect<QXKeyPathObject>(QStringLiteral("optionModel"), s)
                     .flatMapLatest([weak, owner](const auto &) {
                         const auto held = weak.lock();
                         const auto option = held ? held->optionModel() : nullptr;
                         if (!option) return rxSingleNone<RxText>();
                         return observeKeyPathDirect<QString>(QStringLiteral("optionName"), option, owner);
                     });
    } else if (kinds.futures) {
        stream =
            observeKeyPathDirect<QString>(QStringLiteral("nameCN"), s)
                .mergeWith(
                    observeKeyPathDirect<QXFuturesContractModel>(QStringLiteral("future.contractModel"), s)
                        .flatMapLatest([owner](const std::shared_ptr<QXFuturesContractModel> &contract) {
                            if (!contract) return rxSingleNone<RxText>();
                            return observeKeyPathDirect<QString>(QStringLiteral("name"), contract, owner);
                        }))
                .distinctUntilChanged();
    } else {
        stream = observeKeyPathDirect<QString>(QStringLiteral("nameCN"), s)
                     .mergeWith(observeKeyPathDirect<QXBaseStock>(QStringLiteral("stockModel"), s)
                                    .flatMapLatest([owner](const std::shared_ptr<QXBaseStock> &model) {
                                        if (!model) return rxSingleNone<RxText>();
                                        return observeKeyPathDirect<QString>(QStringLiteral("nameCN"), model,
                                                                             owner);
                                    }))
                     .distinctUntilChanged();
    }
    return stream.distinctUntilChanged();
}

qx::Signal<RxText> QXSecurityRxAdaptor::optionNameObservable() const {
    const auto s = security();
    if (!s) return rxSingleNone<RxText>();
    const RxKinds kinds(*s);
    const QXKeyPathObject owner = QXKeyPathObject::of(s);
    if (kinds.hkOption)
        return observeKeyPathDirect<QXBaseStock>(QStringLiteral("stockModel"), s)
            .flatMap([owner](const std::shared_ptr<QXBaseStock> &model) {
                const auto option = std::dynamic_pointer_cast<QXUSOptionModel>(model);
                if (!option) return rxSingleNone<RxText>();
                return observeKeyPathDirect<QString>(QStringLiteral("optionName"), option, owner);
            })
            .distinctUntilChanged();
    if (kinds.multiLeg)
        return observeKeyPathDirect<QXMLegOptionModel>(QStringLiteral("stockModel"), s)
            .map([](const std::shared_ptr<QXMLegOptionModel> &model) -> RxText {
                if (!model) return std::nullopt;
                return model->strategy();
            });
    return rxSingleNone<RxText>();
}

QString QXSecurityDisplayInstrumentSymbol(const QXSecurity &security) {
    return security.rx().displayName();
}

// --- Column values ---

namespace {

// The trading status of the market status record that applies to the record (2 regular,
// 5 overnight), or none.
std::optional<qint64> rxPanelStatus(const QXSecurity &s) {
    return QXTradingSessionMonitor::panelStatusOfSecurity()(s);
}

// The session a US option is in by its monitored schedule (2 regular), or none.
std::optional<qint64> rxOptionSession(const QXSecurity &s) {
    return QXTradingSessionMonitor::shared().currentSession(s);
}

RxNumber rxStockField(const QXSecurity &s, RxNumber (*get)(const QXBaseStock &)) {
    const auto &model = s.stockModel();
    return model ? get(*model) : std::nullopt;
}

RxNumber rxLatestOf(const QXBaseStock &m) {
    return m.latestPrice();
}
RxNumber rxPreCloseOf(const QXBaseStock &m) {
    return m.preClose();
}

} // namespace

RxNumber QXSecurityRxAdaptor::lastPrice() const {
    const auto s = security();
    if (!s) return std::nullopt;
    const RxKinds kinds(*s);
    if (s->isHKGreyInTrading()) {
        const auto hk = s->hkStockModel();
        const auto detail = hk ? hk->greyFullDetail() : nullptr;
        return detail ? detail->latestPrice() : std::nullopt;
    }
    if (kinds.futures) return s->priceItem()->quotesLastPrice();
    if (kinds.usStock) {
        const auto us = s->usStockModel();
        if (us && us->hourTrading()) {
            const std::optional<qint64> status = rxPanelStatus(*s);
            if (!status || *status == QXTradingSessionMonitor::StatusRegular) return us->latestPrice();
            const auto &overnight = us->overnightTrading();
            if (*status == QXTradingSessionMonitor::StatusOvernight && overnight && overnight->latestPrice())
                return overnight->latestPrice();
            return us->hourTrading()->latestPrice();
        }
        return rxStockField(*s, rxLatestOf);
    }
    if (kinds.usOption) {
        const std::optional<qint64> session = rxOptionSession(*s);
        if (session && *session != QXTradingSessionMonitor::StatusRegular) {
            const auto option = s->optionModel();
            if (option && option->hourTrading() && option->hourTrading()->latestPrice())
                return option->hourTrading()->latestPrice();
        }
    }
    return rxStockField(*s, rxLatestOf);
}

RxNumber QXSecurityRxAdaptor::preClose() const {
    const auto s = security();
    if (!s) return std::nullopt;
    const RxKinds kinds(*s);
    if (kinds.futures) return s->priceItem()->quotesPreClose();
    if (kinds.usStock) {
        const auto us = s->usStockModel();
        if (us && us->hourTrading()) {
            const std::optional<qint64> status = rxPanelStatus(*s);
            if (!status || *status == QXTradingSessionMonitor::StatusRegular) return us->preClose();
            return us->hourTrading()->preClose();
        }
        return rxStockField(*s, rxPreCloseOf);
    }
    if (kinds.usOption) {
        const std::optional<qint64> session = rxOptionSession(*s);
        if (session && *session != QXTradingSessionMonitor::StatusRegular) {
            const auto option = s->optionModel();
            if (option && option->hourTrading() && option->hourTrading()->preClose())
                return option->hourTrading()->preClose();
        }
    }
    return rxStockField(*s, rxPreCloseOf);
}

RxNumber QXSecurityRxAdaptor::currentPrice() const {
    const auto s = security();
    if (!s) return std::nullopt;
    const RxKinds kinds(*s);
    if (kinds.option || kinds.multiLeg) {
        const auto &model = s->stockModel();
        const RxNumber mark = model ? model->markPrice() : std::nullopt;
        if (!mark || mark->isZero()) return std::nullopt;
        return mark;
    }
    return lastPrice();
}

RxNumber QXSecurityRxAdaptor::markChange() const {
    const auto s = security();
    if (!s) return std::nullopt;
    const RxNumber current = currentPrice();
    const auto &model = s->stockModel();
    const RxNumber preMark = model ? model->preMarkPrice() : std::nullopt;
    if (!current || !preMark) return std::nullopt;
    return *current - *preMark;
}

RxNumber QXSecurityRxAdaptor::change() const {
    const RxNumber last = lastPrice();
    const RxNumber pre = preClose();
    if (!last || !pre) return std::nullopt;
    return *last - *pre;
}

RxNumber QXSecurityRxAdaptor::changeRatio() const {
    const RxNumber last = lastPrice();
    const RxNumber pre = preClose();
    if (!last || !pre || pre->isZero()) return std::nullopt;
    return (*last - *pre) / pre->abs();
}

RxNumber QXSecurityRxAdaptor::quotePrice(bool ask) const {
    const auto s = security();
    if (!s) return std::nullopt;
    if (s->isHKGreyInTrading()) {
        // The grey-market detail carries no quote prices: none.
        return std::nullopt;
    }
    if (RxKinds(*s).futures) return ask ? s->priceItem()->quotesAsk() : s->priceItem()->quotesBid();
    const auto &model = s->stockModel();
    const RxNumber price = model ? (ask ? model->askPrice() : model->bidPrice()) : std::nullopt;
    if (price && price->isZero()) return std::nullopt;
    return price;
}

RxNumber QXSecurityRxAdaptor::quoteSize(bool ask) const {
    const auto s = security();
    if (!s) return std::nullopt;
    if (s->isHKGreyInTrading()) return std::nullopt;
    if (RxKinds(*s).futures) return qx::Decimal(ask ? s->priceItem()->askvol() : s->priceItem()->bidvol());
    const auto &model = s->stockModel();
    const RxNumber size = model ? (ask ? model->askSize() : model->bidSize()) : std::nullopt;
    if (size && size->isZero()) return std::nullopt;
    return size;
}

// --- Texts ---

namespace {

QXColorRef rxMainColor() {
    return QXQuoteColorRef(QXQuoteColorRole::neutral);
}

QXColorRef rxInactiveColor() {
    return QXColorRef::theme(QStringLiteral("colors/C1/C103"));
}

// The rise colour above zero, the fall colour below, the main colour for zero or nothing.
QXColorRef rxColorWithNumber(const RxNumber &n) {
    if (!n || n->isNaN() || n->isZero()) return rxMainColor();
    return QXQuoteColorRef(n->isNegative() ? QXQuoteColorRole::fall : QXQuoteColorRole::rise);
}

RxNumber rxDifference(const RxNumber &a, const RxNumber &b) {
    if (!a || !b) return std::nullopt;
    return *a - *b;
}

} // namespace

QXNumberFormatter &QXSecurityRxAdaptor::stockPriceFormatter() const {
    if (!m_stockPriceFormatter) {
        const auto s = security();
        auto formatter = std::make_unique<QXNumberFormatter>(
            s ? QXNumberFormatter::formatterWithMarket(s->market(), s->symbol(), s->secType())
              : QXNumberFormatter::formatterWithMarket(QString(), QString(), QString()));
        formatter->isPrice(!(s && RxKinds(*s).multiLeg));
        m_stockPriceFormatter = std::move(formatter);
    }
    return *m_stockPriceFormatter;
}

QXNumberFormatter &QXSecurityRxAdaptor::stockChangeFormatter() const {
    if (!m_stockChangeFormatter) {
        const auto s = security();
        auto formatter = std::make_unique<QXNumberFormatter>(
            s ? QXNumberFormatter::formatterWithMarket(s->market(), s->symbol(), s->secType())
              : QXNumberFormatter::formatterWithMarket(QString(), QString(), QString()));
        formatter->isPrice(false).needPrefix();
        m_stockChangeFormatter = std::move(formatter);
    }
    return *m_stockChangeFormatter;
}

RxText QXSecurityRxAdaptor::formattedPrice(const Number &price) const {
    const auto s = security();
    if (s && RxKinds(*s).futures) {
        const auto &contract = s->future().contractModel();
        if (!contract) return std::nullopt;
        return contract->displayForQuotesPrice(price);
    }
    if (!price) return std::nullopt;
    if (price->isZero() && !(s && RxKinds(*s).multiLeg)) return std::nullopt;
    if (s) {
        const QXSecType type = s->qx_secType();
        const bool ownScale = type == QXSecTypeCC || type == QXSecTypeFOREX || type == QXSecTypeBOND ||
                              type == QXSecTypeBONDYIELD;
        const auto &model = s->stockModel();
        if (ownScale && model && model->maxScale())
            stockPriceFormatter().decimals(
                static_cast<unsigned>(std::max<std::int64_t>(0, model->maxScale()->toInt64())));
    }
    return stockPriceFormatter().formate(qx::Number(*price));
}

RxText QXSecurityRxAdaptor::formattedChange(const Number &last, const Number &pre) const {
    if (!last || !pre || (last->isZero() && pre->isZero())) return std::nullopt;
    const auto s = security();
    if (!s) return std::nullopt;
    const qx::Decimal difference = *last - *pre;
    if (RxKinds(*s).futures) {
        const auto &contract = s->future().contractModel();
        if (!contract) return std::nullopt;
        return contract->displayForQuotesPrice(difference, true);
    }
    const qint64 decimals = s->changeDecimalsWith(last);
    QXNumberFormatter &formatter = stockChangeFormatter();
    formatter.decimals(static_cast<unsigned>(std::max<qint64>(0, decimals)))
        .zeroSymbol(QXSecurity::zeroChangeTextWith(decimals));
    return formatter.formate(qx::Number(difference));
}

QString QXSecurityRxAdaptor::displayName() const {
    const QString blank = QStringLiteral("--");
    const auto s = security();
    if (!s) return blank;
    if (QXSecTypeIsNoteOrFCN(s->qx_secType())) {
        const auto notes = s->notesStockModel();
        return notes && !notes->contractExtraDescription().isEmpty() ? notes->contractExtraDescription()
                                                                     : blank;
    }
    const auto &stock = s->stock();
    const QString fallback = stock && !stock->displaySymbol().isEmpty() ? stock->displaySymbol() : blank;
    const RxKinds kinds(*s);
    if (kinds.option) {
        if (QXCodePredicates::isHKMarketType(s->market())) {
            const auto option = s->optionModel();
            if (option && !option->optionName().isEmpty()) return option->optionName();
        } else if (QXCodePredicates::isUSMarketType(s->market()) && stock) {
            return stock->uniqueSymbol();
        }
        return fallback;
    }
    // Multi-leg records show their symbol until the combination names are available here.
    if (kinds.multiLeg) return s->symbol().isEmpty() ? blank : s->symbol();
    return fallback;
}

QXAttributedText QXSecurityRxAdaptor::blankText() {
    QXTextAttributes attributes;
    attributes.foregroundColor = rxMainColor();
    attributes.font = QXDigitFontDescriptor(12);
    return QXAttributedText(QStringLiteral("--"), attributes);
}

QXAttributedText QXSecurityRxAdaptor::attributedText(const Text &text, const QXColorRef &color) {
    if (!text) return blankText();
    QXTextAttributes attributes;
    attributes.foregroundColor = color;
    return QXAttributedText(*text, attributes);
}

std::pair<bool, QXColorRef> QXSecurityRxAdaptor::tradingState() const {
    const auto state = [](bool trading) {
        return std::make_pair(trading, trading ? rxMainColor() : rxInactiveColor());
    };
    const auto s = security();
    if (!s) return {false, rxMainColor()};
    const RxKinds kinds(*s);
    if (kinds.futures) {
        const qint64 contractState = s->future().contractTradingState();
        return state(contractState == 0 || contractState == 1);
    }
    if (s->isHKGreyInTrading()) return state(true);
    if (QXSecTypeIsNoteOrFCN(s->qx_secType())) return state(false);
    if (s->qx_secType() == QXSecTypeCC) return state(true);
    if (kinds.usOption) {
        if (const std::optional<qint64> session = rxOptionSession(*s))
            return state(*session != QXTradingSessionMonitor::StatusClosed);
    }
    const auto &model = s->stockModel();
    if (model) {
        const double now = QXServerTimestampHook()();
        for (const QList<double> &pair : model->openAndCloseTimeList())
            if (pair.size() >= 2 && pair[0] <= now && now <= pair[1]) return state(true);
    }
    const std::optional<qint64> status = rxPanelStatus(*s);
    if (!status) return state(false);
    if (QXCodePredicates::isUSMarketType(s->market()) && (kinds.option || kinds.multiLeg))
        return state(*status == QXTradingSessionMonitor::StatusRegular);
    const auto us = s->usStockModel();
    if (s->qx_market() == QXMarketTypeUS && s->qx_secType() == QXSecTypeSTK && us && us->overnightTrading())
        return state(true);
    return state(*status != QXTradingSessionMonitor::StatusClosed);
}

QXAttributedText QXSecurityRxAdaptor::lastPriceText() const {
    const Number last = lastPrice();
    auto [trading, color] = tradingState();
    const Number pre = preClose();
    if (trading && pre) color = rxColorWithNumber(rxDifference(last, pre));
    return attributedText(last ? formattedPrice(last) : std::nullopt, color);
}

QXAttributedText QXSecurityRxAdaptor::currentPriceText() const {
    const auto s = security();
    if (!s) return blankText();
    const RxKinds kinds(*s);
    if (!kinds.option && !kinds.multiLeg) return lastPriceText();
    // Options and combinations show their mark price at the record's price precision.
    auto [trading, color] = tradingState();
    const Number mark = markChange();
    if (trading && mark) color = rxColorWithNumber(mark);
    const Number current = currentPrice();
    return attributedText(current ? formattedPrice(current) : std::nullopt, color);
}

QXAttributedText QXSecurityRxAdaptor::changeText() const {
    const Number last = lastPrice();
    const Number pre = preClose();
    return attributedText(formattedChange(last, pre), rxColorWithNumber(rxDifference(last, pre)));
}

QXAttributedText QXSecurityRxAdaptor::changeRatioText() const {
    const Number ratio = changeRatio();
    const QXColorRef color = ratio ? rxColorWithNumber(rxDifference(lastPrice(), preClose())) : rxMainColor();
    const Text text =
        ratio ? Text(QXNumberFormatter::formatePercentNumber(qx::Number(*ratio), true)) : std::nullopt;
    return attributedText(text, color);
}

QXAttributedText QXSecurityRxAdaptor::quotePriceText(bool ask) const {
    const auto s = security();
    const Text text = s && s->isAskBidEnable() ? formattedPrice(quotePrice(ask)) : std::nullopt;
    return attributedText(text, tradingState().second);
}

QXAttributedText QXSecurityRxAdaptor::quoteSizeText(bool ask) const {
    const auto s = security();
    Text text;
    const Number size = quoteSize(ask);
    if (s && s->isAskBidEnable() && size && !size->isZero()) {
        if (size->abs() <= qx::Decimal(10000))
            text = QXNumberFormatter::groupFormateNumber(qx::Number(*size));
        else
            text = QXNumberFormatter::groupCompressFormateNumber(qx::Number(*size), 2, true);
    }
    return attributedText(text, tradingState().second);
}

QXAttributedText QXSecurityRxAdaptor::instrumentText() const {
    return attributedText(displayName(), rxMainColor());
}

// --- Text streams ---

template <class T, class F>
qx::Signal<QXAttributedText> QXSecurityRxAdaptor::textObservable(const qx::Signal<T> &source, F text) const {
    const std::weak_ptr<QXSecurity> weak = m_security;
    return source.map([weak, text](const T &) {
        const auto s = weak.lock();
        return s ? (s->rx().*text)() : blankText();
    });
}

qx::Signal<QXAttributedText> QXSecurityRxAdaptor::lastPriceTextObservable() const {
    return textObservable(latestPriceObservable(), &QXSecurityRxAdaptor::lastPriceText);
}
qx::Signal<QXAttributedText> QXSecurityRxAdaptor::currentPriceTextObservable() const {
    return textObservable(markPriceObservable(), &QXSecurityRxAdaptor::currentPriceText);
}
qx::Signal<QXAttributedText> QXSecurityRxAdaptor::changeTextObservable() const {
    return textObservable(qx::combineLatest(latestPriceObservable(), preCloseObservable()),
                          &QXSecurityRxAdaptor::changeText);
}
qx::Signal<QXAttributedText> QXSecurityRxAdaptor::changeRatioTextObservable() const {
    return textObservable(changeRatioObservable(), &QXSecurityRxAdaptor::changeRatioText);
}
qx::Signal<QXAttributedText> QXSecurityRxAdaptor::askPriceTextObservable() const {
    return textObservable(askPriceObservable(), &QXSecurityRxAdaptor::askPriceText);
}
qx::Signal<QXAttributedText> QXSecurityRxAdaptor::bidPriceTextObservable() const {
    return textObservable(bidPriceObservable(), &QXSecurityRxAdaptor::bidPriceText);
}
qx::Signal<QXAttributedText> QXSecurityRxAdaptor::askSizeTextObservable() const {
    return textObservable(askSizeObservable(), &QXSecurityRxAdaptor::askSizeText);
}
qx::Signal<QXAttributedText> QXSecurityRxAdaptor::bidSizeTextObservable() const {
    return textObservable(bidSizeObservable(), &QXSecurityRxAdaptor::bidSizeText);
}
qx::Signal<QXAttributedText> QXSecurityRxAdaptor::instrumentTextObservable() const {
    return textObservable(optionNameObservable(), &QXSecurityRxAdaptor::instrumentText);
}

namespace {

// Futures streams carry what the price item holds; their texts read the item at the event.
RxNumber rxFuturesOr(const std::shared_ptr<QXSecurity> &s, const RxNumber &value,
                     const QXOptionalDecimal &(QXMarketFullPriceItemModel::*field)() const) {
    if (s && RxKinds(*s).futures) return ((*s->priceItem()).*field)();
    return value;
}

} // namespace

qx::Signal<QXAttributedText> QXSecurityRxAdaptor::changeValueTextObservable() const {
    const std::weak_ptr<QXSecurity> weak = m_security;
    return qx::combineLatest(latestPriceObservable(), preCloseObservable()).map([weak](const auto &pair) {
        const auto s = weak.lock();
        const RxNumber last = rxFuturesOr(s, std::get<0>(pair), &QXMarketFullPriceItemModel::quotesLastPrice);
        const RxNumber pre = rxFuturesOr(s, std::get<1>(pair), &QXMarketFullPriceItemModel::quotesPreClose);
        const Text text = s ? s->rx().formattedChange(last, pre) : std::nullopt;
        const QXColorRef color =
            rxColorWithNumber(last.value_or(qx::Decimal()) - pre.value_or(qx::Decimal()));
        return attributedText(text ? text : Text(QStringLiteral("--")), color);
    });
}

qx::Signal<QString> QXSecurityRxAdaptor::highTextObservable() const {
    const std::weak_ptr<QXSecurity> weak = m_security;
    return highObservable().map([weak](const RxNumber &high) {
        const auto s = weak.lock();
        const Text text =
            s ? s->rx().formattedPrice(rxFuturesOr(s, high, &QXMarketFullPriceItemModel::quotesHigh))
              : std::nullopt;
        return text.value_or(QStringLiteral("--"));
    });
}

qx::Signal<QXAttributedText> QXSecurityRxAdaptor::highAttributedTextObservable() const {
    const std::weak_ptr<QXSecurity> weak = m_security;
    return qx::combineLatest(changeObservable(), highObservable()).map([weak](const auto &pair) {
        const auto s = weak.lock();
        if (!s) return blankText();
        const RxNumber high = rxFuturesOr(s, std::get<1>(pair), &QXMarketFullPriceItemModel::quotesHigh);
        RxNumber change = std::get<0>(pair);
        if (RxKinds(*s).futures)
            change = rxDifference(s->priceItem()->quotesLastPrice(), s->priceItem()->quotesPreClose());
        return attributedText(s->rx().formattedPrice(high), rxColorWithNumber(change));
    });
}
