// The transport on QNetworkAccessManager.
//
// Every instance owns one QNetworkAccessManager living on the process's one network thread
// (started on first use, stopped when the application object goes away). Requests are
// handed to that thread; completions and progress run on it. HTTP error statuses come back
// as answers with their bodies; everything else maps to the QXURLError codes (host not
// found -1006, refused -1004, dropped -1005, idle time-out -1001, TLS -1200…-1206).
#pragma once

#include "net/http/QXTransport.h"

#include <memory>

class QXNetworkTransport final : public QXTransport {
public:
    QXNetworkTransport();
    ~QXNetworkTransport() override;

    QXNetworkTransport(const QXNetworkTransport &) = delete;
    QXNetworkTransport &operator=(const QXNetworkTransport &) = delete;

    std::shared_ptr<QXTransportTask> start(const QXURLRequest &request, QXTransferKind kind, Progress progress,
                                           Completion completion) override;

    // Stops the network thread (also done when the application object is destroyed);
    // later transfers fail at once with QXURLErrorCannotLoadFromNetwork.
    static void shutdown();

    struct Impl;

private:
    std::shared_ptr<Impl> d;
};
