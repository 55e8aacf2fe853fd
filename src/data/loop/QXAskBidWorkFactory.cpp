#include "data/loop/QXAskBidWorkFactory.h"

#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXAUAskBidWork.h"
#include "data/loop/QXCommonAskBidWork.h"
#include "data/loop/QXHKAskBidWork.h"
#include "data/loop/QXOptAskBidWork.h"
#include "data/loop/QXSIAskBidWork.h"

QXAskBidWorkFactory::Kind QXAskBidWorkFactory::kindOfRequest(const QXAskBidRequest &request) {
    const auto &security = request.security();
    if (!security) return Kind::none;
    using P = QXCodePredicates;
    const QString &secType = security->secType();
    if (P::isMLEGSecType(secType)) return Kind::multiLeg;
    if (P::isOPTSecType(secType) || P::isFOPTSecType(secType)) return Kind::option;
    if (P::isFUTSecType(secType)) return Kind::futures;
    if (P::isBONDSecType(secType)) return Kind::common;
    if (P::isSTKSecType(secType) || P::isWARSecType(secType) || P::isIOPTSecType(secType)) {
        const QString market = security->market().toUpper();
        if (market == u"CN" || market == u"SH" || market == u"SZ") return Kind::aShare;
        if (market == u"HK") return Kind::hk;
        if (market == u"US") return Kind::us;
        if (market == u"SI") return Kind::si;
        if (market == u"AU") return Kind::au;
        if (market == u"NZ") return Kind::nz;
        if (market == u"UK") return Kind::common;
        return Kind::none;
    }
    if (P::isCCSecType(secType)) return Kind::crypto;
    return Kind::none;
}

bool QXAskBidWorkFactory::isServed(Kind kind) {
    switch (kind) {
    case Kind::option:
    case Kind::common:
    case Kind::hk:
    case Kind::si:
    case Kind::au:
        return true;
    default:
        return false;
    }
}

std::shared_ptr<QXAskBidBaseWork>
QXAskBidWorkFactory::askBidWorkByRequest(const std::shared_ptr<QXAskBidRequest> &request,
                                         const std::shared_ptr<QXQuotesCore> &core) {
    if (!request) return nullptr;
    switch (kindOfRequest(*request)) {
    case Kind::option:
        return QXAskBidBaseWork::workWithRequest<QXOptAskBidWork>(request, core);
    case Kind::common:
        return QXAskBidBaseWork::workWithRequest<QXCommonAskBidWork>(request, core);
    case Kind::hk:
        return QXAskBidBaseWork::workWithRequest<QXHKAskBidWork>(request, core);
    case Kind::si:
        return QXAskBidBaseWork::workWithRequest<QXSIAskBidWork>(request, core);
    case Kind::au:
        return QXAskBidBaseWork::workWithRequest<QXAUAskBidWork>(request, core);
    default:
        return nullptr;
    }
}
