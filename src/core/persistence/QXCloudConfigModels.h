// The records of the cloud configuration: personal items (one typed value under a key),
// module rules (a tab or module of a scene with its flags) and scenes (a key and its
// ordered module rules). Records are shared: the manager's maps, the side panel's rows and
// the editors hold the same objects, so an edit of a rule shows everywhere at once. They are
// read and edited on the main thread.
//
// Key-value form (the service's answer, uploads and the built-in local copy):
//   personal: {"configItemDataKey": text, "configItemDataType": 1 integer | 2 Boolean |
//              3 text | 4 position mode, "data": text}
//   module:   {"moduleName", "active", "visible", "sortable", "removable",
//              "addition": [personal...], "subModuleRules": [module...]}
//   scene:    {"scene": key text, "moduleRules": [module...]}
#pragma once

#include "platform/value.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QXCloudConfigSceneModel;

class QXCloudConfigPersonalModel {
public:
    static constexpr qint64 kDataTypeInteger = 1;
    static constexpr qint64 kDataTypeBool = 2;
    static constexpr qint64 kDataTypeString = 3;
    static constexpr qint64 kDataTypePositionMode = 4;

    QXCloudConfigPersonalModel() = default;
    QXCloudConfigPersonalModel(QString key, qint64 dataType, QString data)
        : m_configItemDataKey(std::move(key))
        , m_configItemDataType(dataType)
        , m_data(std::move(data)) {}

    // Nothing for a value that is not a map or has no key text. Numbers and Booleans given
    // as data are kept as their text ("true", "false", digits).
    static std::shared_ptr<QXCloudConfigPersonalModel> fromValue(const qx::Value &value);
    qx::ValueMap toValue() const;

    // Type 2 "IncludeFeeInPL" holding the text.
    static std::shared_ptr<QXCloudConfigPersonalModel> pnlCalcFeeModelWithData(const QString &data);
    // Type 4 "positionCalculationUS-APP" holding the text; nothing for an empty text.
    static std::shared_ptr<QXCloudConfigPersonalModel> positionPnlTypeModelWithData(const QString &data);

    const QString &configItemDataKey() const { return m_configItemDataKey; }
    void setConfigItemDataKey(const QString &key) { m_configItemDataKey = key; }
    qint64 configItemDataType() const { return m_configItemDataType; }
    void setConfigItemDataType(qint64 type) { m_configItemDataType = type; }
    // Null when the item holds no data.
    const QString &data() const { return m_data; }
    void setData(const QString &data) { m_data = data; }

    // The data read as a Boolean only for type 2 ("true", "YES", "1" ... are true); false
    // otherwise or without data.
    bool getBoolValue() const;
    // The data's leading integer only for type 1; 0 otherwise or without data.
    qint64 getIntValue() const;
    // The data only for type 3; nothing otherwise.
    std::optional<QString> getStringValue() const;

private:
    QString m_configItemDataKey;
    qint64 m_configItemDataType = 0;
    QString m_data;
};

class QXCloudConfigModuleModel {
public:
    static std::shared_ptr<QXCloudConfigModuleModel> fromValue(const qx::Value &value);
    qx::ValueMap toValue() const;

    const QString &moduleName() const { return m_moduleName; }
    void setModuleName(const QString &name) { m_moduleName = name; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool sortable() const { return m_sortable; }
    void setSortable(bool sortable) { m_sortable = sortable; }
    bool removable() const { return m_removable; }
    void setRemovable(bool removable) { m_removable = removable; }
    // Personal items attached to the rule (e.g. its default order, "PcQuoteDetailOrder").
    const std::vector<std::shared_ptr<QXCloudConfigPersonalModel>> &addition() const { return m_addition; }
    void setAddition(std::vector<std::shared_ptr<QXCloudConfigPersonalModel>> addition) {
        m_addition = std::move(addition);
    }
    const std::vector<std::shared_ptr<QXCloudConfigModuleModel>> &subModuleRules() const {
        return m_subModuleRules;
    }
    void setSubModuleRules(std::vector<std::shared_ptr<QXCloudConfigModuleModel>> rules) {
        m_subModuleRules = std::move(rules);
    }
    // The scene that holds the rule (held weakly); null when none does.
    std::shared_ptr<QXCloudConfigSceneModel> sceneModel() const { return m_sceneModel.lock(); }
    void setSceneModel(const std::shared_ptr<QXCloudConfigSceneModel> &scene) { m_sceneModel = scene; }

    // The attached item under the key; null when there is none.
    std::shared_ptr<QXCloudConfigPersonalModel> getPersonalModel(const QString &key) const;

private:
    QString m_moduleName;
    bool m_active = true;
    bool m_visible = true;
    bool m_sortable = true;
    bool m_removable = true;
    std::vector<std::shared_ptr<QXCloudConfigPersonalModel>> m_addition;
    std::vector<std::shared_ptr<QXCloudConfigModuleModel>> m_subModuleRules;
    std::weak_ptr<QXCloudConfigSceneModel> m_sceneModel;
};

class QXCloudConfigSceneModel : public std::enable_shared_from_this<QXCloudConfigSceneModel> {
public:
    // Nothing for a value that is not a map or has no scene text; the rules point back at
    // the scene.
    static std::shared_ptr<QXCloudConfigSceneModel> fromValue(const qx::Value &value);
    qx::ValueMap toValue() const;

    const QString &scene() const { return m_scene; }
    void setScene(const QString &scene) { m_scene = scene; }
    // Nothing when the record came without rules.
    const std::optional<std::vector<std::shared_ptr<QXCloudConfigModuleModel>>> &moduleRules() const {
        return m_moduleRules;
    }
    // Takes the rules and makes each point back at this scene (the scene must be shared).
    void setModuleRules(std::optional<std::vector<std::shared_ptr<QXCloudConfigModuleModel>>> rules);

private:
    QString m_scene;
    std::optional<std::vector<std::shared_ptr<QXCloudConfigModuleModel>>> m_moduleRules;
};
