// A transport that records what would be sent and completes only when the test says so.
#pragma once

#include "net/http/QXTransport.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace qx::test {

class FakeTransport final : public QXTransport {
public:
    struct Sent {
        QXURLRequest request;
        QXTransferKind kind;
        Completion completion;
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    };

    class Task final : public QXTransportTask {
    public:
        Task(FakeTransport *owner, std::size_t index)
            : m_owner(owner)
            , m_index(index) {}
        void cancel() override {
            m_owner->markCancelled(m_index);
            m_owner->complete(m_index, {nullptr, {}, {}, QXURLError(QXURLErrorCancelled, QStringLiteral("cancelled"),
                                                                   m_owner->request(m_index).URL())});
        }

    private:
        FakeTransport *m_owner;
        std::size_t m_index;
    };

    std::shared_ptr<QXTransportTask> start(const QXURLRequest &request, QXTransferKind kind, Progress,
                                           Completion completion) override {
        std::lock_guard lock(m_mutex);
        m_sent.push_back({request, kind, std::move(completion)});
        return std::make_shared<Task>(this, m_sent.size() - 1);
    }

    std::size_t count() const {
        std::lock_guard lock(m_mutex);
        return m_sent.size();
    }
    QXURLRequest request(std::size_t i) const {
        std::lock_guard lock(m_mutex);
        return m_sent.at(i).request;
    }
    bool wasCancelled(std::size_t i) const {
        std::lock_guard lock(m_mutex);
        return m_sent.at(i).cancelled->load();
    }

    // Completes transfer `i` once (later calls do nothing), outside the lock.
    void complete(std::size_t i, QXTransferResult result) {
        Completion completion;
        {
            std::lock_guard lock(m_mutex);
            Sent &sent = m_sent.at(i);
            if (sent.done->exchange(true)) return;
            completion = sent.completion;
        }
        completion(std::move(result));
    }
    // An HTTP answer with a JSON body.
    void answer(std::size_t i, int status, const QByteArray &json) {
        auto response = std::make_shared<const QXURLResponse>(
            request(i).URL(), status,
            QXURLResponse::HeaderFields{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}});
        complete(i, {response, json, {}, std::nullopt});
    }
    void fail(std::size_t i, qint64 code) {
        complete(i, {nullptr, {}, {}, QXURLError(code, QStringLiteral("failed"), request(i).URL())});
    }

private:
    void markCancelled(std::size_t i) {
        std::lock_guard lock(m_mutex);
        m_sent.at(i).cancelled->store(true);
    }

    mutable std::mutex m_mutex;
    std::vector<Sent> m_sent;
};

} // namespace qx::test
