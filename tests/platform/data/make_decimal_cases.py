#!/usr/bin/env python3
"""Writes decimal_cases.txt: reference results for qx::Decimal from Python's decimal module.

Run once; the output is committed next to this script. The context mirrors qx::Decimal:
38 significant digits, the last digit's exponent never below -128 (Etiny), and an adjusted
exponent of at most 164 ((10^38 - 1) x 10^127 is the largest number).

Line format: op|mode|scale|a|b|expected|error
  op     add sub mul div pow shift round, and parse (a is the raw text, read leniently)
  mode   0 plain (half up), 1 down (floor), 2 up (ceiling), 3 bankers (half even)
  scale  decimals the result is rounded to after the operation, or "none"
  error  none precision underflow overflow divzero
"""
import decimal
import random
from decimal import Decimal, Context

MODES = [decimal.ROUND_HALF_UP, decimal.ROUND_FLOOR, decimal.ROUND_CEILING, decimal.ROUND_HALF_EVEN]
MAX = Decimal((0, (9,) * 38, 127))


def context(mode):
    return Context(prec=38, rounding=MODES[mode], Emin=-91, Emax=164, capitals=1, clamp=0, traps=[])


def text(d):
    if d.is_nan():
        return "NaN"
    if d.is_zero():
        return "0"
    return format(d.normalize(Context(prec=38, Emin=-999, Emax=999)), "f")


def compute(op, mode, scale, a, b):
    ctx = context(mode)
    exact_nonzero = True
    if op == "add":
        r = ctx.add(a, b)
    elif op == "sub":
        r = ctx.subtract(a, b)
    elif op == "mul":
        r = ctx.multiply(a, b)
        exact_nonzero = not a.is_zero() and not b.is_zero()
    elif op == "div":
        if b.is_zero():
            return "NaN", "divzero"
        r = ctx.divide(a, b)
        exact_nonzero = not a.is_zero()
    elif op == "pow":
        r = ctx.power(a, int(b))
        exact_nonzero = not a.is_zero()
    elif op == "shift":
        r = ctx.scaleb(a, int(b))
        exact_nonzero = not a.is_zero()
    elif op == "round":
        r = ctx.plus(a)
    else:
        raise ValueError(op)
    flags = ctx.flags
    error = "none"
    if flags[decimal.Overflow]:
        error = "overflow"
        r = MAX.copy_negate() if r.is_signed() else MAX
    elif r.is_zero() and flags[decimal.Inexact] and exact_nonzero:
        error = "underflow"
        r = Decimal(0)
    elif op == "mul" and flags[decimal.Inexact]:
        error = "precision"
    if scale is not None and r.as_tuple().exponent < -scale:
        r = r.quantize(Decimal(1).scaleb(-scale), rounding=MODES[mode], context=Context(prec=200, Emin=-999, Emax=999))
    return text(r), error


def rand_decimal(rng, max_digits=38, emin=-40, emax=40):
    digits = rng.randint(1, max_digits)
    mantissa = rng.randint(10 ** (digits - 1), 10 ** digits - 1)
    exponent = rng.randint(emin, emax)
    exponent = max(-128, min(127, exponent))
    d = Decimal(rng.choice([-1, 1]) * mantissa).scaleb(exponent, Context(prec=60, Emin=-999, Emax=999))
    return d


def main():
    rng = random.Random(20240601)
    cases = []

    def add(op, mode, scale, a, b):
        # Operands are first made representable (38 digits), as the reader would.
        a = context(0).plus(Decimal(a) if isinstance(a, str) else a)
        bb = b if op in ("pow", "shift", "round") else context(0).plus(Decimal(b) if isinstance(b, str) else b)
        expected, error = compute(op, mode, scale, a, bb)
        cases.append((op, mode, "none" if scale is None else str(scale), text(a), str(b) if op in ("pow", "shift") else ("" if op == "round" else text(bb)), expected, error))

    # Rounding to a scale: halves, near-halves and negatives in every mode.
    for v in ["0.5", "-0.5", "1.5", "2.5", "-2.5", "2.345", "-2.345", "2.335", "0.125", "0.375", "1.0049",
              "-1.0051", "999.995", "-999.995", "0.0001", "-0.0001", "123456.7890123", "5E-128", "1234.5"]:
        for mode in range(4):
            for scale in ([0, 2] if v not in ("1234.5",) else [-1, -2]):
                add("round", mode, scale, v, "")
    # Huge negative scale still rounds.
    for mode in range(4):
        add("round", mode, -3, "-123456.7890123", "")

    # Hand-picked arithmetic edges.
    edges = [
        ("add", "0.1", "0.2"), ("add", "99999999999999999999999999999999999999", "1"),
        ("add", "99999999999999999999999999999999999999", "0.5"), ("add", "1", "1E-100"),
        ("sub", "1", "1E-100"), ("add", "-1", "1E-100"), ("sub", "1E+50", "1E-50"),
        ("add", str(MAX), str(MAX)), ("sub", str(MAX.copy_negate()), str(MAX)), ("add", str(MAX), "-1E+127"),
        ("sub", "1", "1"), ("add", "1E-128", "-1E-128"), ("add", "5E-128", "5E-128"),
        ("mul", "1E-100", "1E-100"), ("mul", "1E-64", "1E-64"), ("mul", "1E-64", "1.5E-64"),
        ("mul", "1E+100", "1E+100"), ("mul", "-1E+100", "1E+100"), ("mul", "1E+82", "1E+82"),
        ("mul", "12345678901234567890123456789012345678", "98765432109876543210987654321098765432"),
        ("mul", "1.23456789012345678901234", "1.23456789012345678901234"), ("mul", "0.1", "0.1"),
        ("mul", "-2.5", "4"), ("mul", "3", "0"), ("mul", "99999999999999999999999999999999999999", "99999999999999999999999999999999999999"),
        ("div", "1", "3"), ("div", "2", "3"), ("div", "-2", "3"), ("div", "1", "7"), ("div", "22", "7"),
        ("div", "10", "4"), ("div", "7", "0"), ("div", "0", "0"), ("div", "0", "5"), ("div", "1E-128", "3"),
        ("div", "2E-128", "3"), ("div", "1E+127", "1E-100"), ("div", "1", "123456789012345678901234567"),
        ("div", "123456789012345678901234567890", "7"), ("div", "99999999999999999999999999999999999999", "3"),
        ("div", "1", "99999999999999999999999999999999999999"),
        ("div", "12345678901234567890123456789012345678", "98765432109876543210987654321098765432"),
        ("div", "1", "18446744073709551617"), ("div", "340282366920938463463374607431768211456", "18446744073709551616"),
        ("div", "-1", "340282366920938463463374607431768211455"),
    ]
    for op, a, b in edges:
        for mode in range(4):
            add(op, mode, None, a, b)
    # Operations followed by a scale.
    for op, a, b, scale in [("mul", "19.99", "3", 1), ("mul", "1.005", "1", 2), ("div", "10", "3", 2),
                            ("div", "-10", "3", 2), ("add", "0.125", "0.25", 2), ("sub", "0.125", "0.25", 2),
                            ("div", "2", "3", 0), ("mul", "123.456", "-7.89", 3)]:
        for mode in range(4):
            add(op, mode, scale, a, b)
    # Powers whose results are exact, and ones that overflow or underflow.
    for base, n in [("1.1", 10), ("-2", 3), ("-2", 4), ("0.5", 20), ("10", 38), ("3", 0), ("0", 5),
                    ("1E+10", 17), ("1E-10", 13), ("-1E+10", 17), ("2", 126)]:
        for mode in (0, 1):
            add("pow", mode, None, base, n)
    # Shifts by powers of ten.
    for v, n in [("1.5", 2), ("1.5", -130), ("2.5", -128), ("1", 127), ("1", 164), ("1", 165), ("123", -3),
                 ("-1.25", -127)]:
        for mode in range(4):
            add("shift", mode, None, v, n)

    # Random operands: short prices and full-width numbers.
    for _ in range(60):
        mode = rng.randrange(4)
        op = rng.choice(["add", "sub", "mul", "div"])
        add(op, mode, None, rand_decimal(rng, 10, -8, 4), rand_decimal(rng, 10, -8, 4))
    for _ in range(60):
        mode = rng.randrange(4)
        op = rng.choice(["add", "sub", "mul", "div"])
        add(op, mode, None, rand_decimal(rng, 38, -60, 40), rand_decimal(rng, 38, -60, 40))
    for _ in range(30):
        mode = rng.randrange(4)
        op = rng.choice(["add", "sub"])
        add(op, mode, None, rand_decimal(rng, 38, 20, 60), rand_decimal(rng, 38, -120, -40))
    for _ in range(20):
        mode = rng.randrange(4)
        add("round", mode, rng.randint(-3, 12), rand_decimal(rng, 38, -30, 5), "")

    # The ends of the exponent range with 20- to 38-digit mantissas (their own random source, so
    # the cases above stay as they were). Reading first: raw texts, rounded plain to 38 digits.
    limits = random.Random(20250107)
    raw_texts = ["99999999999999999999999999999999999999e127", "18446744073709551616e127", "1e153",
                 "1e164", "1e165", "999999999999999999999999999999999999995e126",
                 "99999999999999999999999999999999999999e128", "340282366920938463463374607431768211455e127",
                 "12345678901234567890123456789012345678901234e121", "1180591620717411303424e126",
                 "18446744073709551616e-128", "5e-129", "4e-129", "123456789012345678901234e-150"]
    for digits in range(20, 39, 3):
        for exponent in (90, 110, 127, 130, 164 - digits, 165 - digits, -128, -130, -128 - digits):
            raw_texts.append("%de%d" % (limits.randint(10 ** (digits - 1), 10 ** digits - 1), exponent))
        raw_texts.append("%s%se%d" % (limits.randint(10 ** (digits - 1), 10 ** digits - 1), "0" * 7, 120))
    for raw in raw_texts:
        r = context(0).plus(Decimal(raw))
        flags = context(0).flags
        expected = "NaN" if r.is_infinite() else text(r)
        cases.append(("parse", 0, "none", raw, "", expected, "none"))

    def near_top(digits, low=95):
        m = limits.randint(10 ** (digits - 1), 10 ** digits - 1)
        return Decimal(m).scaleb(limits.randint(low, 164 - digits + 1), Context(prec=60, Emin=-999, Emax=999))

    def near_bottom(digits):
        m = limits.randint(10 ** (digits - 1), 10 ** digits - 1)
        return Decimal(m).scaleb(limits.randint(-128, -100), Context(prec=60, Emin=-999, Emax=999))

    limit_edges = [("add", "1E+153", "1"), ("sub", "1E+153", "1"), ("add", "1E+153", "1E+120"),
                   ("mul", "1180591620717411303424", "2.5E+127"), ("mul", "1180591620717411303424", "2.5E+126"),
                   ("div", "1E+160", "3"), ("div", "1.8446744073709551616E+146", "1E+19"),
                   ("sub", "1.8446744073709551616E+146", "1E+127"), ("add", "9.9999999999999999999999999999999999999E+164", "-1E+127")]
    for op, a, b in limit_edges:
        for mode in range(4):
            add(op, mode, None, a, b)
    for digits in range(20, 39, 2):
        for op in ("add", "sub", "mul", "div"):
            mode = limits.randrange(4)
            other = limits.choice([near_top(limits.randint(1, 38)), near_bottom(limits.randint(20, 38)),
                                   rand_decimal(limits, 38, -20, 20)])
            if op == "mul":
                other = rand_decimal(limits, 38, -5, 30)
            elif op == "div":
                other = rand_decimal(limits, 38, -30, 5)
            a, b = (near_top(digits), other) if limits.random() < 0.5 else (other, near_top(digits))
            if op == "div" and limits.random() < 0.5:
                a, b = near_top(digits), other
            add(op, mode, None, a, b)
        add(limits.choice(["add", "sub", "mul", "div"]), limits.randrange(4), None, near_bottom(digits),
            rand_decimal(limits, 38, -20, 20))
        add("round", limits.randrange(4), limits.choice([-140, -130, -127, -120]), near_top(digits), "")
        add("round", limits.randrange(4), limits.choice([100, 120, 127]), near_bottom(digits), "")

    with open("decimal_cases.txt", "w") as f:
        f.write("# Generated by make_decimal_cases.py with Python %s decimal; do not edit.\n" % decimal.__version__)
        for c in cases:
            f.write("|".join(str(x) for x in c) + "\n")
    print(len(cases), "cases")


if __name__ == "__main__":
    main()
