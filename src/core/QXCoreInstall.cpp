#include "core/QXCoreInstall.h"

#include "core/models/QXBaseModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/persistence/QXPreference.h"
#include "core/persistence/QXSymbolPoolManager.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/trading/QXTradingSessionMonitor.h"
#include "core/utilities/ZYNNumberHandler.h"

namespace {

// The option detail's session list ({"GTH": [[begin, end], …], "RTH": …, "CURB": …}) as the
// monitor's schedule; none while the detail has not come or the option has no hour quotes.
std::optional<QList<QXTradingSessionEntry>> optionSessionSchedule(const QXSecurity &security) {
    const std::shared_ptr<QXUSOptionModel> option = security.optionModel();
    if (!option || option->sessionList().isEmpty() || !security.isHourQuoteSupported()) return std::nullopt;
    QList<QXTradingSessionEntry> entries;
    for (const char *type : {"GTH", "RTH", "CURB"}) {
        const QString name = QString::fromLatin1(type);
        for (const QVariant &pair : option->sessionList().value(name).toList()) {
            const QVariantList times = pair.toList();
            if (times.size() < 2) continue;
            const qint64 start = times.first().toLongLong();
            const qint64 end = times.last().toLongLong();
            if (end > start) entries.append({name, start, end});
        }
    }
    if (entries.isEmpty()) return std::nullopt;
    return entries;
}

} // namespace

void installCoreHooks() {
    ZYNNumberHandler::installApplicationHooks();
    // Model exports stop at nesting depth 5 and report the cut.
    QXBaseModel::configureMapping();

    // The user's display preferences, read at each call so a change shows at the next refill.
    QXQuoteColorPreferenceHook().set([] { return QXPreference::shared().quoteColor(); });
    QXGroupingSeparatorPreferenceHook().set([] { return QXPreference::shared().needGroupingSeparator(); });
    QXOptionShowExtendedHoursHook().set([] { return QXPreference::shared().optionShowExtendedHours(); });

    // Session states come from the process's trading-session monitor; it learns an option's
    // schedule from the option's own detail.
    QXTradingSessionStatusHook().set([](const QString &identifier) {
        return QXTradingSessionMonitor::shared().marketStatusWithIdentifier(identifier);
    });
    QXTradingSessionMonitor::sessionListOfSecurity().set(optionSessionSchedule);

    // The option-hour pool: options that trade in the extended hours add their underlying,
    // and prices ask it whether an underlying's option-hour price applies.
    QXOptionHourStockSymbolHook().set(
        [](const QString &symbol) { QXSymbolPoolManager::shared()->updateOptionHourStockSymbol(symbol); });
    QXOptionHourStockSymbolPoolHook().set(
        [](const QString &symbol) { return QXSymbolPoolManager::shared()->isOptionHourStockSymbol(symbol); });
}
