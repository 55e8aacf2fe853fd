// A signal over all pages of a paged list: requests the first page, reads its "pageCount", then
// requests the further pages strictly one after another, and sends the "items" of every page
// as one list before completing. The first failing page ends the signal with its error (the
// pages collected so far are dropped). Disposing ends the chain after the page in flight.
#pragma once

#include "net/http/QXBaseRequestEngine.h"
#include "net/services/QXServiceEngineKit.h"
#include "platform/signal.h"

#include <functional>
#include <memory>

namespace qx_services {

// `pageRequest(n)` builds the request of page n (numbered from 1).
inline qx::Signal<qx::Value>
allPagesSignal(std::function<std::shared_ptr<QXBaseRequestEngine>(qint64 page)> pageRequest) {
    return qx::Signal<qx::Value>([pageRequest](const qx::Observer<qx::Value> &observer) -> qx::Disposable {
        struct State {
            qx::ValueList items;
            qint64 pageCount = 1;
        };
        auto state = std::make_shared<State>();
        auto fetchPage = std::make_shared<std::function<void(qint64)>>();
        std::weak_ptr<std::function<void(qint64)>> weakFetch = fetchPage;
        *fetchPage = [pageRequest, observer, state, weakFetch](qint64 page) {
            // The request in flight keeps the chain alive; the chain never holds itself.
            std::shared_ptr<std::function<void(qint64)>> self = weakFetch.lock();
            if (!self || observer.isDisposed()) return;
            pageRequest(page)->execute([observer, state, self, page](const qx::Value &answer,
                                                                     const std::optional<qx::Error> &error) {
                if (error) {
                    observer.sendError(*error);
                    return;
                }
                const qx::Value pageItems = at(answer, {"items"});
                if (isList(pageItems)) state->items.append(pageItems.toList());
                if (page == 1) state->pageCount = at(answer, {"pageCount"}).toLongLong();
                if (page < state->pageCount) {
                    if (*self) (*self)(page + 1);
                    return;
                }
                observer.sendNext(state->items);
                observer.sendCompleted();
            });
        };
        (*fetchPage)(1);
        return qx::Disposable::action([fetchPage] { *fetchPage = nullptr; });
    });
}

} // namespace qx_services
