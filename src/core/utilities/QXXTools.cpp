#include "core/utilities/QXXTools.h"

#include "core/utilities/QXStringUtil.h"
#include "platform/clock.h"
#include "platform/number.h"

#include <QUuid>

QString QXXTools::genUUID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::uint64_t QXXTools::absoluteTick() {
    return static_cast<std::uint64_t>(qx::Clock::current().monotonic().count());
}

std::uint64_t QXXTools::continuousTick() {
    return static_cast<std::uint64_t>(qx::Clock::current().bootTime().count());
}

double QXXTools::intervalWithMachTick(std::uint64_t tick) {
    // Ticks are nanoseconds, so the clock's timebase is 1/1.
    return static_cast<double>(tick) / 1000000.0;
}

double QXXTools::intervalFromAbsoluteBegining(std::uint64_t beginTick) {
    return intervalWithMachTick(absoluteTick() - beginTick);
}

double QXXTools::intervalFromMachBegining(std::uint64_t beginTick) {
    return intervalFromAbsoluteBegining(beginTick);
}

double QXXTools::intervalFromContinuousBegining(std::uint64_t beginTick) {
    return intervalWithMachTick(continuousTick() - beginTick);
}

namespace QXXToolsDetail {
unsigned decimalsOfText(const QString &text) {
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot < 0 ? 0u : static_cast<unsigned>(text.size() - dot - 1);
}
} // namespace QXXToolsDetail

unsigned QXXTools::decimalsCountOfNumber(const QVariant &object) {
    if (object.metaType().id() == QMetaType::QString)
        return QXXToolsDetail::decimalsOfText(object.toString());
    std::optional<qx::Number> number = qx::Number::fromValue(object);
    if (!number && object.metaType() == QMetaType::fromType<qx::Number>())
        number = object.value<qx::Number>();
    // A number counts the decimals of its exact positional form (doubles by their shortest
    // digits: 1.50 has one); dates, lists and anything else count none.
    return number ? QXXToolsDetail::decimalsOfText(number->toDecimal().toString()) : 0u;
}

bool QXXTools::isLegalString(const QString &text) {
    return !text.isNull() && !QXStringUtil::trimmedWhitespace(text).isEmpty();
}

bool QXXTools::isLegalString(const QVariant &object) {
    return object.metaType().id() == QMetaType::QString && isLegalString(object.toString());
}
