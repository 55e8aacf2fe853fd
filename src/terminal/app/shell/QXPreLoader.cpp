#include "terminal/app/shell/QXPreLoader.h"

#include "core/persistence/QXSymbolPoolManager.h"

#include <atomic>
#include <memory>

void QXPreLoader::preLoadWithCompletion(std::function<void()> completion) {
    // The pool's load never fails: a failure arrives as one empty value.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto finish = [done, completion = std::move(completion)] {
        if (!done->exchange(true) && completion) completion();
    };
    QXSymbolPoolManager::shared()->loadAll().subscribe([finish](const qx::Value &) { finish(); }, {},
                                                       [finish] { finish(); });
}
