// A transport that records what would be sent and completes only when the test says so.
//
// Like the network transport it completes every transfer exactly once and then lets go of the
// completion (which holds the session manager, itself holding this transport): a transfer
// still open when the transport goes, or when the test calls cancelOutstanding(), completes
// as cancelled, as the network transport's are at shutdown.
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
        Completion completion; // released once the transfer completed
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    };

private:
    // Shared with the tasks, which may outlive the transport.
    struct Ledger {
        mutable std::mutex mutex;
        std::vector<Sent> sent;

        // Completes transfer `i` once (later calls do nothing), outside the lock, and releases
        // its completion.
        void complete(std::size_t i, QXTransferResult result) {
            Completion completion;
            {
                std::lock_guard lock(mutex);
                Sent &s = sent.at(i);
                if (s.done->exchange(true)) return;
                completion = std::move(s.completion);
                s.completion = nullptr;
            }
            if (completion) completion(std::move(result));
        }
        // `asked`: the client cancelled (recorded even when the transfer had ended).
        void cancel(std::size_t i, bool asked) {
            QUrl url;
            {
                std::lock_guard lock(mutex);
                Sent &s = sent.at(i);
                if (asked) s.cancelled->store(true);
                if (s.done->load()) return;
                s.cancelled->store(true);
                url = s.request.URL();
            }
            complete(i, {nullptr, {}, {}, QXURLError(QXURLErrorCancelled, QStringLiteral("cancelled"), url)});
        }
    };

public:
    class Task final : public QXTransportTask {
    public:
        Task(std::weak_ptr<Ledger> ledger, std::size_t index)
            : m_ledger(std::move(ledger))
            , m_index(index) {}
        void cancel() override {
            if (const auto ledger = m_ledger.lock()) ledger->cancel(m_index, true);
        }

    private:
        std::weak_ptr<Ledger> m_ledger;
        std::size_t m_index;
    };

    FakeTransport() = default;
    FakeTransport(const FakeTransport &) = delete;
    FakeTransport &operator=(const FakeTransport &) = delete;
    ~FakeTransport() override { cancelOutstanding(); }

    std::shared_ptr<QXTransportTask> start(const QXURLRequest &request, QXTransferKind kind, Progress,
                                           Completion completion) override {
        std::lock_guard lock(m_ledger->mutex);
        m_ledger->sent.push_back({request, kind, std::move(completion)});
        return std::make_shared<Task>(m_ledger, m_ledger->sent.size() - 1);
    }

    std::size_t count() const {
        std::lock_guard lock(m_ledger->mutex);
        return m_ledger->sent.size();
    }
    QXURLRequest request(std::size_t i) const {
        std::lock_guard lock(m_ledger->mutex);
        return m_ledger->sent.at(i).request;
    }
    bool wasCancelled(std::size_t i) const {
        std::lock_guard lock(m_ledger->mutex);
        return m_ledger->sent.at(i).cancelled->load();
    }
    // Transfers started and not completed yet.
    std::size_t outstanding() const {
        std::lock_guard lock(m_ledger->mutex);
        std::size_t open = 0;
        for (const Sent &s : m_ledger->sent)
            open += s.done->load() ? 0 : 1;
        return open;
    }

    // Completes transfer `i` once (later calls do nothing).
    void complete(std::size_t i, QXTransferResult result) { m_ledger->complete(i, std::move(result)); }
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
    // Completes every open transfer as cancelled (the end of a test, or of the transport),
    // including those started by the completions it runs.
    void cancelOutstanding() {
        for (std::size_t i = 0; i < count(); ++i)
            m_ledger->cancel(i, false);
    }

private:
    std::shared_ptr<Ledger> m_ledger = std::make_shared<Ledger>();
};

} // namespace qx::test
