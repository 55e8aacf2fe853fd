#include "core/models/QXHKAskBidResponse.h"

QX_MODEL_MAP_FIELDS_IMPL(QXHKAskBidResponse, QXAskBidBaseResponse, QX_HK_ASK_BID_FIELDS)
