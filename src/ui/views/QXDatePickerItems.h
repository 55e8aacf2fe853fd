// Entries of the sliding date strip: option expiries and, between them, corporate events of the
// underlying. Both kinds speak QXDatePickerItemProtocol; the strip stores them type-erased in
// QXAnySlideItemModel.
#pragma once

#include "ui/views/QXChartInfoMineModel.h"

#include <QList>
#include <QString>

#include <memory>

enum class QXDatePickerType { date, corporate };

class QXDatePickerItemProtocol {
public:
    virtual ~QXDatePickerItemProtocol() = default;
    virtual QString displayText() const = 0;
    virtual bool isCorporateItem() const = 0;
    // Milliseconds since 1970 at which the entry sits among the others.
    virtual double positionTime() const = 0;
    // Same concrete type, same text, kind and position, and equal by the type's own equality.
    virtual bool isSameItem(const QXDatePickerItemProtocol &other) const;

protected:
    // The concrete type's equality; `other` is known to be of this entry's concrete type.
    virtual bool isEqualTo(const QXDatePickerItemProtocol &other) const = 0;
};

struct QXAnySlideItemModel {
    std::shared_ptr<const QXDatePickerItemProtocol> value;
    QXDatePickerType itemType = QXDatePickerType::date;

    // The same item of the same type; an empty value equals only another empty value.
    friend bool operator==(const QXAnySlideItemModel &a, const QXAnySlideItemModel &b);
};

// A day's corporate events in the strip: placed an hour before its time stamp when the first
// event is reported before the session ("pre"), an hour after it otherwise.
class QXDatePickerMineMdoel : public QXDatePickerItemProtocol {
public:
    static bool isCorporateType() { return true; }

    double timeStamp() const { return m_timeStamp; }
    void setTimeStamp(double timeStamp) { m_timeStamp = timeStamp; }
    const QList<std::shared_ptr<QXChartInfoMineModel>> &modelList() const { return m_modelList; }
    void setModelList(QList<std::shared_ptr<QXChartInfoMineModel>> list) { m_modelList = std::move(list); }

    QString displayText() const override { return {}; }
    bool isCorporateItem() const override { return true; }
    double positionTime() const override;

    // Equal time stamps, whatever the marks.
    friend bool operator==(const QXDatePickerMineMdoel &a, const QXDatePickerMineMdoel &b) {
        return a.m_timeStamp == b.m_timeStamp;
    }

protected:
    bool isEqualTo(const QXDatePickerItemProtocol &other) const override;

private:
    double m_timeStamp = 0;
    QList<std::shared_ptr<QXChartInfoMineModel>> m_modelList;
};
