// A labelled serial queue: tasks run one at a time, in the order posted, on worker threads
// of a shared pool (a strand). Stands where the named serial work queues stood.
#pragma once

#include "platform/executor.h"

#include <QString>

#include <memory>

namespace qx {

class SerialQueue final : public Executor {
public:
    explicit SerialQueue(QString label);
    // Waits for the queued tasks to finish (unless called from a task of this queue).
    ~SerialQueue() override;

    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    void post(Task task) override;
    bool isCurrent() const override;

    // Runs `task` on the queue and waits for it. Called from a task of this queue it runs
    // at once instead of deadlocking.
    void sync(const Task &task);

    // Posts `task` after `delay` on the current clock.
    CancelToken after(Clock::Duration delay, Task task) { return postAfter(delay, std::move(task)); }

    const QString &label() const;
    // The label of the serial queue running the calling code, or an empty string.
    static QString currentLabel();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace qx
