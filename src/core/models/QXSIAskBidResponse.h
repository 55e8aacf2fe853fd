// The Singapore depth ladder: the Australian shape, twenty levels a side.
#pragma once

#include "core/models/QXAUAskBidResponse.h"

class QXSIAskBidResponse : public QXAUAskBidResponse {
public:
    using QXAUAskBidResponse::QXAUAskBidResponse;
    int defaultDepth() const override { return 20; }
};
