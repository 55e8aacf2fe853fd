// The main modules of the main window, in the numbering the stored tab order, the selected
// module and the module-switch notification carry. 0 means none.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

enum QXMainModuleName : std::uint64_t {
    QXMainModuleNameNone = 0,
    QXMainModuleNameStock = 1,
    QXMainModuleNameMarket = 2,
    QXMainModuleNameNews = 3,
    QXMainModuleNameAsset = 4,
    QXMainModuleNameQuant = 5,
    QXMainModuleNameComponent = 6,
    QXMainModuleNameCommunity = 7,
    QXMainModuleNameIPO = 8,
};

namespace qx::mainmodule {

// Every module in number order (none excluded).
inline constexpr std::array<QXMainModuleName, 8> all{
    QXMainModuleNameStock,  QXMainModuleNameMarket,    QXMainModuleNameNews,      QXMainModuleNameAsset,
    QXMainModuleNameQuant,  QXMainModuleNameComponent, QXMainModuleNameCommunity, QXMainModuleNameIPO,
};

// The module for a stored or received number; none for anything outside 1…8.
inline QXMainModuleName fromNumber(std::uint64_t number) {
    return number >= 1 && number <= 8 ? static_cast<QXMainModuleName>(number) : QXMainModuleNameNone;
}

// The keyword routes use for a module ("stock", "market", "news", "account", "quant",
// "trade", "community", "ipo"); empty for none.
inline QString keyword(QXMainModuleName module) {
    switch (module) {
    case QXMainModuleNameStock: return QStringLiteral("stock");
    case QXMainModuleNameMarket: return QStringLiteral("market");
    case QXMainModuleNameNews: return QStringLiteral("news");
    case QXMainModuleNameAsset: return QStringLiteral("account");
    case QXMainModuleNameQuant: return QStringLiteral("quant");
    case QXMainModuleNameComponent: return QStringLiteral("trade");
    case QXMainModuleNameCommunity: return QStringLiteral("community");
    case QXMainModuleNameIPO: return QStringLiteral("ipo");
    case QXMainModuleNameNone: break;
    }
    return {};
}

// The module a route keyword names (exact, case-sensitive); none when no module has it.
inline QXMainModuleName fromKeyword(const QString &word) {
    for (QXMainModuleName module : all)
        if (keyword(module) == word) return module;
    return QXMainModuleNameNone;
}

} // namespace qx::mainmodule
