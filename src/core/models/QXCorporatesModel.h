// A corporate action or event of a security (earnings report and the like), as the quote
// fundamentals deliver it. Only what the date strips read of it so far.
#pragma once

#include <QString>

class QXCorporatesModel {
public:
    // When the event is reported: "pre" (before the session, any case) or another text.
    QString reportTimeType() const { return m_reportTimeType; }
    void setReportTimeType(const QString &type) { m_reportTimeType = type; }

private:
    QString m_reportTimeType;
};
