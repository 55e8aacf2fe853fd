#include "data/loop/QXAskBidMainWork.h"

#include "data/loop/QXAskBidWorkFactory.h"
#include "data/loop/QXQuotesCore.h"

#include <mutex>

void QXAskBidMainWork::getAskBidWithRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    if (!request) return;
    cacheModel(request);
    updateWorkWithRequest(request);
}

void QXAskBidMainWork::updateWorkWithRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    if (!request || !request->isRequestValid()) return;
    // Works whose requests were all released.
    const auto works = m_askBidWorkMap.values();
    for (const auto &work : works)
        if (!work->hasLiveRequest()) m_askBidWorkMap.remove(work->identifier());

    const QString key = request->currentReqIdentifier();
    std::shared_ptr<QXAskBidBaseWork> work = m_askBidWorkMap.value(key);
    if (!work) {
        const auto quotesCore = std::dynamic_pointer_cast<QXQuotesCore>(core());
        work = m_factory ? m_factory(request, quotesCore)
                         : QXAskBidWorkFactory::askBidWorkByRequest(request, quotesCore);
        if (!work) {
            // No work for this kind of security: say so rather than leave the view waiting.
            if (const auto view = request->askBidTarget())
                view->askBidResponse(
                    nullptr, qx::Error{kErrorDomain,
                                       -1,
                                       QStringLiteral("no order book for %1 %2 of market %3")
                                           .arg(request->security()->secType(), request->security()->symbol(),
                                                request->security()->market()),
                                       {}});
            return;
        }
        m_askBidWorkMap.insert(key, work);
    }
    work->addRequest(request);
    work->execute();
}

void QXAskBidMainWork::remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &) {
    const auto request = std::dynamic_pointer_cast<QXAskBidRequest>(model);
    if (!request) return;
    const auto work = m_askBidWorkMap.value(request->currentReqIdentifier());
    if (!work) return;
    work->removeRequest(request);
    if (!work->hasLiveRequest()) m_askBidWorkMap.remove(work->identifier());
}

void QXAskBidMainWork::workTeardown() {
    m_askBidWorkMap.clear();
    QXCoreWork::workTeardown();
}

void installAskBidWorks() {
    QXQuotesCore::registerWorkFactory(QXQuotesWorkKind::askBidWork,
                                      [](const std::shared_ptr<QXQuotesCore> &core) {
                                          return QXCoreWork::workWithCore<QXAskBidMainWork>(core);
                                      });
    static std::once_flag routeAdded;
    std::call_once(routeAdded, [] {
        QXQuotesCore::addRemovalRoute<QXAskBidRequest>([](QXQuotesCore &core,
                                                          const std::shared_ptr<QXAskBidRequest> &request,
                                                          const QVariantMap &userInfo) {
            const auto main =
                std::dynamic_pointer_cast<QXAskBidMainWork>(core.existingWork(QXQuotesWorkKind::askBidWork));
            if (main) main->remove(request, userInfo);
        });
    });
}
