#include "ui/popups/QXPopUpHUDWindowManagerRules.h"

namespace QXPopUpHUDWindowRules {

QString stockNoteWindowIdentifier(const QString &userId) {
    return kStockNoteWindowIdentifier + QLatin1Char('_') + userId;
}

namespace {

// Replaces each "{token}" whose token `valueOf` answers, scanning the text once.
template <class Lookup> QString substituteOnce(const QString &text, Lookup valueOf) {
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
            if (close > i) {
                const std::optional<QString> value = valueOf(QStringView(text).mid(i + 1, close - i - 1));
                if (value) {
                    result += *value;
                    i = close + 1;
                    continue;
                }
            }
        }
        result += text.at(i);
        ++i;
    }
    return result;
}

} // namespace

QString substitutePositional(const QString &text, const QStringList &arguments) {
    return substituteOnce(text, [&](QStringView token) -> std::optional<QString> {
        bool ok = false;
        const int index = token.toInt(&ok);
        if (!ok || index < 0 || index >= arguments.size() || token.startsWith(u'+') || token.startsWith(u'-'))
            return std::nullopt;
        return arguments.at(index);
    });
}

QString substituteNamed(const QString &text, const QString &name, const QString &value) {
    return substituteOnce(text, [&](QStringView token) -> std::optional<QString> {
        if (token != name) return std::nullopt;
        return value;
    });
}

std::optional<QString> periodWordKey(int minutes) {
    switch (minutes) {
    case 1440:
        return QStringLiteral("desktop_mac_common_com.iquarn.localized.period.1dPeriodNameKey");
    case 10080:
        return QStringLiteral("desktop_mac_common_com.iquarn.localized.period.1weekKPeriodNameKey");
    case 43200:
        return QStringLiteral("desktop_mac_common_com.iquarn.localized.period.1monthKPeriodNameKey");
    default:
        return std::nullopt;
    }
}

bool isTokenInvalidCode(qint64 code, const QString &description) {
    const bool listed = code == 10501 || code == 10502 || code == 10503 || code == 10508;
    return listed && !description.trimmed().isEmpty();
}

QString signinTimePattern(const QString &userDateFormat) {
    const QString date = userDateFormat.trimmed().isEmpty() ? QStringLiteral("yyyy/MM/dd") : userDateFormat;
    return date + QStringLiteral(" HH:mm:ss");
}

QStringList otherDeviceArguments(int languageType, const QString &device, const QString &time) {
    if (languageType == 3) return {device, time};
    return {time, device};
}

bool isFractionalShareNoticeDue(qint64 accountOpenType, bool confirmed) {
    return (accountOpenType & 2) != 0 && !confirmed;
}

std::optional<std::pair<qsizetype, qsizetype>> highlightedRange(const QString &content,
                                                                const QString &phrase) {
    if (phrase.isEmpty()) return std::nullopt;
    const qsizetype at = content.lastIndexOf(phrase);
    if (at < 0) return std::nullopt;
    return std::make_pair(at, phrase.size());
}

TradePermissionAlert tradePermissionAlert(TradePermission permission, bool institutionLogin) {
    switch (permission) {
    case TradePermission::overTheCounter:
        return {
            institutionLogin
                ? QStringLiteral("desktop_mac_common_com.iquarn.localized.OnlySuperAdminOpenOTCTradeNameKey")
                : QStringLiteral("desktop_mac_common_com.iquarn.localized.openOTCTradeNameKey"),
            institutionLogin ? QStringLiteral("institutionOTCOpenStringKey")
                             : QStringLiteral("OTCOpenStringKey")};
    case TradePermission::australianStocks:
        return {
            QStringLiteral("desktop_mac_common_com.iquarn.localization.austockTradePremissionTipsNameKey"),
            QStringLiteral("AUStockTradePremissionURLStringKey")};
    case TradePermission::digitalAssetFutures:
        return {
            institutionLogin
                ? QStringLiteral(
                      "desktop_mac_common_com.iquarn.reminder.onlySuperAdminOpenDigiFuturesTradeNameKey")
                : QStringLiteral("desktop_mac_common_com.iquarn.reminder.hasNotOpeneDigiFuturesTradeNameKey"),
            QStringLiteral("DigiFuturesTradePermissionURLStringKey")};
    }
    return {};
}

SwitchContextLookup switchContextLookup(bool superOrder, std::optional<qint64> groupId,
                                        const std::optional<QString> &accountId) {
    if (superOrder) return {groupId ? QString::number(*groupId) : QString(), true};
    return {accountId.value_or(QString()), false};
}

std::optional<bool> hasQuoteSubscribePermission(const QVariant &answer) {
    if (answer.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant list = answer.toMap().value(QStringLiteral("permission"));
    if (list.typeId() != QMetaType::QVariantList) return false;
    for (const QVariant &element : list.toList()) {
        if (element.typeId() != QMetaType::QVariantMap) continue;
        const QVariant code = element.toMap().value(QStringLiteral("permissionCode"));
        if (code.typeId() == QMetaType::QString && code.toString() == kQuoteSubscribePermissionCode)
            return true;
    }
    return false;
}

QVariantMap quoteLevelParams(const QString &market, const QString &secType) {
    QVariantMap params;
    if (!market.isEmpty()) params.insert(QStringLiteral("market"), market);
    if (!secType.isEmpty()) params.insert(QStringLiteral("secType"), secType);
    return params;
}

QRectF besideMainWindowFrame(const QRectF &mainFrame, Size size) {
    const double right = mainFrame.x() + mainFrame.width();
    return QRectF(right - size.width, mainFrame.y() + 30, size.width, size.height);
}

QRectF gptWindowFrame(const QRectF &requested, const QRectF &mainFrame) {
    if (requested != QRectF()) return requested;
    return besideMainWindowFrame(mainFrame, kGptWindowSize);
}

QRectF rateWindowFrame(const QRectF &frame, const QRectF &visibleFrame) {
    const double visibleTop = visibleFrame.y() + visibleFrame.height();
    return QRectF(frame.x(), visibleTop - 100 - frame.height(), frame.width(), frame.height());
}

bool isAllowedWebWindowURL(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
           host == QLatin1String("::1");
}

std::optional<QUrl> webWindowURL(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!isAllowedWebWindowURL(url)) return std::nullopt;
    return url;
}

RateEvent rateCloseEvent() {
    return {QStringLiteral("通用"), QStringLiteral("NPS弹窗"), QStringLiteral("PC-NPS弹窗-点击关闭按钮"),
            QStringLiteral("zuzezureduzi.c17603.d17608.behavior.pcBehavior"), 805};
}

std::optional<RateEvent> rateExposureEvent(int score) {
    if (score >= 0) return std::nullopt;
    return RateEvent{QStringLiteral("通用"), QStringLiteral("NPS弹窗"), QStringLiteral("PC-NPS弹窗曝光"),
                     QStringLiteral("zuzezureduzi.c17603.d17609.behavior.pcBehavior"), 805};
}

} // namespace QXPopUpHUDWindowRules
