// Identifiers, monotonic time in milliseconds, decimal places and the usable-text test.
//
// Ticks are nanoseconds of qx::Clock::current(): absolute ticks count monotonic time (which
// stops while the machine sleeps), continuous ticks count boot time (which does not).
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

class QXXTools {
public:
    // A new random UUID, upper case with hyphens (8-4-4-4-12).
    static QString genUUID();

    // The current tick of each clock, for the interval functions below.
    static std::uint64_t absoluteTick();
    static std::uint64_t continuousTick();

    // Milliseconds of a tick count.
    static double intervalWithMachTick(std::uint64_t tick);
    // Milliseconds from a tick of that clock to now. The difference is taken as unsigned
    // 64-bit numbers: a begin tick later than now wraps to a huge interval.
    static double intervalFromAbsoluteBegining(std::uint64_t beginTick);
    static double intervalFromMachBegining(std::uint64_t beginTick);
    static double intervalFromContinuousBegining(std::uint64_t beginTick);

    // Decimal places of a number or numeric text: for a text, the length after its last
    // "."; for a number, of its shortest positional form; 0 for anything else.
    static unsigned decimalsCountOfNumber(const QVariant &object);

    // A usable text: not null, and not empty after trimming spaces and tabs (a lone line
    // break counts as text). A value must hold a QString.
    static bool isLegalString(const QString &text);
    static bool isLegalString(const QVariant &object);
};

inline bool QXXIsLegalString(const QString &text) {
    return QXXTools::isLegalString(text);
}
inline bool QXXIsLegalString(const QVariant &object) {
    return QXXTools::isLegalString(object);
}
