// The columns of the activity list: trigger time 80, symbol 160, trigger condition 150, trigger
// price 80 and change 100 wide, each draggable between 60 and 300, with 10 points of header
// padding; price and change headers are right-aligned. New columns on every call; none sorts.
#pragma once

#include <QString>

#include <memory>

class QXTableColumn;

// The columns of the activity list (new columns on every call; none sorts).
class QXActivityColumnFactory {
public:
    static constexpr double minWidth = 60;
    static constexpr double maxWidth = 300;
    // A width the user drags is held between the two.
    static double clampWidth(double width);

    static std::shared_ptr<QXTableColumn> triggerTimeColumn();
    static std::shared_ptr<QXTableColumn> symbolColumn();
    static std::shared_ptr<QXTableColumn> triggerConditionColumn();
    static std::shared_ptr<QXTableColumn> triggerPriceColumn();
    static std::shared_ptr<QXTableColumn> triggerChangeColumn();
    static std::shared_ptr<QXTableColumn> tableColumnWithIdentifier(const QString &identifier, const QString &title,
                                                                    const QString &sortKey, double width);
};
