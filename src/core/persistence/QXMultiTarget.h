// Which build target this program is: the product, its lite edition or the sibling brand.
// Fixed when the program is built; this edition is none of the three. (Not QXMultTarget,
// which names the product.)
#pragma once

class QXMultiTarget {
public:
    QXMultiTarget() = default;

    static constexpr bool isQT() { return false; }
    static constexpr bool isQL() { return false; }
    static constexpr bool isPX() { return false; }
};
