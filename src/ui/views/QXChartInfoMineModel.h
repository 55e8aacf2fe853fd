// An event mark shown on charts: its time and the record it stands for (a corporate event,
// or anything else the chart attaches). The date strips read the marks of a day too, which is
// why the record lives here rather than with the chart overlays.
#pragma once

#include <any>

class QXChartInfoMineModel {
public:
    double timestamp() const { return m_timestamp; } // milliseconds since 1970
    void setTimestamp(double timestamp) { m_timestamp = timestamp; }
    // The attached record, or none (an empty any). Corporate events attach a
    // std::shared_ptr<QXCorporatesModel>.
    const std::any &data() const { return m_data; }
    void setData(std::any data) { m_data = std::move(data); }

private:
    double m_timestamp = 0;
    std::any m_data;
};
