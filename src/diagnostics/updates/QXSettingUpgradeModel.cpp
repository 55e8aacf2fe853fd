#include "diagnostics/updates/QXSettingUpgradeModel.h"

#include "core/persistence/QXPersistence.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXTools.h"
#include "core/utilities/QXXApp.h"
#include "data/loop/QXTimeManager.h"
#include "diagnostics/analytics/QXTracking.h"
#include "diagnostics/updates/QXSparkleManger.h"
#include "platform/json.h"
#include "platform/log.h"

#include <QStringList>
#include <QXmlStreamWriter>

#include <limits>
#include <mutex>

namespace {

std::mutex g_upgradeRunningVersionMutex;
QString g_upgradeRunningVersion; // null: the application's own

bool upgradeBool(const qx::Value &value) {
    if (!value.isValid() || value.isNull()) return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") || text.toLongLong() != 0;
    }
    return value.toBool();
}

qint32 upgradeInt32(const qx::Value &value) {
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok) return 0;
    if (number > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (number < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(number);
}

// A text field: texts as they are, numbers as their text; null otherwise.
QString upgradeText(const qx::Value &value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return value.toString();
    default:
        return {};
    }
}

QString upgradeBoolText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The localised question of the prompt title.
const QString &upgradeFindNewVersionKey() {
    static const QString key = QStringLiteral(
        "desktop_mac_common_com.iquarn.localized.reminder.findNewVersionWhetherToUpdateReminderString");
    return key;
}

} // namespace

const QString &QXSettingUpgradeModel::lastCheckingVersionKey() {
    static const QString key = QStringLiteral("com.iquarn.upgrade.lastCheckingVersion");
    return key;
}

const QString &QXSettingUpgradeModel::lastCheckingTimeKey() {
    static const QString key = QStringLiteral("com.iquarn.upgrade.lastCheckingTime");
    return key;
}

const QString &QXSettingUpgradeModel::alreadyAlertUpgradeVersionKey() {
    static const QString key = QStringLiteral("com.iquarn.upgrade.alreadyAlertUpgradeVersionKey");
    return key;
}

QXSettingUpgradeModelPtr QXSettingUpgradeModel::modelWithKeyValues(const qx::Value &keyValues) {
    if (keyValues.typeId() != QMetaType::QVariantMap) return nullptr;
    const qx::ValueMap map = keyValues.toMap();
    auto model = std::make_shared<QXSettingUpgradeModel>();
    model->upgrade = upgradeBool(map.value(QStringLiteral("upgrade")));
    model->isHotFix = upgradeBool(map.value(QStringLiteral("isHotFix")));
    model->needBlock = upgradeBool(map.value(QStringLiteral("needBlock")));
    model->updatePeriod = upgradeInt32(map.value(QStringLiteral("updatePeriod")));
    model->versionCode = upgradeInt32(map.value(QStringLiteral("versionCode")));
    model->version = upgradeText(map.value(QStringLiteral("version")));
    model->changelog = upgradeText(map.value(QStringLiteral("changelog")));
    model->downloadUrl = upgradeText(map.value(QStringLiteral("downloadUrl")));
    model->serverTime = upgradeText(map.value(QStringLiteral("serverTime")));
    model->ret = map.value(QStringLiteral("ret"));
    return model;
}

QXSettingUpgradeModelPtr QXSettingUpgradeModel::hotFixModelFromKeyValues(const qx::Value &keyValues) {
    QXSettingUpgradeModelPtr model = modelWithKeyValues(keyValues);
    if (!model || !model->upgrade || !model->downloadUrl.endsWith(QLatin1String("dmg")) ||
        model->version.isEmpty())
        return nullptr;
    if (!model->changelog.isNull()) {
        const std::optional<qx::Value> parsed = qx::parseJson(model->changelog.toUtf8());
        if (parsed && parsed->typeId() == QMetaType::QVariantMap) {
            const qx::ValueMap notes = parsed->toMap();
            model->changelog = upgradeText(notes.value(QStringLiteral("des")));
            model->needBlock = upgradeBool(notes.value(QStringLiteral("block")));
        }
    }
    return model;
}

int QXSettingUpgradeModel::compareVersions(const QString &a, const QString &b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Compare the runs as numbers of any length: leading zeros off, then length, then digits.
            QStringView ra = QStringView(a).mid(i, ei - i);
            QStringView rb = QStringView(b).mid(j, ej - j);
            while (ra.size() > 1 && ra.front() == QLatin1Char('0'))
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == QLatin1Char('0'))
                rb = rb.mid(1);
            if (ra.size() != rb.size()) return ra.size() < rb.size() ? -1 : 1;
            const int order = ra.compare(rb);
            if (order != 0) return order < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j)) return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

QString QXSettingUpgradeModel::runningVersion() {
    {
        std::lock_guard lock(g_upgradeRunningVersionMutex);
        if (!g_upgradeRunningVersion.isNull()) return g_upgradeRunningVersion;
    }
    return QXXApp::appVersion();
}

void QXSettingUpgradeModel::setRunningVersionForTesting(const QString &version) {
    std::lock_guard lock(g_upgradeRunningVersionMutex);
    g_upgradeRunningVersion = version;
}

bool QXSettingUpgradeModel::canUpgrade() const {
    return upgrade && !version.isEmpty() && compareVersions(version, runningVersion()) > 0;
}

bool QXSettingUpgradeModel::canShowUpgrade() const {
    if (!canUpgrade()) return false;
    const qx::Value told = QXPersistence::defaultPersistence().objectForKeyInGroup(
        alreadyAlertUpgradeVersionKey(), QXTools::bundlePersistGroupPath());
    const QString toldVersion = upgradeText(told);
    return toldVersion.isEmpty() || compareVersions(toldVersion, version) < 0;
}

void QXSettingUpgradeModel::saveCurrentVersion() const {
    if (!upgrade || version.isEmpty()) return;
    QXPersistence &store = QXPersistence::defaultPersistence();
    store.setObjectForKeyInGroup(version, alreadyAlertUpgradeVersionKey(), QXTools::bundlePersistGroupPath());
    store.synchronize();
}

QString QXSettingUpgradeModel::buildVersionStr() const {
    if (!m_buildVersionStr.isNull()) return m_buildVersionStr;
    const QStringList parts = version.split(QLatin1Char('.'));
    if (version.isEmpty() || parts.size() != 3) return {};
    // A part that is not a number counts as 0; the first part stays as written.
    m_buildVersionStr = parts.at(0) + QStringLiteral("%1").arg(parts.at(1).toInt(), 2, 10, QLatin1Char('0')) +
                        QStringLiteral("%1").arg(parts.at(2).toInt(), 2, 10, QLatin1Char('0'));
    return m_buildVersionStr;
}

QString QXSettingUpgradeModel::updateXMLString() const {
    const QString build = buildVersionStr();
    if (!upgrade || downloadUrl.isEmpty() || version.isEmpty() || build.isEmpty()) return {};
    QString notes = QStringLiteral("<ul>");
    for (const QString &line : changelog.split(QLatin1Char('\n')))
        notes += QStringLiteral("<li>%1</li>").arg(line);
    notes += QStringLiteral("</ul>");

    // Written by an escaping writer: the address, version and date may hold any character,
    // and a "]]>" in the notes is split across two CDATA sections.
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("rss"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeNamespace(appcastNamespace(), QStringLiteral("sparkle"));
    xml.writeNamespace(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("dc"));
    xml.writeStartElement(QStringLiteral("channel"));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Quarn Trade Changelog"));
    xml.writeTextElement(QStringLiteral("description"),
                         QStringLiteral("Most recent changes with links to updates."));
    xml.writeTextElement(QStringLiteral("language"),
                         QXLanguageUtil::currentLanguageAbbreviationForWebShorten());
    xml.writeStartElement(QStringLiteral("item"));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Version ") + version);
    xml.writeTextElement(appcastNamespace(), QStringLiteral("version"), build);
    xml.writeTextElement(appcastNamespace(), QStringLiteral("shortVersionString"), version);
    xml.writeStartElement(QStringLiteral("description"));
    xml.writeCDATA(QLatin1Char(' ') + notes + QLatin1Char(' '));
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("pubDate"), serverTime);
    xml.writeEmptyElement(QStringLiteral("enclosure"));
    xml.writeAttribute(QStringLiteral("url"), downloadUrl);
    xml.writeAttribute(QStringLiteral("length"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("application/octet-stream"));
    xml.writeEndElement(); // item
    xml.writeEndElement(); // channel
    xml.writeEndElement(); // rss
    xml.writeEndDocument();
    // The declaration names its encoding: the file is written as UTF-8.
    text.replace(QStringLiteral("<?xml version=\"1.0\"?>"),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    return text;
}

const QString &QXSettingUpgradeModel::appcastNamespace() {
    static const QString uri = QStringLiteral("https://quarntrade.invalid/xml-namespaces/appcast");
    return uri;
}

QString QXSettingUpgradeModel::description() const {
    return QStringLiteral("upgrade: %1 \n isHotFix: %2\n updatePeriod: %3\n version: %4\n downloadUrl: %5\n "
                          "serverTime: %6")
        .arg(upgradeBoolText(upgrade), upgradeBoolText(isHotFix), QString::number(updatePeriod), version,
             downloadUrl, serverTime);
}

QString QXSettingUpgradeModel::findNewVersionWithString(const QString &string) {
    return findNewVersionWithString(localizedString(upgradeFindNewVersionKey()), string);
}

QString QXSettingUpgradeModel::findNewVersionWithString(const QString &localized, const QString &string) {
    const QString comma(QChar(0xFF0C));
    QStringList pieces = localized.split(comma);
    pieces[0] += string;
    return pieces.join(comma);
}

QXSettingUpgradeModel::Decision QXSettingUpgradeModel::decidePrompt(bool userAsked, QXPersistence &userStore,
                                                                    double nowMs) const {
    const bool newer = !version.isEmpty() && compareVersions(version, runningVersion()) > 0;
    Decision decision = Decision::none;
    if (userAsked) {
        decision = newer ? Decision::prompt : Decision::upToDateNotice;
    } else if (newer) {
        // Never a downgrade: the forced flag and the stored state only matter for a newer version.
        bool show = isHotFix;
        if (!show && upgrade) {
            const QString lastVersion = upgradeText(userStore.objectForKey(lastCheckingVersionKey()));
            const qx::Value lastTime = userStore.objectForKey(lastCheckingTimeKey());
            if (lastVersion.isNull() || lastVersion != version || !lastTime.isValid() || lastTime.isNull()) {
                show = true;
            } else {
                const qint64 quietMs = static_cast<qint64>(updatePeriod) * 86'400'000LL;
                show = nowMs - lastTime.toDouble() > static_cast<double>(quietMs);
            }
        }
        if (show) decision = Decision::prompt;
    }
    userStore.setObjectForKey(version, lastCheckingVersionKey());
    userStore.setObjectForKey(static_cast<qint64>(nowMs), lastCheckingTimeKey());
    userStore.synchronize();
    return decision;
}

void QXSettingUpgradeModel::compileUpgradeWithView(QObject *view) const {
    const Decision decision = decidePrompt(view != nullptr, QXPersistence::sharedPersistence(),
                                           QXTimeManager::shared().timestamp());
    qx::log::info("Upgrade: %1 -> %2", description(), static_cast<int>(decision));
    if (decision == Decision::upToDateNotice) {
        showUpToDateNoticeHook()(view);
    } else if (decision == Decision::prompt) {
        showUpgradePromptHook()(std::make_shared<QXSettingUpgradeModel>(*this), view);
    }
}

void QXSettingUpgradeModel::updateWithInfo(const qx::Value &info, const std::optional<qx::Error> &error,
                                           QObject *view) {
    if (error) {
        if (view) showUpToDateNoticeHook()(view);
        return;
    }
    if (const QXSettingUpgradeModelPtr model = modelWithKeyValues(info)) model->compileUpgradeWithView(view);
}

void QXSettingUpgradeModel::confirmUpgrade() const {
    QXTracking::trackingBehaviorWithModel(QStringLiteral("公共部分"), QStringLiteral("顶部功能按钮"),
                                          QStringLiteral("PC_版本更新_点击立即更新"),
                                          QStringLiteral("apccommon.b13299.d17291.behavior.pcBehavior"),
                                          qint64(707));
    QXSparkleManger::shared().clearReadyUpdateIfNeeded();
    openPackageDownloadHook()(downloadUrl, version, !isHotFix);
}

void QXSettingUpgradeModel::postponeUpgrade() const {
    QXTracking::trackingBehaviorWithModel(QStringLiteral("公共部分"), QStringLiteral("顶部功能按钮"),
                                          QStringLiteral("PC_版本更新_点击下次更新"),
                                          QStringLiteral("apccommon.b13299.d17291.behavior.pcBehavior"),
                                          qint64(707));
}

QXHook<void(const QXSettingUpgradeModelPtr &, QObject *)> &QXSettingUpgradeModel::showUpgradePromptHook() {
    static QXHook<void(const QXSettingUpgradeModelPtr &, QObject *)> hook(
        [](const QXSettingUpgradeModelPtr &model, QObject *) {
            qx::log::info("Upgrade: no prompt window in this program for %1",
                          model ? model->version : QString());
        });
    return hook;
}

QXHook<void(QObject *)> &QXSettingUpgradeModel::showUpToDateNoticeHook() {
    static QXHook<void(QObject *)> hook([](QObject *) {});
    return hook;
}

QXHook<void(const QString &, const QString &, bool)> &QXSettingUpgradeModel::openPackageDownloadHook() {
    static QXHook<void(const QString &, const QString &, bool)> hook(
        [](const QString &, const QString &, bool) {});
    return hook;
}
