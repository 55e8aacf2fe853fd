#include "core/security/QXSecurity.h"

#include "core/models/QXBondStockModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXQuotesUtil.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXDateExtension.h"
#include "platform/log.h"

#include <QHash>

QXHook<std::shared_ptr<QXSecurity>(const std::shared_ptr<QXStockModel> &)> &QXSecurityRegistryHook() {
    static QXHook<std::shared_ptr<QXSecurity>(const std::shared_ptr<QXStockModel> &)> hook(
        [](const std::shared_ptr<QXStockModel> &stock) { return QXSecurity::securityWithStock(stock); });
    return hook;
}

QXHook<bool()> &QXThreeLoginOnlyHook() {
    static QXHook<bool()> hook([] { return false; });
    return hook;
}

QXSecurity::QXSecurity() = default;

QXSecurity::QXSecurity(QString market, QString symbol, QString secType) {
    setStock(std::make_shared<QXStockModel>(std::move(market), std::move(symbol), std::move(secType)));
}

QXSecurity::~QXSecurity() = default;

std::shared_ptr<QXSecurity> QXSecurity::securityWithStock(const std::shared_ptr<QXStockModel> &stock) {
    auto security = std::make_shared<QXSecurity>();
    if (!stock) return security;
    security->setStock(stock->baseStock());
    return security;
}

std::shared_ptr<QXSecurity> QXSecurity::QRNX() {
    return QXSecurityRegistryHook()(QXStockModel::defaultQuarnStock());
}

// --- Identity ---

void QXSecurity::setStock(std::shared_ptr<QXStockModel> stock) {
    m_stock = std::move(stock);
    if (!m_stock) return;
    const bool option = m_stock->qx_secType() == QXSecTypeOPT || m_stock->qx_secType() == QXSecTypeFOPT;
    m_symbol = option ? m_stock->symbol() : m_stock->uniqueSymbol();
    m_market = m_stock->market();
    m_secType = m_stock->secType();
    m_qxMarket = QXQuotesUtil::typeOfMarket(m_market);
    m_qxSecType = QXQuotesUtil::secTypeOfName(m_secType);
    m_secSubType = m_stock->secSubType();
    m_strike = m_stock->strike();
    m_expiry = m_stock->expiry();
    m_right = m_stock->right();
}

void QXSecurity::setMarket(const QString &market) {
    m_market = market;
    m_qxMarket = QXQuotesUtil::typeOfMarket(market);
}

void QXSecurity::setSecType(const QString &secType) {
    m_secType = secType;
    m_qxSecType = QXQuotesUtil::secTypeOfName(secType);
}

QString QXSecurity::identifier() const {
    if (m_identifier.isNull() && m_stock) m_identifier = m_stock->uniqueSymbol();
    return m_identifier;
}

QString QXSecurity::symbolIdentifier() const {
    if (m_symbolIdentifier.isNull() && m_stock) {
        if (isOption())
            m_symbolIdentifier = QStringLiteral("%1_%2_%3_%4").arg(m_symbol, expiry(), strike(), right());
        else if (m_qxSecType == QXSecTypeMLEG)
            m_symbolIdentifier = m_stock->watchlistSymbol();
        else
            m_symbolIdentifier = m_stock->symbol();
    }
    return m_symbolIdentifier;
}

QString QXSecurity::mqttSymbol() const {
    if (m_mqttSymbol.isNull() && m_stock) {
        const QXSecType type = m_stock->qx_secType();
        if (type == QXSecTypeOPT || type == QXSecTypeFOPT)
            m_mqttSymbol = QStringLiteral("%1_%2_%3_%4").arg(m_symbol, expiry(), strike(), right());
        else
            m_mqttSymbol = m_stock->symbol();
    }
    return m_mqttSymbol;
}

QString QXSecurity::localSymbol() const {
    if (m_localSymbol.isNull() && m_stock)
        m_localSymbol = QXQuotesUtil::removeSymbolExtension(m_symbol, m_market, m_secType);
    return m_localSymbol;
}

QString QXSecurity::description() const {
    return QStringLiteral("%1 [%2]").arg(JSONObject::mappableTypeName(typeid(*this)), identifier());
}

std::shared_ptr<QXBaseStock> QXSecurity::warrantMarketModel() const {
    using P = QXCodePredicates;
    if (P::isUSMarketType(m_market)) return usStockModel();
    if (P::isHKMarketType(m_market)) return hkStockModel();
    if (P::isAUMarketType(m_market)) return auStockModel();
    if (P::isSIMarketType(m_market)) return siStockModel();
    return nullptr;
}

namespace qx_security_detail {

template <class M> qint64 warrantType(const std::shared_ptr<QXBaseStock> &model) {
    if (const auto typed = std::dynamic_pointer_cast<M>(model)) return typed->type();
    return 0;
}

qint64 warrantTypeOf(const std::shared_ptr<QXBaseStock> &model) {
    if (const qint64 t = warrantType<QXUSStockModel>(model)) return t;
    if (const qint64 t = warrantType<QXHKStockModel>(model)) return t;
    if (const qint64 t = warrantType<QXAUStockModel>(model)) return t;
    return warrantType<QXSIStockModel>(model);
}

QXOptionalDecimal expireDateOf(const std::shared_ptr<QXBaseStock> &model, bool withAU) {
    if (const auto m = std::dynamic_pointer_cast<QXUSStockModel>(model)) return m->expireDate();
    if (const auto m = std::dynamic_pointer_cast<QXHKStockModel>(model)) return m->expireDate();
    if (const auto m = std::dynamic_pointer_cast<QXSIStockModel>(model)) return m->expireDate();
    if (const auto m = std::dynamic_pointer_cast<QXAUStockModel>(model); m && withAU) return m->expireDate();
    return std::nullopt;
}

} // namespace qx_security_detail

QString QXSecurity::right() const {
    if (!m_right.isEmpty() || !isWarrant()) return m_right.isEmpty() ? QString() : m_right;
    const qint64 type = qx_security_detail::warrantTypeOf(warrantMarketModel());
    if (type > 0) m_right = type == 1 || type == 3 ? QStringLiteral("CALL") : QStringLiteral("PUT");
    return m_right.isEmpty() ? QString() : m_right;
}

QString QXSecurity::expiry() const {
    if (!m_expiry.isEmpty() || !isWarrant()) return m_expiry.isEmpty() ? QString() : m_expiry;
    if (const QXOptionalDecimal date = qx_security_detail::expireDateOf(warrantMarketModel(), true))
        m_expiry = QXDateExtension::optionExpiryOfMarketInterval(m_market, date->toDouble());
    return m_expiry.isEmpty() ? QString() : m_expiry;
}

QString QXSecurity::strike() const {
    if (!m_strike.isEmpty() || !isWarrant()) return m_strike.isEmpty() ? QString() : m_strike;
    if (const std::shared_ptr<QXBaseStock> model = warrantMarketModel()) m_strike = model->strike();
    return m_strike.isEmpty() ? QString() : m_strike;
}

double QXSecurity::expiryInterval() const {
    if (isOption()) return m_stock ? m_stock->expiryInterval() : 0;
    if (isWarrant()) {
        // Australian warrants carry an expiry text but no instant.
        if (const QXOptionalDecimal date = qx_security_detail::expireDateOf(warrantMarketModel(), false))
            return date->toDouble();
    }
    return 0;
}

std::optional<qint64> QXSecurity::distanceToExpiry() const {
    const double interval = expiryInterval();
    if (!isDerivativeSecurity() || interval == 0) return std::nullopt;
    return QXQuotesUtil::distanceToExpiryFromInterval(interval, m_market);
}

std::optional<QVariantMap> QXSecurity::quoteOpenParams() const {
    return m_stock ? m_stock->quoteOpenParams() : std::nullopt;
}

bool QXSecurity::isEqualTo(const QXSecurity &other) const {
    if (this == &other) return true;
    return m_stock && other.m_stock && m_stock->isStockSameTo(other.m_stock.get());
}

std::size_t QXSecurity::identityHash() const {
    if (!m_stock) return 0;
    const QXSecType type = m_stock->qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) {
        // The fields sameness compares, the strike as a number ("150" and "150.0" alike).
        const std::optional<qx::Decimal> strike =
            qx::Decimal::parse(QStringView(m_stock->strike()).trimmed());
        return qHashMulti(0, m_stock->symbol(), m_stock->expiry(), m_stock->right(),
                          strike ? strike->hash() : 0);
    }
    return qHash(m_stock->uniqueSymbol());
}

bool QXSecurity::isMatchTradingObject(const QXStockModel *stock) const {
    if (!stock) return false;
    // A main futures contract matches the contract it refers to, not itself.
    if (m_qxSecType == QXSecTypeFUT && m_future && m_future->contractModel() &&
        !m_future->referContractCode().isNull())
        return m_future->referContractCode() == stock->symbol();
    return m_stock && m_stock->isStockSameTo(stock);
}

bool QXSecurity::isSameToStock(const QXStockModel *stock, bool isTradable) const {
    if (m_qxSecType == QXSecTypeFUT) return isMatchTradingObject(stock);
    return m_stock && m_stock->isStockSameTo(stock, isTradable);
}

bool QXSecurity::isSameToSecurity(const QXSecurity *security, bool isTradable) const {
    return security && isSameToStock(security->m_stock.get(), isTradable);
}

// --- Stock model ---

std::shared_ptr<QXBaseStock> QXSecurity::makeStockModel() const {
    switch (m_qxSecType) {
    case QXSecTypeOPT:
    case QXSecTypeFOPT:
        return std::make_shared<QXUSOptionModel>();
    case QXSecTypeMLEG:
        return std::make_shared<QXMLegOptionModel>();
    case QXSecTypeCC:
        return std::make_shared<QXCCStockModel>();
    case QXSecTypeFOREX:
        return std::make_shared<QXForexStockModel>();
    case QXSecTypeBOND:
        return std::make_shared<QXBondStockModel>();
    case QXSecTypeBONDYIELD:
        return std::make_shared<QXBondYieldStockModel>();
    default:
        break;
    }
    switch (m_qxMarket) {
    case QXMarketTypeUS:
        return std::make_shared<QXUSStockModel>();
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
        return std::make_shared<QXAStockModel>();
    case QXMarketTypeHK:
        return std::make_shared<QXHKStockModel>();
    case QXMarketTypeUK:
        return std::make_shared<QXUKStockModel>();
    case QXMarketTypeSI:
        return std::make_shared<QXSIStockModel>();
    case QXMarketTypeAU:
        return std::make_shared<QXAUStockModel>();
    case QXMarketTypeNZ:
        return std::make_shared<QXNZStockModel>();
    default:
        return std::make_shared<QXBaseStock>();
    }
}

const std::shared_ptr<QXBaseStock> &QXSecurity::stockModel() const {
    static const std::shared_ptr<QXBaseStock> none;
    if (!m_stockModelMade) {
        m_stockModelMade = true;
        m_stockModel = makeStockModel();
        m_stockModelIsPlain = typeid(*m_stockModel) == typeid(QXBaseStock);
        if (m_stock) {
            m_stockModel->setSecType(m_stock->secType());
            m_stockModel->setSymbol(m_stock->symbol());
            m_stockModel->setMarket(m_stock->market());
            if (isOption()) {
                m_stockModel->setStrike(m_stock->strike());
                m_stockModel->setRight(m_stock->right());
                m_stockModel->setExpiry(m_stock->expiry());
            }
        }
    }
    if (!m_stockModel) return none;
    if (m_stockModelIsPlain && m_qxSecType != QXSecTypeFUT && m_qxSecType != QXSecTypeCC &&
        m_qxMarket != QXMarketTypeUnknown) {
        qx::log::warning("生成了一个未知市场的stock %1", m_stockModel->keyValuesDescription());
        return none;
    }
    return m_stockModel;
}

void QXSecurity::setStockModel(std::shared_ptr<QXStockModel> model) {
    if (!model) return;
    auto quote = std::dynamic_pointer_cast<QXBaseStock>(model);
    if (!quote) {
        // An identity, not a quote record: it names the instrument.
        if (!m_stock ||
            (m_stock->uniqueSymbol() == model->uniqueSymbol() && m_stock->secType() == model->secType()))
            setStock(model);
        else
            qx::log::warning("设置的是stock基类 %1", model->keyValuesDescription());
        return;
    }
    if (typeid(*quote) == typeid(QXBaseStock)) {
        qx::log::warning("设置的是stock基类 %1", quote->keyValuesDescription());
        return;
    }
    const std::shared_ptr<QXBaseStock> expected = makeStockModel();
    const bool anyAccepted = typeid(*expected) == typeid(QXBaseStock);
    const QXBaseStock &e = *expected;
    bool ofExpectedClass = anyAccepted;
    if (!anyAccepted) {
        // The expected class or a subclass of it.
        if (dynamic_cast<const QXUSOptionModel *>(&e))
            ofExpectedClass = dynamic_cast<QXUSOptionModel *>(quote.get());
        else if (dynamic_cast<const QXMLegOptionModel *>(&e))
            ofExpectedClass = dynamic_cast<QXMLegOptionModel *>(quote.get());
        else if (dynamic_cast<const QXCCStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXCCStockModel *>(quote.get());
        else if (dynamic_cast<const QXForexStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXForexStockModel *>(quote.get());
        else if (dynamic_cast<const QXBondStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXBondStockModel *>(quote.get());
        else if (dynamic_cast<const QXBondYieldStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXBondYieldStockModel *>(quote.get());
        else if (dynamic_cast<const QXUSStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXUSStockModel *>(quote.get());
        else if (dynamic_cast<const QXAStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXAStockModel *>(quote.get());
        else if (dynamic_cast<const QXHKStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXHKStockModel *>(quote.get());
        else if (dynamic_cast<const QXUKStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXUKStockModel *>(quote.get());
        else if (dynamic_cast<const QXSIStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXSIStockModel *>(quote.get());
        else if (dynamic_cast<const QXAUStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXAUStockModel *>(quote.get());
        else if (dynamic_cast<const QXNZStockModel *>(&e))
            ofExpectedClass = dynamic_cast<QXNZStockModel *>(quote.get());
    }
    if (!ofExpectedClass) {
        qx::log::warning("设置的stock和当前security的标的类型不一致 %1", quote->keyValuesDescription());
        return;
    }
    if (m_qxMarket == QXMarketTypeHK && m_qxSecType == QXSecTypeSTK) {
        const auto incoming = std::dynamic_pointer_cast<QXHKStockModel>(quote);
        const auto current = hkStockModel();
        if (incoming && current && current->greyFullDetail())
            incoming->setGreyFullDetail(current->greyFullDetail());
    }
    m_stockModel = std::move(quote);
    m_stockModelMade = true;
    m_stockModelIsPlain = false;
    m_isDetailReady = true;
    changed(QStringLiteral("stockModel"));
}

namespace qx_security_detail {
template <class M> std::shared_ptr<M> typed(const std::shared_ptr<QXBaseStock> &model) {
    return std::dynamic_pointer_cast<M>(model);
}
using P = QXCodePredicates;
} // namespace qx_security_detail

std::shared_ptr<QXUSOptionModel> QXSecurity::optionModel() const {
    return isOption() ? qx_security_detail::typed<QXUSOptionModel>(stockModel()) : nullptr;
}
std::shared_ptr<QXMLegOptionModel> QXSecurity::mlegOptionModel() const {
    return qx_security_detail::P::isMLEGSecType(m_secType)
               ? qx_security_detail::typed<QXMLegOptionModel>(stockModel())
               : nullptr;
}
std::shared_ptr<QXUSStockModel> QXSecurity::usStockModel() const {
    // The enumerations stand for the codes' predicates on well-formed records.
    if (m_qxMarket != QXMarketTypeUS || (m_qxSecType != QXSecTypeSTK && m_qxSecType != QXSecTypeWAR))
        return nullptr;
    return qx_security_detail::typed<QXUSStockModel>(stockModel());
}
std::shared_ptr<QXHKStockModel> QXSecurity::hkStockModel() const {
    if (m_qxMarket != QXMarketTypeHK) return nullptr;
    return qx_security_detail::typed<QXHKStockModel>(stockModel());
}
std::shared_ptr<QXUKStockModel> QXSecurity::ukStockModel() const {
    using qx_security_detail::P;
    if (!P::isSTKSecType(m_secType) || !P::isUKMarketType(m_market)) return nullptr;
    return qx_security_detail::typed<QXUKStockModel>(stockModel());
}
std::shared_ptr<QXAStockModel> QXSecurity::aStockModel() const {
    if (m_qxSecType != QXSecTypeSTK || !QXMarketTypeIsAShare(m_qxMarket)) return nullptr;
    return qx_security_detail::typed<QXAStockModel>(stockModel());
}
std::shared_ptr<QXSIStockModel> QXSecurity::siStockModel() const {
    if ((m_qxSecType != QXSecTypeSTK && m_qxSecType != QXSecTypeWAR) || m_qxMarket != QXMarketTypeSI)
        return nullptr;
    return qx_security_detail::typed<QXSIStockModel>(stockModel());
}
std::shared_ptr<QXAUStockModel> QXSecurity::auStockModel() const {
    if (m_secType.isEmpty() || !qx_security_detail::P::isAUMarketType(m_market)) return nullptr;
    return qx_security_detail::typed<QXAUStockModel>(stockModel());
}
std::shared_ptr<QXNZStockModel> QXSecurity::nzStockModel() const {
    if (m_secType.isEmpty() || m_qxMarket != QXMarketTypeNZ) return nullptr;
    return qx_security_detail::typed<QXNZStockModel>(stockModel());
}
std::shared_ptr<QXForexStockModel> QXSecurity::forexStockModel() const {
    using qx_security_detail::P;
    if (!P::isForexSecType(m_secType) || !P::isForexMarketType(m_market)) return nullptr;
    return qx_security_detail::typed<QXForexStockModel>(stockModel());
}
std::shared_ptr<QXBondStockModel> QXSecurity::bondStockModel() const {
    if (m_qxSecType != QXSecTypeBOND) return nullptr;
    return qx_security_detail::typed<QXBondStockModel>(stockModel());
}
std::shared_ptr<QXBondYieldStockModel> QXSecurity::bondYieldStockModel() const {
    if (m_qxSecType != QXSecTypeBONDYIELD) return nullptr;
    return qx_security_detail::typed<QXBondYieldStockModel>(stockModel());
}
std::shared_ptr<QXCCStockModel> QXSecurity::ccStockModel() const {
    if (m_qxSecType != QXSecTypeCC) return nullptr;
    return qx_security_detail::typed<QXCCStockModel>(stockModel());
}

// --- Companions ---

QXSecurityAdaptor &QXSecurity::adaptor() const {
    if (!m_adaptor)
        m_adaptor =
            std::make_unique<QXSecurityAdaptor>(std::const_pointer_cast<QXSecurity>(weak_from_this().lock()));
    return *m_adaptor;
}

const std::shared_ptr<QXMarketFullPriceItemModel> &QXSecurity::priceItem() const {
    if (!m_priceItem) m_priceItem = std::make_shared<QXMarketFullPriceItemModel>();
    return m_priceItem;
}

QXFUTPackage &QXSecurity::future() const {
    if (!m_future) m_future = std::make_unique<QXFUTPackage>();
    return *m_future;
}

std::shared_ptr<QXNOTESStockModel> QXSecurity::notesStockModel() const {
    if (!m_notesStockModel && (m_qxSecType == QXSecTypeNOTE || m_qxSecType == QXSecTypeFCN))
        m_notesStockModel = std::make_shared<QXNOTESStockModel>();
    return m_notesStockModel;
}

std::shared_ptr<QXIndependentSecurity> QXSecurity::independentSecurity() const {
    if (!m_independentSecurity) {
        auto independent = std::make_shared<QXIndependentSecurity>();
        independent->setStock(m_stock);
        independent->setMainSecurity(std::const_pointer_cast<QXSecurity>(weak_from_this().lock()));
        independent->updateNameCN(m_nameCN);
        m_independentSecurity = independent;
    }
    return m_independentSecurity;
}

std::shared_ptr<QXSecurity> QXSecurity::stkSecurity() const {
    if (m_stkSecurity) return m_stkSecurity;
    using qx_security_detail::P;
    QString symbol, market;
    const auto fromWarrant = [&](const QString &ul, const std::shared_ptr<QXULStockBriefModel> &brief) {
        symbol = ul;
        market = brief ? brief->market() : QString();
    };
    if (isOption()) {
        if (const auto option = optionModel()) symbol = option->stkSymbol();
    } else if (isWarrant() && P::isUSMarketType(m_market)) {
        if (const auto m = usStockModel()) fromWarrant(m->ul(), m->ulStockBrief());
    } else if (isWarrant() && P::isHKMarketType(m_market)) {
        if (const auto m = hkStockModel()) fromWarrant(m->ul(), m->ulStockBrief());
    } else if (isWarrant() && P::isAUMarketType(m_market)) {
        if (const auto m = auStockModel()) fromWarrant(m->ul(), m->ulStockBrief());
    } else if (isWarrant() && P::isSingaporeMarketType(m_market)) {
        if (const auto m = siStockModel()) fromWarrant(m->ul(), m->ulStockBrief());
    } else if (m_qxSecType == QXSecTypeMLEG && m_stock) {
        symbol = m_stock->stockSymbol();
    }
    if (symbol.isEmpty()) return nullptr;
    auto stock = std::make_shared<QXStockModel>();
    stock->setSymbol(symbol);
    stock->setSecType(QStringLiteral("STK"));
    stock->setMarket(market.isEmpty() ? m_market : market);
    m_stkSecurity = QXSecurityRegistryHook()(stock);
    return m_stkSecurity;
}

QXChangeNotifier &QXSecurity::changeNotifier() const {
    if (!m_notifier) m_notifier = std::make_unique<QXChangeNotifier>();
    return *m_notifier;
}

void QXSecurity::changed(const QString &key) {
    if (m_notifier) m_notifier->notify(key);
}
