#include "core/persistence/QXCloudConfigModels.h"

#include "platform/number.h"

#include <limits>

namespace QXCloudConfigModelsDetail {

bool isText(const qx::Value &value) {
    return value.metaType().id() == QMetaType::QString;
}

// The text form of a data value: texts as they are, Booleans as "true"/"false", numbers as
// their digits; null for anything else.
QString dataText(const qx::Value &value) {
    if (isText(value)) return value.toString();
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto number = qx::Number::fromValue(value)) return number->toString();
    return {};
}

// A text read as a Boolean: after white space, an optional sign and leading zeros, true
// when it starts with "Y", "y", "T", "t" or a digit 1 to 9.
bool textBool(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i >= text.size()) return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// The leading decimal integer of a text (white space and a sign first); 0 when there is
// none; saturates at the limits.
qint64 textInteger(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) negative = text.at(i++) == u'-';
    quint64 magnitude = 0;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const quint64 digit = text.at(i).unicode() - u'0';
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative) return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return qint64(magnitude);
}

// A flag of a rule: Booleans, numbers and texts ("true", "1") are read; the default for
// anything else or a missing key.
bool flag(const qx::ValueMap &map, const char *key, bool defaultValue) {
    const qx::Value value = map.value(QString::fromLatin1(key));
    if (isText(value)) return textBool(value.toString());
    if (const auto number = qx::Number::fromValue(value)) return number->toBool();
    return defaultValue;
}

qint64 integer(const qx::Value &value) {
    if (isText(value)) return textInteger(value.toString());
    if (const auto number = qx::Number::fromValue(value)) return number->toInt64();
    return 0;
}

} // namespace QXCloudConfigModelsDetail

// ---- personal items -------------------------------------------------------------------------

std::shared_ptr<QXCloudConfigPersonalModel> QXCloudConfigPersonalModel::fromValue(const qx::Value &value) {
    if (value.metaType().id() != QMetaType::QVariantMap) return nullptr;
    const qx::ValueMap map = value.toMap();
    const qx::Value key = map.value(QStringLiteral("configItemDataKey"));
    if (!QXCloudConfigModelsDetail::isText(key)) return nullptr;
    return std::make_shared<QXCloudConfigPersonalModel>(
        key.toString(), QXCloudConfigModelsDetail::integer(map.value(QStringLiteral("configItemDataType"))),
        QXCloudConfigModelsDetail::dataText(map.value(QStringLiteral("data"))));
}

qx::ValueMap QXCloudConfigPersonalModel::toValue() const {
    qx::ValueMap map{{QStringLiteral("configItemDataKey"), m_configItemDataKey},
                     {QStringLiteral("configItemDataType"), qx::Value::fromValue(m_configItemDataType)}};
    if (!m_data.isNull()) map.insert(QStringLiteral("data"), m_data);
    return map;
}

std::shared_ptr<QXCloudConfigPersonalModel>
QXCloudConfigPersonalModel::pnlCalcFeeModelWithData(const QString &data) {
    return std::make_shared<QXCloudConfigPersonalModel>(QStringLiteral("IncludeFeeInPL"), kDataTypeBool,
                                                        data);
}

std::shared_ptr<QXCloudConfigPersonalModel>
QXCloudConfigPersonalModel::positionPnlTypeModelWithData(const QString &data) {
    if (data.isEmpty()) return nullptr;
    return std::make_shared<QXCloudConfigPersonalModel>(QStringLiteral("positionCalculationUS-APP"),
                                                        kDataTypePositionMode, data);
}

bool QXCloudConfigPersonalModel::getBoolValue() const {
    return m_configItemDataType == kDataTypeBool && !m_data.isNull() &&
           QXCloudConfigModelsDetail::textBool(m_data);
}

qint64 QXCloudConfigPersonalModel::getIntValue() const {
    return m_configItemDataType == kDataTypeInteger && !m_data.isNull()
               ? QXCloudConfigModelsDetail::textInteger(m_data)
               : 0;
}

std::optional<QString> QXCloudConfigPersonalModel::getStringValue() const {
    if (m_configItemDataType != kDataTypeString || m_data.isNull()) return std::nullopt;
    return m_data;
}

// ---- module rules ---------------------------------------------------------------------------

std::shared_ptr<QXCloudConfigModuleModel> QXCloudConfigModuleModel::fromValue(const qx::Value &value) {
    if (value.metaType().id() != QMetaType::QVariantMap) return nullptr;
    const qx::ValueMap map = value.toMap();
    auto rule = std::make_shared<QXCloudConfigModuleModel>();
    const qx::Value name = map.value(QStringLiteral("moduleName"));
    rule->m_moduleName = QXCloudConfigModelsDetail::isText(name) ? name.toString() : QString();
    rule->m_active = QXCloudConfigModelsDetail::flag(map, "active", true);
    rule->m_visible = QXCloudConfigModelsDetail::flag(map, "visible", true);
    rule->m_sortable = QXCloudConfigModelsDetail::flag(map, "sortable", true);
    rule->m_removable = QXCloudConfigModelsDetail::flag(map, "removable", true);
    for (const qx::Value &item : map.value(QStringLiteral("addition")).toList())
        if (auto personal = QXCloudConfigPersonalModel::fromValue(item)) rule->m_addition.push_back(personal);
    for (const qx::Value &item : map.value(QStringLiteral("subModuleRules")).toList())
        if (auto sub = fromValue(item)) rule->m_subModuleRules.push_back(sub);
    return rule;
}

qx::ValueMap QXCloudConfigModuleModel::toValue() const {
    qx::ValueList addition;
    for (const auto &item : m_addition)
        addition.append(item->toValue());
    qx::ValueList subRules;
    for (const auto &rule : m_subModuleRules)
        subRules.append(rule->toValue());
    return {{QStringLiteral("moduleName"), m_moduleName}, {QStringLiteral("active"), m_active},
            {QStringLiteral("visible"), m_visible},       {QStringLiteral("sortable"), m_sortable},
            {QStringLiteral("removable"), m_removable},   {QStringLiteral("addition"), addition},
            {QStringLiteral("subModuleRules"), subRules}};
}

std::shared_ptr<QXCloudConfigPersonalModel>
QXCloudConfigModuleModel::getPersonalModel(const QString &key) const {
    for (const auto &item : m_addition)
        if (item->configItemDataKey() == key) return item;
    return nullptr;
}

// ---- scenes ---------------------------------------------------------------------------------

std::shared_ptr<QXCloudConfigSceneModel> QXCloudConfigSceneModel::fromValue(const qx::Value &value) {
    if (value.metaType().id() != QMetaType::QVariantMap) return nullptr;
    const qx::ValueMap map = value.toMap();
    const qx::Value scene = map.value(QStringLiteral("scene"));
    if (!QXCloudConfigModelsDetail::isText(scene)) return nullptr;
    auto model = std::make_shared<QXCloudConfigSceneModel>();
    model->m_scene = scene.toString();
    const qx::Value rules = map.value(QStringLiteral("moduleRules"));
    if (rules.metaType().id() == QMetaType::QVariantList) {
        std::vector<std::shared_ptr<QXCloudConfigModuleModel>> list;
        for (const qx::Value &item : rules.toList())
            if (auto rule = QXCloudConfigModuleModel::fromValue(item)) list.push_back(rule);
        model->setModuleRules(std::move(list));
    }
    return model;
}

qx::ValueMap QXCloudConfigSceneModel::toValue() const {
    qx::ValueMap map{{QStringLiteral("scene"), m_scene}};
    if (m_moduleRules) {
        qx::ValueList rules;
        for (const auto &rule : *m_moduleRules)
            rules.append(rule->toValue());
        map.insert(QStringLiteral("moduleRules"), rules);
    }
    return map;
}

void QXCloudConfigSceneModel::setModuleRules(
    std::optional<std::vector<std::shared_ptr<QXCloudConfigModuleModel>>> rules) {
    m_moduleRules = std::move(rules);
    if (!m_moduleRules) return;
    const std::shared_ptr<QXCloudConfigSceneModel> self = weak_from_this().lock();
    for (const auto &rule : *m_moduleRules)
        if (rule) rule->setSceneModel(self);
}
