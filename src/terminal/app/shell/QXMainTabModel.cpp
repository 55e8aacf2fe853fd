#include "terminal/app/shell/QXMainTabModel.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace {

std::optional<qint64> mainTabModelInteger(const qx::Value &value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (d == double(qint64(d))) return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

bool QXMainTabUser::isHidden(const QString &i18nKey) const {
    return i18nItems.value(i18nKey).toBool();
}

QXMainTabItem QXMainTabModel::item(QXMainModuleName module) {
    switch (module) {
    case QXMainModuleNameStock:
        return {module, QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stocksButtonNameKey"),
                QStringLiteral("mainTabStockNormalImage"), QStringLiteral("mainTabStockHighlightedImage"),
                QStringLiteral("PC-打开个股页")};
    case QXMainModuleNameMarket:
        return {module, QStringLiteral("desktop_mac_common_com.iquarn.localized.main.marketButtonNameKey"),
                QStringLiteral("mainTabMarketNormalImage"), QStringLiteral("mainTabMarketHighlightedImage"),
                QStringLiteral("PC-打开行情页")};
    case QXMainModuleNameNews:
        return {module, QStringLiteral("desktop_comm_common_information"),
                QStringLiteral("mainTabNewsNormalImage"), QStringLiteral("mainTabNewsHighlightedImage"),
                QStringLiteral("PC-打开资讯页")};
    case QXMainModuleNameAsset:
        return {module, QStringLiteral("desktop_mac_common_com.iquarn.localized.main.assetButtonNameKey"),
                QStringLiteral("mainTabAssetsNormalImage"), QStringLiteral("mainTabAssetsHighlightedImage"),
                QStringLiteral("PC-打开资产页")};
    case QXMainModuleNameQuant:
        return {module, QStringLiteral("desktop_mac_common_com.iquarn.localized.main.quantitativeNameKey"),
                QStringLiteral("mainTabQuantNormalImage"), QStringLiteral("mainTabQuantHighlightedImage"),
                QStringLiteral("PC-打开量化页")};
    case QXMainModuleNameComponent:
        return {module, QStringLiteral("desktop_mac_common_com.iquarn.mainTab.lComponentNameKey"),
                QStringLiteral("mainTabComponentNormalImage"),
                QStringLiteral("mainTabComponentHighlightedImage"), QStringLiteral("PC-打开组件页")};
    case QXMainModuleNameCommunity:
        return {module, QStringLiteral("desktop_comm_common_communtiy"),
                QStringLiteral("mainTabCommunityNormalImage"),
                QStringLiteral("mainTabCommunityHighlightedImage"), QStringLiteral("PC-打开社区页")};
    case QXMainModuleNameIPO:
        return {module, QStringLiteral("desktop_mac_common_com.iquarn.stock.company.symbol.new"),
                QStringLiteral("mainTabIPONormalImage"), QStringLiteral("mainTabIPOHighlightedImage"),
                QStringLiteral("PC-打开新股页")};
    case QXMainModuleNameNone:
        break;
    }
    return {};
}

QMap<quint64, QXMainTabItem> QXMainTabModel::allDataDic() {
    QMap<quint64, QXMainTabItem> records;
    for (QXMainModuleName module : qx::mainmodule::all)
        records.insert(module, item(module));
    return records;
}

QList<QXMainModuleName> QXMainTabModel::defaultModules(const QXMainTabUser &user) {
    QList<QXMainModuleName> modules;
    if (user.institutionLogin) {
        modules = {QXMainModuleNameStock, QXMainModuleNameMarket, QXMainModuleNameNews,
                   QXMainModuleNameIPO,   QXMainModuleNameAsset,  QXMainModuleNameComponent,
                   QXMainModuleNameQuant};
        if (user.category != QStringLiteral("STL")) modules.removeAll(QXMainModuleNameIPO);
    } else {
        modules = {QXMainModuleNameStock,     QXMainModuleNameMarket, QXMainModuleNameNews,
                   QXMainModuleNameCommunity, QXMainModuleNameIPO,    QXMainModuleNameAsset,
                   QXMainModuleNameComponent, QXMainModuleNameQuant};
    }
    const std::pair<QString, QXMainModuleName> switches[] = {
        {ipoI18nKey(), QXMainModuleNameIPO},
        {communityI18nKey(), QXMainModuleNameCommunity},
        {quantI18nKey(), QXMainModuleNameQuant},
        {componentI18nKey(), QXMainModuleNameComponent},
    };
    for (const auto &[key, module] : switches)
        if (user.isHidden(key)) modules.removeAll(module);
    if (user.threeLoginOnly && !user.institutionLogin) modules.removeAll(QXMainModuleNameAsset);
    if (user.threeLoginOnly || (user.institutionLogin && user.masterAccountCategoryType == 5))
        modules.removeAll(QXMainModuleNameIPO);
    return modules;
}

QList<QXMainModuleName> QXMainTabModel::applySavedOrder(const QList<QXMainModuleName> &modules,
                                                        const qx::Value &saved) {
    if (saved.typeId() != QMetaType::QVariantList) return modules;
    const qx::ValueList values = saved.toList();
    if (values.isEmpty()) return modules;
    QList<QXMainModuleName> ordered;
    for (const qx::Value &value : values) {
        const std::optional<qint64> number = mainTabModelInteger(value);
        if (!number || *number < 0) continue;
        const QXMainModuleName module = qx::mainmodule::fromNumber(quint64(*number));
        if (module != QXMainModuleNameNone && modules.contains(module) && !ordered.contains(module))
            ordered.append(module);
    }
    for (QXMainModuleName module : modules)
        if (!ordered.contains(module)) ordered.append(module);
    return ordered;
}

void QXMainTabModel::initData(const QXMainTabUser &user, const qx::Value &savedOrder, bool showQuant) {
    m_user = user;
    m_modules = applySavedOrder(defaultModules(user), savedOrder);
    m_selected.reset();
    applyQuant(showQuant);
}

QXMainTabModel::QuantUpdate QXMainTabModel::quantUpdate(bool showQuant,
                                                        QXMainModuleName currentModule) const {
    QuantUpdate update;
    if (m_user.isHidden(quantI18nKey())) return update;
    update.applies = true;
    const bool present = m_modules.contains(QXMainModuleNameQuant);
    update.changed = showQuant != present;
    update.selectStockFirst = !showQuant && present && currentModule == QXMainModuleNameQuant;
    return update;
}

void QXMainTabModel::applyQuant(bool showQuant) {
    if (m_user.isHidden(quantI18nKey())) return;
    const QXMainModuleName selected = currentSelectedModuleName();
    if (showQuant) {
        if (!m_modules.contains(QXMainModuleNameQuant)) m_modules.append(QXMainModuleNameQuant);
    } else {
        m_modules.removeAll(QXMainModuleNameQuant);
    }
    reselect(selected);
}

QXMainModuleName QXMainTabModel::moduleAt(int index) const {
    return index >= 0 && index < count() ? m_modules.at(index) : QXMainModuleNameNone;
}

std::optional<int> QXMainTabModel::indexOf(QXMainModuleName module) const {
    const qsizetype index = m_modules.indexOf(module);
    if (module == QXMainModuleNameNone || index < 0) return std::nullopt;
    return int(index);
}

qx::ValueList QXMainTabModel::sortValue() const {
    qx::ValueList values;
    for (QXMainModuleName module : m_modules)
        values.append(qint64(module));
    return values;
}

bool QXMainTabModel::isAvailable(QXMainModuleName module) const {
    return !(module == QXMainModuleNameAsset && m_user.institutionLogin && !m_user.institutionHasValidData);
}

QXMainModuleName QXMainTabModel::syncedModule(QXMainModuleName current) const {
    return indexOf(current) && isAvailable(current) ? current : QXMainModuleNameStock;
}

int QXMainTabModel::stockIndex() const {
    return indexOf(QXMainModuleNameStock).value_or(0);
}

QXMainModuleName QXMainTabModel::currentSelectedModuleName() const {
    return m_selected ? moduleAt(*m_selected) : QXMainModuleNameNone;
}

QXMainModuleName QXMainTabModel::select(int index) {
    if (index < 0 || index >= count()) return QXMainModuleNameNone;
    const QXMainModuleName leaving = currentSelectedModuleName();
    const QXMainModuleName module = m_modules.at(index);
    if (leaving != QXMainModuleNameNone && leaving != module) m_previewModuleName = leaving;
    m_selected = index;
    return module;
}

QXMainTabModel::Switch QXMainTabModel::switchTo(QXMainModuleName module) {
    if (module == currentSelectedModuleName()) return Switch::current;
    const std::optional<int> index = indexOf(module);
    if (!index) return Switch::missing;
    if (!isAvailable(module)) return Switch::unavailable;
    select(*index);
    return Switch::switched;
}

bool QXMainTabModel::userSelect(int index) {
    if (index < 0 || index >= count()) return false;
    if (!isAvailable(m_modules.at(index))) {
        select(stockIndex());
        return false;
    }
    select(index);
    return true;
}

bool QXMainTabModel::previous() {
    if (!m_selected || *m_selected <= 0) return false;
    return switchTo(moduleAt(*m_selected - 1)) == Switch::switched;
}

bool QXMainTabModel::next() {
    if (!m_selected || *m_selected >= count() - 1) return false;
    return switchTo(moduleAt(*m_selected + 1)) == Switch::switched;
}

QXMainTabModel::Switch QXMainTabModel::back() {
    if (!indexOf(m_previewModuleName)) m_previewModuleName = QXMainModuleNameStock;
    return switchTo(m_previewModuleName);
}

bool QXMainTabModel::canDrag(int index) const {
    return index >= 0 && index < count() && isAvailable(m_modules.at(index));
}

QXMainTabModel::Drop QXMainTabModel::drop(int source, int target) {
    if (source < 0 || target < 0 || source >= count() || target >= count()) return Drop::outOfRange;
    if (source == target) return Drop::unchanged;
    const QXMainModuleName selected = currentSelectedModuleName();
    const QXMainModuleName moving = m_modules.at(source);
    if (target < source) {
        m_modules.removeAt(source);
        m_modules.insert(target, moving);
    } else {
        m_modules.insert(target + 1, moving);
        m_modules.removeAt(source);
    }
    reselect(selected);
    return Drop::moved;
}

QByteArray QXMainTabModel::encodeDragPayload(const QList<int> &indices) {
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << qint32(indices.size());
    for (int index : indices)
        stream << qint32(index);
    return payload;
}

std::optional<QList<int>> QXMainTabModel::decodeDragPayload(const QByteArray &payload, int count) {
    QDataStream stream(payload);
    stream.setVersion(QDataStream::Qt_6_0);
    qint32 size = 0;
    stream >> size;
    if (stream.status() != QDataStream::Ok || size < 1 || size > count) return std::nullopt;
    QList<int> indices;
    for (qint32 i = 0; i < size; ++i) {
        qint32 index = -1;
        stream >> index;
        if (stream.status() != QDataStream::Ok || index < 0 || index >= count) return std::nullopt;
        indices.append(index);
    }
    if (!stream.atEnd()) return std::nullopt;
    return indices;
}

void QXMainTabModel::reselect(QXMainModuleName module) {
    if (module == QXMainModuleNameNone) {
        m_selected.reset();
        return;
    }
    const std::optional<int> index = indexOf(module);
    if (index)
        m_selected = *index;
    else
        m_selected.reset();
}
