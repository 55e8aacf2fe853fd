#include "core/models/QXFuturesExchangeModel.h"

QX_MODEL_MAP_FIELDS_IMPL(QXFuturesExchangeModel, QXBaseModel, QX_FUTURES_EXCHANGE_FIELDS)
