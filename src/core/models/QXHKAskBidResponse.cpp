#include "core/models/QXHKAskBidResponse.h"

QX_MODEL_MAP_FIELDS_IMPL(QXHKAskBidResponse, QXBaseModel, QX_HK_ASK_BID_FIELDS)
