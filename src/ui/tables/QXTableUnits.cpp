#include "ui/tables/QXTableUnits.h"

#include "platform/log.h"
#include "platform/user_defaults.h"

#include <QSet>

#include <cmath>
#include <mutex>

namespace {

QString layoutIdentifierOf(const qx::Value &entry) {
    const qx::Value identifier = entry.toMap().value(QStringLiteral("identifier"));
    return identifier.metaType().id() == QMetaType::QString ? identifier.toString() : QString();
}

std::function<void(const QString &, const QString &)> &layoutCorruptReporter() {
    static std::function<void(const QString &, const QString &)> reporter;
    return reporter;
}

// Names whose corrupt state was reported already (this process).
bool layoutFirstReportFor(const QString &name) {
    static std::mutex mutex;
    static QSet<QString> reported;
    std::lock_guard lock(mutex);
    if (reported.contains(name)) return false;
    reported.insert(name);
    return true;
}

} // namespace

qx::ValueMap QXTableColumnLayoutRules::cachedIdentifierInfos(const QXTableColumnLayoutTarget &table) {
    qx::ValueList identifiers;
    for (int i = 0; i < table.layoutColumnCount(); ++i) {
        qx::ValueMap entry;
        entry.insert(QStringLiteral("identifier"), table.layoutIdentifierAt(i));
        entry.insert(QStringLiteral("isHidden"), table.layoutIsHiddenAt(i));
        entry.insert(QStringLiteral("width"), double(table.layoutWidthAt(i)));
        identifiers.append(entry);
    }
    return {{QStringLiteral("identifiers"), identifiers}};
}

void QXTableColumnLayoutRules::resetTableColumnWithCachedInfos(QXTableColumnLayoutTarget &table,
                                                               const qx::Value &infos) {
    if (infos.metaType().id() != QMetaType::QVariantMap) return;
    const qx::Value list = infos.toMap().value(QStringLiteral("identifiers"));
    if (list.metaType().id() != QMetaType::QVariantList) return;
    const qx::ValueList entries = list.toList();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const qx::Value &entry = entries.at(i);
        if (entry.metaType().id() != QMetaType::QVariantMap) continue;
        if (i >= table.layoutColumnCount()) continue;
        const QString identifier = layoutIdentifierOf(entry);
        if (identifier.isNull()) continue;
        int found = -1;
        for (int position = int(i); position < table.layoutColumnCount(); ++position) {
            if (table.layoutIdentifierAt(position) == identifier) {
                found = position;
                break;
            }
        }
        if (found < 0) continue;
        if (found != i) table.layoutMoveColumn(found, int(i));
        const qx::ValueMap map = entry.toMap();
        table.layoutSetHiddenAt(int(i), map.value(QStringLiteral("isHidden")).toBool());
        const qx::Value width = map.value(QStringLiteral("width"));
        if (qx::isNumberValue(width)) {
            const double value = width.toDouble();
            if (std::isfinite(value) && value > 0) table.layoutSetWidthAt(int(i), value);
        }
    }
}

QString QXTableColumnLayoutRules::problemWithCachedInfos(const qx::Value &infos) {
    if (infos.metaType().id() != QMetaType::QVariantMap) return QStringLiteral("not a dictionary");
    const qx::Value list = infos.toMap().value(QStringLiteral("identifiers"));
    if (list.metaType().id() != QMetaType::QVariantList) return QStringLiteral("\"identifiers\" is not a list");
    const qx::ValueList entries = list.toList();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const qx::Value &entry = entries.at(i);
        if (entry.metaType().id() != QMetaType::QVariantMap)
            return QStringLiteral("entry %1 is not a dictionary").arg(i);
        const qx::ValueMap map = entry.toMap();
        if (map.contains(QStringLiteral("identifier")) && layoutIdentifierOf(entry).isNull())
            return QStringLiteral("entry %1 has an identifier that is not text").arg(i);
        if (map.contains(QStringLiteral("isHidden")) && !qx::isNumberValue(map.value(QStringLiteral("isHidden"))))
            return QStringLiteral("entry %1 has an isHidden that is not a Boolean").arg(i);
        if (map.contains(QStringLiteral("width"))) {
            const qx::Value width = map.value(QStringLiteral("width"));
            if (!qx::isNumberValue(width) || !std::isfinite(width.toDouble()))
                return QStringLiteral("entry %1 has a width that is not a number").arg(i);
        }
    }
    return {};
}

QString QXTableColumnAutosave::defaultsKey(const QString &autosaveName) {
    return QStringLiteral("com.iquarn.tableColumnLayout.") + autosaveName;
}

void QXTableColumnAutosave::setCorruptStateReporter(
    std::function<void(const QString &name, const QString &problem)> reporter) {
    layoutCorruptReporter() = std::move(reporter);
}

QXTableColumnAutosave::QXTableColumnAutosave(QXTableColumnLayoutTarget &table, qx::UserDefaults *defaults)
    : m_table(table)
    , m_defaults(defaults) {}

QXTableColumnAutosave::~QXTableColumnAutosave() {
    // A change still waiting for its delay is written now rather than lost with the table (the
    // owners end this object while the table and its header still stand).
    if (m_hasPending) save();
    *m_alive = false;
    m_pending.cancel();
}

void QXTableColumnAutosave::setAutosaveName(const QString &name) {
    if (name == m_name) return;
    m_pending.cancel();
    m_hasPending = false;
    m_name = name;
    if (!m_name.isEmpty()) restore();
}

bool QXTableColumnAutosave::restore() {
    if (m_name.isEmpty()) return false;
    qx::UserDefaults &store = m_defaults ? *m_defaults : qx::UserDefaults::standard();
    const QString key = defaultsKey(m_name);
    if (!store.contains(key)) return false;
    const qx::Value stored = store.value(key);
    const QString problem = QXTableColumnLayoutRules::problemWithCachedInfos(stored);
    if (!problem.isEmpty()) {
        if (layoutFirstReportFor(m_name)) {
            qx::log::warning("The saved column layout \"%1\" is unusable (%2); the table keeps its default columns",
                             m_name, problem);
            if (layoutCorruptReporter()) layoutCorruptReporter()(m_name, problem);
        }
        return false;
    }
    QXTableColumnLayoutRules::resetTableColumnWithCachedInfos(m_table, stored);
    return true;
}

void QXTableColumnAutosave::columnsChanged() {
    if (m_name.isEmpty()) return;
    m_pending.cancel();
    m_hasPending = true;
    std::weak_ptr<bool> alive = m_alive;
    m_pending = qx::dispatch::runOnMainAfter(saveDelayMs, [this, alive] {
        const auto living = alive.lock();
        if (!living || !*living) return;
        save();
    });
}

void QXTableColumnAutosave::save() {
    m_pending.cancel();
    m_hasPending = false;
    if (m_name.isEmpty()) return;
    qx::UserDefaults &store = m_defaults ? *m_defaults : qx::UserDefaults::standard();
    QString error;
    if (!store.setValue(defaultsKey(m_name), QXTableColumnLayoutRules::cachedIdentifierInfos(m_table), &error))
        qx::log::error("The column layout \"%1\" could not be saved: %2", m_name, error);
}
