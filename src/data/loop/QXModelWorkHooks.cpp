#include "data/loop/QXModelWorkHooks.h"

#include "core/models/QXBatchDetailFetcher.h"
#include "core/models/QXFUTExchanges.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXLoop.h"
#include "data/loop/QXQuoteDetailRequest.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXUserCore.h"

void installModelWorkHooks() {
    QXFUTExchangesLoopHook().set([](const std::weak_ptr<void> &target, const std::function<void()> &action,
                                    const QString &identifier, double interval) {
        QXLoop::defaultLoop().loopWithTargetLoopWork(target, action, identifier, interval);
    });
    QXBatchDetailRequestHook().set(
        [](const QList<std::shared_ptr<QXSecurity>> &securities, quint64 behavior) -> std::function<void()> {
            const auto application = QXApplication::sharedApplication();
            const auto user = application ? application->userCore() : nullptr;
            const std::shared_ptr<QXQuotesCore> core = user ? user->quotesCore() : nullptr;
            if (!core) return {};
            auto request = std::make_shared<QXQuoteDetailRequest>(securities, behavior);
            core->get(request);
            const std::weak_ptr<QXQuotesCore> weakCore = core;
            return [weakCore, request] {
                if (const auto quotes = weakCore.lock()) quotes->remove(request, {});
            };
        });
}
