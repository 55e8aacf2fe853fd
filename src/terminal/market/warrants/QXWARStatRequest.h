// The request of one warrant-market statistic, by statistics type.
#pragma once

#include "net/http/QXCoreRequestModel.h"

class QXWARStatRequest : public QXCoreRequestModel {
public:
    using QXCoreRequestModel::QXCoreRequestModel;

    quint64 statType() const { return m_statType; }
    void setStatType(quint64 statType) { m_statType = statType; }

private:
    quint64 m_statType = 0;
};
