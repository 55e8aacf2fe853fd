// The tab kinds of the quote side panel, as the cloud configuration names them. The plain
// kind lives here, below the side panel, because the cloud configuration's scene table is
// keyed by it; the panel's titles and analytics names stay with the panel.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

enum class QXQuoteSideTab : std::uint8_t {
    quotes = 0,
    analysis = 1,
    ladder = 2,
    financial = 3,
    news = 4,
    post = 5,
    filing = 6,
    calculator = 7,
};

// The eight kinds in order.
const std::array<QXQuoteSideTab, 8> &QXQuoteSideTabAllCases();
// "quotes", "analysis", ...
QString QXQuoteSideTabRawValue(QXQuoteSideTab tab);
// The kind of a raw value (exact, case-sensitive); nothing for any other text.
std::optional<QXQuoteSideTab> QXQuoteSideTabFromRawValue(const QString &rawValue);
// The name of the tab among a scene's module rules: "Prices", "Analysis", "FlashOrder",
// "Finance", "News", "Post", "Notice", "Calculator".
QString QXQuoteSideTabModuleName(QXQuoteSideTab tab);
// The kind of a module name (exact); nothing for any other text.
std::optional<QXQuoteSideTab> QXQuoteSideTabFromModuleName(const QString &moduleName);
