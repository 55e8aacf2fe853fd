#include "core/persistence/QXQuoteSideTab.h"

namespace QXQuoteSideTabDetail {

struct Names {
    const char *rawValue;
    const char *moduleName;
};

constexpr std::array<Names, 8> kNames{{
    {"quotes", "Prices"},
    {"analysis", "Analysis"},
    {"ladder", "FlashOrder"},
    {"financial", "Finance"},
    {"news", "News"},
    {"post", "Post"},
    {"filing", "Notice"},
    {"calculator", "Calculator"},
}};

} // namespace QXQuoteSideTabDetail

const std::array<QXQuoteSideTab, 8> &QXQuoteSideTabAllCases() {
    static const std::array<QXQuoteSideTab, 8> cases{
        QXQuoteSideTab::quotes, QXQuoteSideTab::analysis, QXQuoteSideTab::ladder, QXQuoteSideTab::financial,
        QXQuoteSideTab::news,   QXQuoteSideTab::post,     QXQuoteSideTab::filing, QXQuoteSideTab::calculator};
    return cases;
}

QString QXQuoteSideTabRawValue(QXQuoteSideTab tab) {
    return QString::fromLatin1(QXQuoteSideTabDetail::kNames.at(static_cast<std::size_t>(tab)).rawValue);
}

std::optional<QXQuoteSideTab> QXQuoteSideTabFromRawValue(const QString &rawValue) {
    for (QXQuoteSideTab tab : QXQuoteSideTabAllCases())
        if (rawValue ==
            QLatin1String(QXQuoteSideTabDetail::kNames.at(static_cast<std::size_t>(tab)).rawValue))
            return tab;
    return std::nullopt;
}

QString QXQuoteSideTabModuleName(QXQuoteSideTab tab) {
    return QString::fromLatin1(QXQuoteSideTabDetail::kNames.at(static_cast<std::size_t>(tab)).moduleName);
}

std::optional<QXQuoteSideTab> QXQuoteSideTabFromModuleName(const QString &moduleName) {
    for (QXQuoteSideTab tab : QXQuoteSideTabAllCases())
        if (moduleName ==
            QLatin1String(QXQuoteSideTabDetail::kNames.at(static_cast<std::size_t>(tab)).moduleName))
            return tab;
    return std::nullopt;
}
