// Fast number-to-text formatting for hot paths (quote lists, market tables, futures prices).
//
// Two 64-bit words steer the core. The precision word holds the count of fraction digits in
// bits 0-31 (0 to 32; more is clamped to 32, less to 0) and the tie rule in bits 32-63 (1:
// exact halves go to the even neighbour; anything else: halves away from zero). A double is
// rounded as the exact binary value it holds: 72146.565 is stored as 72146.56500000000233 and
// gives 72146.57 with two decimals, as std::to_chars does; only values that are exact halves in
// binary (0.125, 2.5) are ties. A percent scales that exact value by 100, never a rounded
// product. The option word holds the switches of the constants below.
//
// The core writes into caller buffers or into one thread-local 64-byte buffer per entry
// point, whose result stays valid until that entry point is called again on the same thread;
// the text wrappers copy the result out at once. Nothing here locks, so any thread may call
// any entry point. Texts are always C-locale: "." and "," unless the option word says
// otherwise.
#pragma once

#include "platform/number.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

class QXNumberFormat {
public:
    // --- Precision word ---
    static constexpr std::uint64_t kTieToEven = std::uint64_t{1} << 32;
    static constexpr int kMaxPrecision = 32;

    // --- Option word ---
    static constexpr std::uint64_t kGroupingBit = 1;                      // bit 0
    static constexpr std::uint64_t kPercentBit = std::uint64_t{1} << 24;  // x100 and "%"
    static constexpr std::uint64_t kPlusSignBit = std::uint64_t{1} << 32; // "+" before positives
    static constexpr std::uint64_t kTrimBit = std::uint64_t{1} << 40;     // drop trailing zeros
    // Bits 8-15: grouping separator; bits 16-23: decimal separator.
    static constexpr std::uint64_t kPlainWord = 0x2E2C00;
    static constexpr std::uint64_t kSignedWord = 0x1002E2C00;
    static constexpr std::uint64_t kPercentWord = 0x12E2C00;
    static constexpr std::uint64_t kSignedPercentWord = 0x1012E2C00;
    // The bits the option table defines.
    static constexpr std::uint64_t kOptionMask = 0x10101FFFF01;

    static constexpr std::size_t kBufferSize = 64;

    // The module-wide grouping flag (starts on). The preference store keeps it equal to the
    // user's grouping preference; QXNumberFormatter reads it too.
    static bool isGroupingEnabled() noexcept;
    static void setGroupingEnabled(bool enabled) noexcept;

    // --- Core ---

    // Writes the value into `buffer` (at most size - 1 characters and a terminating zero) and
    // returns the count written. Infinite and NaN give an empty text and 0. Values too large for
    // 64-bit digits at the precision are printed plainly ("%.*f": no grouping, sign rule or
    // "%"); the result is then the full length of that print, as snprintf reports it.
    static int formatDouble(double value, std::uint64_t precision, std::uint64_t options, char *buffer,
                            std::size_t size) noexcept;
    // The same for a 64-bit integer, digit for digit (no detour through a double).
    static int formatInteger(std::int64_t value, std::uint64_t options, char *buffer,
                             std::size_t size) noexcept;

    // A numeric text ("1234.50", "-1,234", "  +12 ") in the asked grouping; the thread-local
    // result, or nullptr when the text is not such a number.
    static const char *regroup(const char *text, int grouping) noexcept;

    struct Parsed {
        double value = 0;
        bool ok = false;
    };
    // "," are dropped, then a double is read (C locale) and trailing white space skipped; ok
    // when something was read and the whole text used.
    static Parsed parseDecimal(const char *text) noexcept;

    // Thirty-seconds notation: integer part, "'", three-digit code (101.5 is "101'160").
    static int format32nds(double value, bool plusSign, char *buffer, std::size_t size) noexcept;
    static Parsed parse32nds(const char *text) noexcept;
    // The fraction of a code 0 … 319 (code 160 is 0.5).
    static double fractionOf32ndsCode(int code) noexcept;

    // --- Entry points ---

    enum class Preset {
        Plain,         // "1,234.50"
        Signed,        // "+1,234.50"
        Percent,       // 0.1234 -> "12.34%"
        SignedPercent, // "+12.34%"
    };
    // The option word of a preset with the module-wide grouping flag.
    static std::uint64_t optionsOf(Preset preset) noexcept;
    // (precision word with the tie rule 1, plain option word with the module-wide grouping flag).
    static std::pair<std::uint64_t, std::uint64_t> precisionPair(int precision) noexcept;

    // Presets use the tie rule 1 and the module-wide grouping flag.
    static int formatPreset(Preset preset, double value, int precision, char *buffer,
                            std::size_t size) noexcept;
    // The preset's thread-local result; nullptr when empty.
    static const char *presetBuffer(Preset preset, double value, int precision) noexcept;
    // The text, or a null QString when empty.
    static QString presetString(Preset preset, double value, int precision);
    static QString presetString(Preset preset, double value, int precision, const QString &fallback);
    // From an optional number: absent, infinite and NaN give the fallback.
    static QString presetString(Preset preset, const std::optional<qx::Number> &number, int precision,
                                const QString &fallback);
    // Signed percent with two decimals.
    static QString signedPercentString(double value);

    // p = 0, tie rule 1, plain word, grouping from the flag; exact for every 64-bit value.
    static QString stringFromInteger(std::int64_t value);
    // Tie rule 1 and the plain word; null when empty.
    static QString stringFromDouble(double value, int precision, bool grouping);
    static QString stringFromDouble(double value, std::uint64_t precision, std::uint64_t options);
    // An absent value, or an empty result, gives the fallback. Grouping absent: the flag.
    static QString format(std::optional<std::int64_t> integer, std::optional<bool> grouping,
                          const QString &fallback);
    static QString format(std::optional<double> value, int precision, std::optional<bool> grouping,
                          const QString &fallback);
    // A caller's words; only the bits of kOptionMask are kept.
    static QString formatWithOptions(std::optional<double> value, std::uint64_t precision,
                                     std::uint64_t options, const QString &fallback);

    // regroup() with the flag (or the given grouping) as text; null for a null, empty or
    // non-numeric text.
    static QString regroupedString(const QString &text);
    static QString regroupedString(const QString &text, std::optional<bool> grouping);

    static std::optional<double> numberFromDecimalText(const QString &text);
    static std::optional<double> numberFrom32ndsText(const QString &text);
    static QString string32nds(double value, bool plusSign);
    static QString string32nds(const std::optional<qx::Number> &number, bool plusSign);
};
