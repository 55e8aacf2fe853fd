#include "terminal/quote/name_price/QXStockNamePriceQuotesInstall.h"

#include "data/loop/QXApplication.h"
#include "data/loop/QXQuoteDetailRequest.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXUserCore.h"
#include "ui/views/QXStockNamePriceView.h"

#include <map>
#include <mutex>

namespace {

// Requests go to the current user's quotes core and are withdrawn from the core that took
// them, even when another user signed in meanwhile.
class QXUserCoreNamePriceQuotes final : public QXStockNamePriceQuotes {
public:
    void getQuotesDetailWithRequest(const std::shared_ptr<QXQuoteDetailRequest> &request) override {
        if (!request) return;
        const auto application = QXApplication::sharedApplication();
        const auto user = application ? application->userCore() : nullptr;
        const auto core = user ? user->quotesCore() : nullptr;
        if (!core) return;
        {
            std::lock_guard lock(m_mutex);
            m_cores[request.get()] = core;
        }
        core->get(request);
    }
    void remove(const std::shared_ptr<QXQuoteDetailRequest> &request) override {
        if (!request) return;
        std::shared_ptr<QXQuotesCore> core;
        {
            std::lock_guard lock(m_mutex);
            const auto found = m_cores.find(request.get());
            if (found == m_cores.end()) return;
            core = found->second.lock();
            m_cores.erase(found);
        }
        if (core) core->remove(request, {});
    }

private:
    std::mutex m_mutex;
    std::map<const QXQuoteDetailRequest *, std::weak_ptr<QXQuotesCore>> m_cores;
};

} // namespace

void installStockNamePriceQuotes() {
    if (!QXStockNamePriceQuotes::installed())
        QXStockNamePriceQuotes::install(std::make_shared<QXUserCoreNamePriceQuotes>());
}
