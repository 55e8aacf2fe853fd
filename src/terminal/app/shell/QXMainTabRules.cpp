#include "terminal/app/shell/QXMainTabRules.h"

#include "terminal/quote/basics/QXQuoteOpenModel.h"

namespace {

std::optional<double> mainTabRulesNumber(const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull()) return std::nullopt;
    const int type = value.typeId();
    if (type == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        return ok ? std::optional<double>(number) : std::nullopt;
    }
    if (type == QMetaType::Bool) return value.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// NSPointInRect: the near edges belong to the rectangle, the far ones do not.
bool mainTabRulesPointInRect(double x, double y, const QRectF &rect) {
    return x >= rect.left() && x < rect.left() + rect.width() && y >= rect.top() &&
           y < rect.top() + rect.height();
}

} // namespace

QXSavedWindowFrame QXSavedWindowFrame::fromValue(const qx::Value &record) {
    QXSavedWindowFrame frame;
    if (record.typeId() != QMetaType::QVariantMap) return frame;
    const QVariantMap map = record.toMap();
    frame.x = mainTabRulesNumber(map, QStringLiteral("x"));
    frame.y = mainTabRulesNumber(map, QStringLiteral("y"));
    frame.width = mainTabRulesNumber(map, QStringLiteral("width"));
    frame.height = mainTabRulesNumber(map, QStringLiteral("height"));
    frame.screenWidth = mainTabRulesNumber(map, QStringLiteral("screenWidth"));
    frame.screenHeight = mainTabRulesNumber(map, QStringLiteral("screenHeight"));
    if (const auto full = mainTabRulesNumber(map, QStringLiteral("isFullScreen")))
        frame.isFullScreen = *full != 0;
    return frame;
}

bool QXSavedWindowFrame::isComplete() const {
    return x && y && width && height && screenWidth && screenHeight && isFullScreen;
}

qx::ValueMap QXSavedWindowFrame::toValue() const {
    qx::ValueMap map;
    if (x) map.insert(QStringLiteral("x"), *x);
    if (y) map.insert(QStringLiteral("y"), *y);
    if (width) map.insert(QStringLiteral("width"), *width);
    if (height) map.insert(QStringLiteral("height"), *height);
    if (screenWidth) map.insert(QStringLiteral("screenWidth"), *screenWidth);
    if (screenHeight) map.insert(QStringLiteral("screenHeight"), *screenHeight);
    if (isFullScreen) map.insert(QStringLiteral("isFullScreen"), *isFullScreen);
    return map;
}

QList<QXMainModuleName> QXMainTabRules::tabOrder(QXMainModuleName shown) {
    QList<QXMainModuleName> order(baseTabOrder.begin(), baseTabOrder.end());
    const qsizetype index = order.indexOf(shown);
    if (index > 0) order.move(index, 0);
    return order;
}

QXMainModuleName QXMainTabRules::startupModule(const qx::Value &stored) {
    bool ok = false;
    const qlonglong number = stored.toLongLong(&ok);
    if (!ok || number < 0) return QXMainModuleNameStock;
    const QXMainModuleName module = qx::mainmodule::fromNumber(std::uint64_t(number));
    return module == QXMainModuleNameNone ? QXMainModuleNameStock : module;
}

QXRecentQuoteOpenParams
QXMainTabRules::startupQuote(const std::optional<QList<QXRecentQuoteOpenParams>> &recent) {
    // The default carries its type even with no recent security: without one the quotes check
    // refuses the market and the first start would show the unsupported alert instead of a quote.
    const QXRecentQuoteOpenParams fallback{QStringLiteral("AAPL"), QStringLiteral("US"),
                                           QStringLiteral("STK")};
    if (!recent || recent->isEmpty()) return fallback;
    const QXRecentQuoteOpenParams &first = recent->first();
    if (qx_isUnsupportQuoteOfMarket(first.market, first.secType)) return fallback;
    return first;
}

QString QXMainTabRules::sidebarArriveFrom(bool fromWatchlist) {
    return fromWatchlist ? QStringLiteral("个股-自选") : QStringLiteral("个股-最近浏览");
}

QString QXMainTabRules::unknownArriveFrom() {
    return QStringLiteral("未知");
}

qreal QXMainTabRules::favoriteItemWidth(const qx::Value &stored) {
    bool ok = false;
    const double width = stored.toDouble(&ok);
    return ok && width > 0 ? width : sidebarDefaultWidth;
}

std::optional<QRectF> QXMainTabRules::restoredWindowFrame(const QXSavedWindowFrame &record,
                                                          const QList<QXScreenFrames> &screens,
                                                          const QRectF &mainVisibleFrame) {
    if (!record.isComplete()) return std::nullopt;
    const double x = *record.x, y = *record.y, width = *record.width, height = *record.height;
    const QXScreenFrames *screen = nullptr;
    for (const QXScreenFrames &candidate : screens)
        if (mainTabRulesPointInRect(x, y, candidate.frame)) {
            screen = &candidate;
            break;
        }
    if (screen && screen->frame.width() == *record.screenWidth &&
        screen->frame.height() == *record.screenHeight)
        return *record.isFullScreen ? screen->visibleFrame : QRectF(x, y, width, height);
    const double w = std::min(width, mainVisibleFrame.width());
    const double h = std::min(height, mainVisibleFrame.height());
    if (mainTabRulesPointInRect(x, y, mainVisibleFrame)) return QRectF(x, y, w, h);
    return QRectF(mainVisibleFrame.left(), mainVisibleFrame.top(), w, h);
}
