#include "core/models/QXUSOPTAskBidResponse.h"

QX_MODEL_MAP_FIELDS_IMPL(QXUSOPTAskBidResponse, QXAskBidBaseResponse, QX_USOPT_ASK_BID_FIELDS)
