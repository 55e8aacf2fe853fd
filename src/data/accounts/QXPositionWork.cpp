#include "data/accounts/QXPositionWork.h"

#include "asset_and_position_snapshot.pb.h"
#include "core/models/QXStockBriefModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityRecords.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXSecType.h"
#include "data/accounts/QXAccountServices.h"
#include "platform/log.h"

namespace {

QString segmentNameOf(quint64 segment) {
    return QXAccountSegmentName(segment).value_or(QStringLiteral("SEC"));
}

// A missing or unknown name is SEC.
quint64 typeOfAccountSubType(const QString &name) {
    const quint64 segment = QXAccountSegmentFromName(name);
    return segment ? segment : quint64(QXAccountSegmentSEC);
}

QHash<QString, std::shared_ptr<QXPortfolioPositionModel>>
convertToMapOfPositions(const QXPositionList &positions) {
    QHash<QString, std::shared_ptr<QXPortfolioPositionModel>> map;
    for (const auto &p : positions)
        if (p && !p->uniqueSymbol().isEmpty()) map.insert(p->uniqueSymbol(), p);
    return map;
}

// Copies the fields `fresh` has into `cached`, leaving the others as they are.
void assignProperties(QXPortfolioPositionModel &cached, const QXPortfolioPositionModel &fresh) {
    const std::optional<QVariantMap> json = fresh.toJSON();
    if (!json) return;
    JSONObject::Mapper mapper(*json);
    cached.mapFields(mapper);
    cached.didMapFields(mapper);
}

bool isUSStockPosition(const QXPortfolioPositionModel &p) {
    return QXCodePredicates::isUSMarketType(p.market()) && QXCodePredicates::isSTKSecType(p.secType());
}

// The US stocks of a securities group whose latest prices come from the briefs: single US
// stock positions, US stock combination positions and the stock legs of US multi-leg ones.
QStringList usBriefSymbolsOfGroup(const QXPortfolioPositionGroupModel &group) {
    QStringList symbols;
    const auto add = [&](const QString &symbol) {
        if (!symbol.isEmpty() && !symbols.contains(symbol)) symbols.append(symbol);
    };
    for (const auto &p : group.positions)
        if (p && isUSStockPosition(*p)) add(p->symbol());
    for (const auto &p : group.complexPositions) {
        if (!p || !QXCodePredicates::isUSMarketType(p->market())) continue;
        if (QXCodePredicates::isSTKSecType(p->secType())) add(p->symbol());
        if (QXCodePredicates::isMLEGSecType(p->secType()))
            for (const auto &leg : p->legPositions())
                if (leg && QXCodePredicates::isSTKSecType(leg->secType())) add(leg->symbol());
    }
    return symbols;
}

QHash<QString, std::optional<qx::Decimal>> briefPricesOfAnswer(const qx::Value &answer) {
    QHash<QString, std::optional<qx::Decimal>> prices;
    for (const QVariant &entry : answer.toList())
        if (const auto brief = JSONObject::modelFromJSON<QXStockBriefModel>(entry.toMap()))
            if (!brief->symbol().isEmpty()) prices.insert(brief->symbol(), brief->latestPrice());
    return prices;
}

void applyUSBriefsToGroup(const QXPortfolioPositionGroupModel &group,
                          const QHash<QString, std::optional<qx::Decimal>> &prices) {
    const auto apply = [&](QXPortfolioPositionModel &p) {
        const auto it = prices.constFind(p.symbol());
        if (it != prices.constEnd()) p.updateBriefPrice(*it);
    };
    for (const auto &p : group.positions)
        if (p && isUSStockPosition(*p)) apply(*p);
    for (const auto &p : group.complexPositions) {
        if (!p || !QXCodePredicates::isUSMarketType(p->market())) continue;
        if (QXCodePredicates::isSTKSecType(p->secType())) apply(*p);
        if (QXCodePredicates::isMLEGSecType(p->secType()))
            for (const auto &leg : p->legPositions())
                if (leg && QXCodePredicates::isSTKSecType(leg->secType())) apply(*leg);
    }
}

QStringList futuresSymbolsOfGroup(const QXPortfolioPositionGroupModel &group) {
    QStringList symbols;
    for (const auto &p : group.positions)
        if (p && !p->symbol().isEmpty() && !symbols.contains(p->symbol())) symbols.append(p->symbol());
    return symbols;
}

void applyFuturesContractsToGroup(const QXPortfolioPositionGroupModel &group, const qx::Value &answer) {
    QHash<QString, std::shared_ptr<QXFuturesContractModel>> byCode;
    for (const QVariant &entry : answer.toList())
        if (const auto contract = JSONObject::modelFromJSON<QXFuturesContractModel>(entry.toMap()))
            if (!contract->contractCode().isEmpty()) byCode.insert(contract->contractCode(), contract);
    for (const auto &p : group.positions)
        if (p && byCode.contains(p->symbol())) p->setContractModel(byCode.value(p->symbol()));
}

} // namespace

std::shared_ptr<QXBasePositionWork>
QXBasePositionWork::workForAccount(const std::shared_ptr<QXBaseCore> &core,
                                   const std::shared_ptr<QXCoreWork> &parentWork,
                                   const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
    if (basicInfo && QXCodePredicates::isIBAccountType(basicInfo->accountType))
        return QXBaseAccountSubWork::workWithCore<QXIBPositionWork>(core, parentWork, basicInfo);
    // Omnibus, institution and paper accounts (the paper service answers like the omnibus one).
    return QXBaseAccountSubWork::workWithCore<QXOmniPositionWork>(core, parentWork, basicInfo);
}

QXBasePositionWork::Segment &QXBasePositionWork::segment(quint64 segment) {
    switch (segment) {
    case QXAccountSegmentFUT:
        return m_fut;
    case QXAccountSegmentFUND:
        return m_fund;
    case QXAccountSegmentDIGI:
        return m_digi;
    default:
        return m_sec;
    }
}

const QXBasePositionWork::Segment &QXBasePositionWork::segment(quint64 s) const {
    return const_cast<QXBasePositionWork *>(this)->segment(s);
}

bool QXBasePositionWork::accountSupportMlegPosition(quint64 positionMode, quint64 seg) const {
    if (isInstitutionGroup()) return false;
    return positionMode == combination && !QXCodePredicates::isIBAccountType(accountType()) &&
           seg == QXAccountSegmentSEC;
}

QXPositionList QXBasePositionWork::positionsOfSubType(quint64 seg, quint64 positionMode) const {
    switch (seg) {
    case QXAccountSegmentFUT:
    case QXAccountSegmentDIGI:
    case QXAccountSegmentFUND:
        return segment(seg).positions;
    default:
        return accountSupportMlegPosition(positionMode, QXAccountSegmentSEC) ? m_sec.complexPositions
                                                                             : m_sec.positions;
    }
}

QXPositionList QXBasePositionWork::allSegmentPositionsOfMode(quint64 positionMode) const {
    QXPositionList all = positionsOfSubType(QXAccountSegmentSEC, positionMode);
    all += m_fut.positions;
    all += m_fund.positions;
    all += m_digi.positions;
    return all;
}

QXPositionList QXBasePositionWork::positionsOfSecurities(const QXSecurityList &securities) const {
    return positionsOfSecurities(securities, single, true);
}

QXPositionList QXBasePositionWork::positionsOfSecurities(const QXSecurityList &securities,
                                                         quint64 positionMode, bool ignoreMode) const {
    QXPositionList found;
    for (const auto &security : securities) {
        if (!security) continue;
        const QString id = security->identifier();
        std::shared_ptr<QXPortfolioPositionModel> p;
        if (QXCodePredicates::isFUTSecType(security->secType())) {
            // A main continuous contract holds the position of the contract it refers to.
            const auto &model = security->future().contractModel();
            p = m_fut.map.value(model && model->isMain() ? security->future().referContractCode() : id);
        } else if (security->qx_secType() == QXSecTypeFOPT)
            p = m_fut.map.value(id);
        else if (security->qx_secType() == QXSecTypeFUND ||
                 QXCodePredicates::isFUNDSecType(security->secType()))
            p = m_fund.map.value(id);
        else if (QXCodePredicates::isCCSecType(security->secType()))
            p = m_digi.map.value(id);
        else if (QXCodePredicates::isIBAccountType(accountType()))
            p = m_sec.map.value(id);
        else if (!ignoreMode)
            p = positionMode == single ? m_sec.map.value(id) : fetchPositionModelForSecurity(security);
        else
            p = QXCodePredicates::isMLEGSecType(security->secType()) ? fetchPositionModelForSecurity(security)
                                                                     : m_sec.map.value(id);
        if (p) found.append(p);
    }
    return found;
}

std::shared_ptr<QXPortfolioPositionModel>
QXBasePositionWork::fetchPositionModelForSecurity(const std::shared_ptr<QXSecurity> &security) const {
    if (!security) return nullptr;
    const QString id = security->identifier();
    if (QXCodePredicates::isMLEGSecType(security->secType())) {
        if (const auto p = m_sec.complexMap.value(id)) return p;
        // The same combination with its legs in the other order.
        const auto reversed = security->reversedMLEGSecurity();
        return reversed ? m_sec.complexMap.value(reversed->identifier()) : nullptr;
    }
    if (QXCodePredicates::isFOPTSecType(security->secType())) return m_fut.map.value(id);
    return m_sec.map.value(id);
}

std::shared_ptr<QXPositionSegmentSummary> QXBasePositionWork::segmentSummaryOfSegment(quint64 seg) const {
    return segment(seg).summary;
}

QStringList QXBasePositionWork::symbolsOfAccountSubType(quint64 mask) const {
    QStringList symbols;
    const auto usSymbols = [&](const QXPositionList &list) {
        for (const auto &p : list)
            if (p && QXCodePredicates::isUSMarketType(p->market())) symbols.append(p->uniqueSymbol());
    };
    if (mask & QXAccountSegmentSEC) usSymbols(m_sec.positions);
    if (mask & QXAccountSegmentFUT)
        for (const auto &p : m_fut.positions)
            if (p) symbols.append(p->uniqueSymbol());
    if (mask & QXAccountSegmentDIGI) usSymbols(m_digi.positions);
    return symbols;
}

QXPositionList QXBasePositionWork::mappingCachedPositions(const QXPositionList &cached,
                                                          const QXPositionList &fresh,
                                                          const QString &segmentName, bool &changed,
                                                          const QString &tracingFrom) {
    if (fresh.isEmpty()) {
        changed = !cached.isEmpty();
        if (changed)
            qx::log::info("Tracking From: %1, 账户类型为 %2 的持仓数据被清空了", tracingFrom, segmentName);
        return {};
    }
    if (cached.isEmpty()) {
        changed = true;
        qx::log::info("Tracking From: %1, 账户类型为 %2 的持仓数据被更新了", tracingFrom, segmentName);
        return fresh;
    }
    QXPositionList merged = fresh;
    changed = cached.size() != fresh.size();
    QHash<QString, int> index;
    for (int j = 0; j < cached.size(); ++j)
        if (cached[j]) index.insert(cached[j]->uniqueKey(), j);
    for (int i = 0; i < merged.size(); ++i) {
        const auto n = merged[i];
        if (!n) continue;
        const auto it = index.constFind(n->uniqueKey());
        if (it == index.constEnd()) {
            changed = true;
            continue;
        }
        const int j = it.value();
        const auto c = cached[j];
        if (c->position().has_value() != n->position().has_value()) changed = true;
        assignProperties(*c, *n);
        if (c->comboTypes() != n->comboTypes()) {
            c->setComboTypes(n->comboTypes());
            changed = true;
        }
        c->setYesterdayPnl(n->yesterdayPnl());
        c->updateTimestamp();
        merged[i] = c;
        if (j != i) changed = true;
    }
    return merged;
}

void QXBasePositionWork::report(const std::optional<qx::Error> &error, const QString &name, bool changed) {
    if (auto parent = std::dynamic_pointer_cast<QXPositionWorkResponse>(parentWork()))
        parent->positionWorkResponse(*this, error, name, changed);
}

void QXBasePositionWork::storePositions(const QXPositionList &positions,
                                        const QXPositionList &complexPositions,
                                        const std::optional<qx::Error> &error, bool listChanged,
                                        const QString &subType, bool endsFetch) {
    const quint64 seg = typeOfAccountSubType(subType);
    Segment &state = segment(seg);
    if (!error) {
        state.positions = positions;
        if (seg == QXAccountSegmentSEC) state.complexPositions = complexPositions;
        if (listChanged) {
            state.map = convertToMapOfPositions(state.positions);
            state.complexMap = convertToMapOfPositions(state.complexPositions);
        }
    }
    if (endsFetch) state.requesting = false;
    report(error, segmentNameOf(seg), listChanged);
}

// ---- omnibus ---------------------------------------------------------------------------------

void QXOmniPositionWork::requestWithSubTypes(const QSet<QString> &subTypes, bool revocable) {
    if (revocable && QXAccountHooks::pushConnected()() &&
        QXAccountHooks::serverTime()() - m_lastPushTime < 6000) {
        qx::log::debug(">>> Unify Position Push: skip http request");
        return;
    }
    for (const QString &name : subTypes) {
        const quint64 seg = typeOfAccountSubType(name);
        Segment &state = segment(seg);
        if (state.requesting) continue;
        state.requesting = true;
        const quint64 generation = state.pushGeneration;
        const QString segName = segmentNameOf(seg);
        std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
        auto completion = [weakSelf, segName, generation, seg](const qx::Value &answer,
                                                               const std::optional<qx::Error> &error) {
            auto self = std::static_pointer_cast<QXOmniPositionWork>(weakSelf.lock());
            if (!self) return;
            Segment &state = self->segment(seg);
            if (state.pushGeneration != generation) {
                // A snapshot arrived after this fetch started: it is newer than this answer.
                state.requesting = false;
                return;
            }
            std::shared_ptr<QXPortfolioPositionGroupModel> group;
            if (!error) group = JSONObject::modelFromJSON<QXPortfolioPositionGroupModel>(answer.toMap());
            if (!error && !group) group = std::make_shared<QXPortfolioPositionGroupModel>();
            self->fillup(group, error, segName, QStringLiteral("http"), generation);
        };
        if (isVirtual())
            QXAccountServices::shared()->fetchPaperPositions(segName, accountIDString(), isInstitutionGroup(),
                                                             std::move(completion));
        else
            QXAccountServices::shared()->fetchAllModePositions(segName, accountIDString(),
                                                               isInstitutionGroup(), std::move(completion));
    }
}

void QXOmniPositionWork::fillupPositionGroups(const std::shared_ptr<QXPortfolioPositionGroupModel> &group,
                                              const std::optional<qx::Error> &error, const QString &subtype,
                                              const QString &tracingFrom) {
    fillup(group, error, subtype, tracingFrom, std::nullopt);
}

// `fetchGeneration`: the push generation the HTTP fetch started under; none for a pushed
// snapshot (which leaves the fetch flag alone).
void QXOmniPositionWork::fillup(const std::shared_ptr<QXPortfolioPositionGroupModel> &group,
                                const std::optional<qx::Error> &error, const QString &subtype,
                                const QString &tracingFrom, std::optional<quint64> fetchGeneration) {
    const bool endsFetch = fetchGeneration.has_value();
    if (error || !group) {
        storePositions(
            {}, {},
            error ? error
                  : qx::Error{QStringLiteral("QXPositionWork"), -1, QStringLiteral("no positions"), {}},
            false, subtype, endsFetch);
        return;
    }
    const quint64 seg = typeOfAccountSubType(subtype);
    segment(seg).summary = group->segmentSummary;
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    const auto finish = [weakSelf, group, subtype, tracingFrom, fetchGeneration] {
        if (auto self = std::static_pointer_cast<QXOmniPositionWork>(weakSelf.lock()))
            self->finishFillup(group, subtype, tracingFrom, fetchGeneration);
    };
    if (seg == QXAccountSegmentSEC) {
        for (const auto &p : group->positions)
            if (p) p->setAccountType(accountType());
        for (const auto &p : group->complexPositions)
            if (p) p->setAccountType(accountType());
        const QStringList symbols = usBriefSymbolsOfGroup(*group);
        if (symbols.isEmpty()) return finish();
        // A failed brief fetch leaves the prices as they came.
        QXAccountServices::shared()->fetchUSBriefs(
            symbols, [group, finish](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (!error) applyUSBriefsToGroup(*group, briefPricesOfAnswer(answer));
                finish();
            });
        return;
    }
    if (seg == QXAccountSegmentFUT) {
        const QStringList codes = futuresSymbolsOfGroup(*group);
        if (codes.isEmpty()) return finish();
        QXAccountServices::shared()->fetchFuturesContracts(
            codes, [group, finish](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (!error) applyFuturesContractsToGroup(*group, answer);
                finish();
            });
        return;
    }
    finish();
}

void QXOmniPositionWork::finishFillup(const std::shared_ptr<QXPortfolioPositionGroupModel> &group,
                                      const QString &subtype, const QString &tracingFrom,
                                      std::optional<quint64> fetchGeneration) {
    const quint64 seg = typeOfAccountSubType(subtype);
    Segment &state = segment(seg);
    if (fetchGeneration && *fetchGeneration != state.pushGeneration) {
        // A snapshot was applied while this answer was being completed: it is newer.
        state.requesting = false;
        return;
    }
    bool changed = false;
    const QXPositionList merged =
        mappingCachedPositions(state.positions, group->positions, subtype, changed, tracingFrom);
    QXPositionList complexMerged;
    if (seg == QXAccountSegmentSEC) {
        bool complexChanged = false;
        complexMerged = mappingCachedPositions(state.complexPositions, group->complexPositions, subtype,
                                               complexChanged, tracingFrom);
        changed = changed || complexChanged;
    }
    storePositions(merged, complexMerged, std::nullopt, changed, subtype, fetchGeneration.has_value());
}

void QXOmniPositionWork::updatePositionsWithSnapshots(const QXPositionSnapshots &snapshots) {
    if (snapshots.isEmpty()) return;
    const double now = QXAccountHooks::serverTime()();
    const double cutoff = now - 2000;
    QSet<QString> refetch;
    for (auto it = snapshots.constBegin(); it != snapshots.constEnd(); ++it) {
        if (!QXAccountSupportedSegments().contains(it.key()) || !it.value()) continue;
        const auto &snapshot = *it.value();
        if (double(snapshot.timestamp()) < cutoff) {
            refetch.insert(it.key());
            continue;
        }
        auto group = std::make_shared<QXPortfolioPositionGroupModel>(snapshot);
        // A snapshot that carried positions but converted to none would empty the list: keep
        // the cache and ask the service instead.
        if (snapshot.positionsnapshot_size() > 0 && group->positions.isEmpty()) {
            qx::log::error("持仓数据转换异常：positionSnapshotArray");
            refetch.insert(it.key());
            continue;
        }
        if (snapshot.complexpositionsnapshot_size() > 0 && group->complexPositions.isEmpty()) {
            qx::log::error("持仓数据转换异常：complexPositionSnapshotArray");
            refetch.insert(it.key());
            continue;
        }
        // A fetch still in flight stays marked until its (now outdated) answer arrives.
        ++segment(typeOfAccountSubType(it.key())).pushGeneration;
        fillup(group, std::nullopt, it.key(), QStringLiteral("MQTT"), std::nullopt);
    }
    m_lastPushTime = now;
    if (!refetch.isEmpty()) requestWithSubTypes(refetch, false);
}

// ---- broker-routed ---------------------------------------------------------------------------

void QXIBPositionWork::requestWithSubTypes(const QSet<QString> &subTypes, bool) {
    if (subTypes.isEmpty() || m_sec.requesting) return;
    m_sec.requesting = true;
    std::weak_ptr<QXCoreWork> weakSelf = weak_from_this();
    QXAccountServices::shared()->fetchBrokerPositions(
        [weakSelf](const qx::Value &answer, const std::optional<qx::Error> &error) {
            auto self = std::static_pointer_cast<QXIBPositionWork>(weakSelf.lock());
            if (!self) return;
            const QString sec = QStringLiteral("SEC");
            if (error) return self->storePositions({}, {}, error, false, sec, true);
            // The service answers its items; no items is an empty list, anything else a fault.
            if (!qx::isNullValue(answer) && answer.typeId() != QMetaType::QVariantList)
                return self->storePositions({}, {},
                                            qx::Error{QStringLiteral("QXPositionWork"),
                                                      -1,
                                                      QStringLiteral("the position answer is not a list"),
                                                      {}},
                                            false, sec, true);
            QXPositionList fresh;
            for (const QVariant &item : answer.toList())
                if (auto p = JSONObject::modelFromJSON<QXPortfolioPositionModel>(item.toMap())) {
                    p->setAccountType(self->accountType());
                    fresh.append(p);
                }
            bool changed = false;
            const QXPositionList merged =
                mappingCachedPositions(self->m_sec.positions, fresh, sec, changed, QStringLiteral("HTTP"));
            self->storePositions(merged, {}, std::nullopt, changed, sec, true);
        });
}
