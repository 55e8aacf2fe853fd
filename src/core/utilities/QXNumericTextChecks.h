// Whether a typed text is exactly one number of a given kind, and reading it with an
// out-of-range sentinel when it is not. Input fields of tickets, settings and filters check
// with these before they accept a value.
//
// A check scans one number from the start of the text, white space and line breaks allowed
// before and after it, and fails when anything else follows. Numbers are read in the C locale
// ("." is the decimal point, whatever the desktop's language), and a number too large for its
// kind fails the check. A text whose number is zero passes only when the whole text also passes
// isRegularNumberString() (so " 0 " fails while " 5 " passes).
#pragma once

#include <QStringView>

#include <cstdint>

class QXNumericTextChecks {
public:
    static bool isPureIntString(QStringView text);              // signed 32-bit
    static bool isPureIntegerString(QStringView text);          // signed 64-bit
    static bool isPureLongLongString(QStringView text);         // signed 64-bit
    static bool isPureUnsignedLongLongString(QStringView text); // unsigned 64-bit
    static bool isPureFloatString(QStringView text);            // single precision
    static bool isPureDoubleString(QStringView text);           // double precision
    // Unsigned 64-bit in hexadecimal, with an optional "0x" or "0X".
    static bool isPureHexLongLongString(QStringView text);
    // Hexadecimal floating point ("0x1.8p3").
    static bool isPureHexFloatString(QStringView text);
    static bool isPureHexDoubleString(QStringView text);
    // The whole text matches ^[+-]?[0-9]*?\.?[0-9e-]*?$ (no white space).
    static bool isRegularNumberString(QStringView text);

    // The value when the matching check holds, else the sentinel: the largest value of the kind.
    static std::int32_t legalIntValue(QStringView text);     // 2147483647
    static std::int64_t legalIntegerValue(QStringView text); // 9223372036854775807
    static std::int64_t legalLongLongValue(QStringView text);
    static float legalFloatValue(QStringView text);   // 3.4028235e38
    static double legalDoubleValue(QStringView text); // 1.7976931348623157e308
};
