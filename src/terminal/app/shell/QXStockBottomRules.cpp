#include "terminal/app/shell/QXStockBottomRules.h"

#include "core/persistence/QXPersistence.h"

#include <cmath>

namespace {
// The page height in memory; 0 until read or written.
int stockBottomPageHeightCache = 0;
} // namespace

int QXStockBottomRules::dividerPosition(int splitHeight, int pageHeight, bool initial) {
    return splitHeight - pageHeight - (initial ? initialDividerGap : 0);
}

QSize QXStockBottomRules::popUpWindowSize(const QSize &mainWindowSize) {
    return QSize(int(std::lround(mainWindowSize.width() * popUpWindowRatio)),
                 int(std::lround(mainWindowSize.height() * popUpWindowRatio)));
}

bool QXStockBottomRules::mayStorePageHeight(bool folded, bool isPopUp) {
    return !folded && !isPopUp;
}

int QXStockBottomRules::sanitizedPageHeight(double stored) {
    if (!std::isfinite(stored) || stored < 1 || stored > 1e6) return defaultPageHeight;
    return int(std::lround(stored));
}

int QXStockBottomRules::pageHeight() {
    return pageHeight(QXPersistence::sharedPersistence());
}

int QXStockBottomRules::pageHeight(QXPersistence &store) {
    if (stockBottomPageHeightCache != 0) return stockBottomPageHeightCache;
    stockBottomPageHeightCache =
        sanitizedPageHeight(store.doubleForKeyDefault(pageHeightKey(), double(defaultPageHeight)));
    return stockBottomPageHeightCache;
}

void QXStockBottomRules::setPageHeight(int height) {
    setPageHeight(QXPersistence::sharedPersistence(), height);
}

void QXStockBottomRules::setPageHeight(QXPersistence &store, int height) {
    if (height <= 0) return;
    stockBottomPageHeightCache = height;
    store.setIntegerValueForKey(height, pageHeightKey());
    store.synchronize();
}

void QXStockBottomRules::resetPageHeightCache() {
    stockBottomPageHeightCache = 0;
}

QString QXStockBottomRules::trackingTabName(int index) {
    return index == 0 ? QStringLiteral("PC-账户持仓模块-切换到持仓TAB")
                      : QStringLiteral("PC-账户持仓模块-切换到订单TAB");
}
