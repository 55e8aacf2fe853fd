// Chooses the order-book work of a request by its security, in this order: combination, option
// or futures option, futures, bond, then stocks, warrants and inline warrants by market, then
// crypto. Only the kinds whose works exist get one; the others (A-share, US and New Zealand
// stocks, futures, combinations, crypto) get nothing, and the main work answers such a request
// with an error instead of a book.
#pragma once

#include <QString>

#include <memory>

class QXAskBidBaseWork;
class QXAskBidRequest;
class QXQuotesCore;

class QXAskBidWorkFactory {
public:
    enum class Kind {
        none,
        // Works of this family.
        option,
        common,
        hk,
        si,
        au,
        // Kinds without a work yet: answered with an error.
        multiLeg,
        futures,
        aShare,
        us,
        nz,
        crypto,
    };

    static Kind kindOfRequest(const QXAskBidRequest &request);
    // Whether a work is built for the kind.
    static bool isServed(Kind kind);
    // The new work of the request (bound to the quotes core), or nothing.
    static std::shared_ptr<QXAskBidBaseWork>
    askBidWorkByRequest(const std::shared_ptr<QXAskBidRequest> &request,
                        const std::shared_ptr<QXQuotesCore> &quotesCore = nullptr);
};
