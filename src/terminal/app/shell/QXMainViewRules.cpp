#include "terminal/app/shell/QXMainViewRules.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace qx::mainview {
namespace {

bool mainViewIsMap(const qx::Value &value) {
    return value.typeId() == QMetaType::QVariantMap;
}

bool mainViewIsList(const qx::Value &value) {
    return value.typeId() == QMetaType::QVariantList;
}

bool mainViewIsText(const qx::Value &value) {
    return value.typeId() == QMetaType::QString;
}

// A text or a number as text; empty for anything else.
QString mainViewScalarText(const qx::Value &value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return {};
        if (d == std::floor(d) && std::fabs(d) < 9e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    default:
        return {};
    }
}

} // namespace

int tabbarWidth(QXLanguageType language) {
    return (language == QXLanguageTypeSimplifiedChinese || language == QXLanguageTypeTraditionalChinese) ? 50 : 70;
}

Frames frames(QSize size, int tabbarWidth) {
    const int w = std::max(0, size.width());
    const int h = std::max(0, size.height());
    const int bar = std::clamp(tabbarWidth, 0, w);
    const int rightX = std::min(w, bar + gap);
    const int rightW = w - rightX;
    const int statusH = std::min(statusBarHeight, h);
    const int rightY = std::min(topSeparatorHeight, h - statusH);
    Frames f;
    f.topSeparator = QRect(0, 0, w, std::min(topSeparatorHeight, h));
    f.tabbar = QRect(0, 0, bar, h);
    f.rightSide = QRect(rightX, rightY, rightW, std::max(0, h - statusH - rightY));
    f.statusBar = QRect(rightX, h - statusH, rightW, statusH);
    return f;
}

PopupDecision decidePopups(bool succeeded, const qx::Value &answer) {
    PopupDecision decision;
    if (!succeeded || !mainViewIsMap(answer)) return decision;
    const qx::Value groups = answer.toMap().value(QStringLiteral("groupTypeList"));
    if (!mainViewIsList(groups)) return decision;
    decision.action = PopupDecision::Action::Advertisement;
    for (const qx::Value &groupValue : groups.toList()) {
        if (!mainViewIsMap(groupValue)) continue;
        const qx::ValueMap group = groupValue.toMap();
        const qx::Value type = group.value(QStringLiteral("groupType"));
        if (!mainViewIsText(type)) continue;
        const QString typeText = type.toString();
        if (typeText != appLoadedPopupGroup() && typeText != pcPopupGroup()) continue;
        const qx::Value materials = group.value(QStringLiteral("materialList"));
        if (!mainViewIsList(materials) || materials.toList().isEmpty()) continue;
        if (typeText == pcPopupGroup()) {
            Advertisement ad;
            ad.materialList = materials.toList();
            const qx::Value settings = group.value(QStringLiteral("popupSettings"));
            if (mainViewIsMap(settings)) ad.region = settings.toMap().value(QStringLiteral("region"));
            decision.advertisement = std::move(ad);
            continue;
        }
        if (decision.compliance) continue;
        for (const qx::Value &material : materials.toList()) {
            if (!mainViewIsMap(material)) continue;
            const qx::Value info = material.toMap().value(QStringLiteral("materialInfo"));
            if (!mainViewIsMap(info) || info.toMap().isEmpty()) continue;
            const qx::ValueMap infoMap = info.toMap();
            const qx::Value materialType = infoMap.value(QStringLiteral("materialType"));
            if (!mainViewIsText(materialType) || materialType.toString() != QLatin1String("compliancePopup")) continue;
            const qx::Value text = infoMap.value(QStringLiteral("text"));
            const QString id = mainViewScalarText(infoMap.value(QStringLiteral("materialId")));
            if (!mainViewIsText(text) || text.toString().isEmpty() || id.isEmpty()) continue;
            decision.compliance = CompliancePopup{text.toString(), id};
            break;
        }
    }
    if (decision.compliance) decision.action = PopupDecision::Action::Compliance;
    return decision;
}

bool isOpenableComplianceLink(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int complianceHeight(qreal textHeight) {
    const qreal needed = std::isfinite(textHeight) ? std::max<qreal>(0, textHeight) : 0;
    return int(std::ceil(std::min<qreal>(needed, 240))) + 10;
}

GptDecision decideGpt(bool succeeded, const qx::Value &answer) {
    GptDecision decision;
    decision.authorized = false;
    if (!succeeded || !mainViewIsMap(answer)) return decision;
    const qx::ValueMap map = answer.toMap();
    const qx::Value link = map.value(QStringLiteral("quarnGptLink"));
    const qx::Value list = map.value(QStringLiteral("quarnGpt"));
    if (!mainViewIsText(link) || !mainViewIsList(list)) return decision;
    decision.authorized.reset();
    for (const qx::Value &entry : list.toList()) {
        const qx::Value name = mainViewIsMap(entry) ? entry.toMap().value(QStringLiteral("name")) : qx::Value();
        if (!mainViewIsMap(entry) || !name.isValid() || name.isNull()) {
            decision.authorized = false;
        } else if (name.toString() == QLatin1String("pcPage") &&
                   entry.toMap().value(QStringLiteral("visible")).typeId() == QMetaType::Bool &&
                   entry.toMap().value(QStringLiteral("visible")).toBool()) {
            decision.authorized = true;
        }
    }
    decision.link = link.toString();
    return decision;
}

bool releaseNotesDue(const QString &previousVersion, const QString &currentVersion) {
    return !previousVersion.isEmpty() && previousVersion != currentVersion;
}

std::optional<QString> releasePackToShow(bool succeeded, const qx::Value &answer, const qx::Value &storedPackId) {
    if (!succeeded || !mainViewIsMap(answer) || answer.toMap().isEmpty()) return std::nullopt;
    const QString packId = mainViewScalarText(answer.toMap().value(QStringLiteral("popPackId")));
    if (packId.isEmpty()) return std::nullopt;
    const QString stored = mainViewScalarText(storedPackId);
    if (!stored.isEmpty() && stored == packId) return std::nullopt;
    return packId;
}

qint64 releasePageSeconds(double openedMs, double closedMs) {
    if (!std::isfinite(openedMs) || !std::isfinite(closedMs) || closedMs <= openedMs) return 0;
    return qint64((closedMs - openedMs) / 1000.0);
}

} // namespace qx::mainview
