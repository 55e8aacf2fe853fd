#include "data/loop/QXCommonAskBidWork.h"

#include "core/models/QXBaseStock.h"
#include "core/models/QXBondStockModel.h"
#include "core/models/QXCommonAskBidResponse.h"
#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXQuoteDetailRequest.h"
#include "data/loop/QXQuotesCore.h"

QXCommonAskBidWork::~QXCommonAskBidWork() {
    if (m_quoteRequest)
        if (const auto core = quotesCore()) core->remove(m_quoteRequest);
}

void QXCommonAskBidWork::initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    QXAskBidBaseWork::initWithRequest(request);
    compileRequest(request);
}

void QXCommonAskBidWork::compileRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    if (!request || !request->security()) return;
    const auto s = security();
    m_market = s->market();
    m_symbol = s->symbol();
    m_quoteRequest = std::make_shared<QXQuoteDetailRequest>(QList<std::shared_ptr<QXSecurity>>{s},
                                                            QXQuoteDetailBehaviorFull);
    m_quoteRequest->setTarget(std::weak_ptr<void>(std::shared_ptr<void>(shared_from_this())));
    s->addUpdateMonitor(std::dynamic_pointer_cast<QXSecurityMonitorProtocol>(shared_from_this()));
    if (const auto core = quotesCore()) core->get(m_quoteRequest);
}

void QXCommonAskBidWork::execute() {
    if (isRequestsInvalid()) return;
    if (const auto s = security()) propertyUpdatedOfSecurity(*s);
}

void QXCommonAskBidWork::propertyUpdatedOfSecurity(QXSecurity &updated) {
    const auto s = security();
    if (!s || !s->isAskBidEnable()) return;
    const auto stock = updated.stockModel();
    auto book = std::make_shared<QXCommonAskBidResponse>();
    if (stock) {
        book->setAskPrice(stock->askPrice());
        book->setAskSize(stock->askSize());
        book->setBidSize(stock->bidSize());
        book->setBidPrice(stock->bidPrice());
    }
    if (QXCodePredicates::isBONDSecType(updated.secType()))
        if (const auto bond = updated.bondStockModel()) {
            book->setAskYield(bond->askYield());
            book->setBidYield(bond->bidYield());
        }
    response(attach(book));
}
