// The per-user store of the preset trade buttons: the ordered list of buttons and its index by
// id, the buttons of the floating window, the buttons' keyboard shortcuts, and the delegates
// told of every change. Every change goes through handle(button, action).
//
// Main thread only.
#pragma once

#include "terminal/app/shortcuts/WZKShortcutBinder.h"
#include "terminal/trade/ticket_views/QXOrderInfoModel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

enum class QXPresetButtonQueryType : qint64 {
    position = 0,
    filledOrder = 1,
    pendingOrder = 2,
    cancelOrder = 3,
    tradeHistory = 4
};

class QXPresetButtonsPanel {
public:
    enum class ButtonType : qint64 { trade = 0, query = 1, askForAI = 2, globalConfig = 3 };
    enum class ActionType : int { showHide = 0, add, remove, modify, triggle, move, updateSec };

    // The prefix of the user-defaults keys of the buttons' shortcuts.
    struct Shortcut {
        static constexpr char keyPrefix[] = "QXPresetButtonShortCut_button_";
    };

    class PresetButton {
    public:
        // `userUUID` is the signed-in user's, so each user keeps shortcuts of his own.
        PresetButton(ButtonType type, QString name, QString userUUID);
        virtual ~PresetButton() = default;

        ButtonType type() const { return m_type; }
        QString name;
        bool isHidden = false;
        std::optional<QString> backgroundColor; // hex text
        const QString &uniqueId() const { return m_uniqueId; }
        // Also builds the shortcut key anew.
        void setUniqueId(const QString &uniqueId);
        const QString &shortcutKey() const { return m_shortcutKey; }
        // A restored key is taken only when it is not empty and contains the prefix.
        void restoreShortcutKey(const QString &savedKey);

        // A new button of the same class with the same type, name, colour, hidden flag and id.
        virtual std::shared_ptr<PresetButton> copy() const;

    protected:
        void copyBaseInto(PresetButton &other) const;

    private:
        ButtonType m_type;
        QString m_userUUID;
        QString m_uniqueId;
        QString m_shortcutKey;
    };

    class TradeButton : public PresetButton {
    public:
        TradeButton(QString name, QString userUUID)
            : PresetButton(ButtonType::trade, std::move(name), std::move(userUUID)) {}
        QXOrderInfoModel tradeData;
        std::shared_ptr<PresetButton> copy() const override;
    };

    class QueryButton : public PresetButton {
    public:
        QueryButton(QString name, QString userUUID)
            : PresetButton(ButtonType::query, std::move(name), std::move(userUUID)) {}
        QXPresetButtonQueryType queryType = QXPresetButtonQueryType::position;
        std::shared_ptr<PresetButton> copy() const override;
    };

    class AskForAIButton : public PresetButton {
    public:
        AskForAIButton(QString name, QString userUUID)
            : PresetButton(ButtonType::askForAI, std::move(name), std::move(userUUID)) {}
        std::optional<QString> message; // keeps its "{symbol}"-style placeholders
        std::shared_ptr<PresetButton> copy() const override;
    };

    // Binds each button's stored shortcut through the shared binder.
    class ShortcutManager {
    public:
        ShortcutManager();
        ~ShortcutManager();
        std::function<void(const std::shared_ptr<PresetButton> &)> handleShortcutTrigger;
        WZKShortcutBinder *binder = nullptr;
        QSet<QString> shortcutBindings;

        void bind(const std::shared_ptr<PresetButton> &button);
        void unbind(const std::shared_ptr<PresetButton> &button);
        void unbindAll();

    private:
        std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    };

    explicit QXPresetButtonsPanel(QString userUUID);
    ~QXPresetButtonsPanel();

    qint64 ver = 2;
    const QList<std::shared_ptr<PresetButton>> &buttonList() const { return m_buttonList; }
    std::shared_ptr<PresetButton> button(const QString &uniqueId) const {
        return m_buttonDict.value(uniqueId);
    }
    QList<std::shared_ptr<PresetButton>> floatVisibleButtons;
    ShortcutManager &shortcutManager() { return m_shortcutManager; }

    using Listener = std::function<void(const std::shared_ptr<PresetButton> &, ActionType)>;
    // Told of every handled action; the token removes it.
    int addListener(Listener listener);
    void removeListener(int token);

    // add: a new id is appended, indexed and its shortcut bound (a known id changes nothing);
    // remove: every button of the id leaves the list and the index, its shortcut is unbound;
    // modify: the button replaces the one with its id. The other actions only reach the
    // listeners, as does every action that changed something.
    void handle(const std::shared_ptr<PresetButton> &button, ActionType action);

    // First run (no stored panel): the four default buttons, then the two sample trade buttons.
    void addDefaultButtons();
    void addSampleTradeButtons();
    // After a stored panel was read: version 0 becomes 2 and gains the two samples when it holds
    // at most 28 buttons, so the list stays within 30.
    void upgradeRestoredPanel();
    static constexpr int kMaxButtons = 30;

private:
    QString m_userUUID;
    QList<std::shared_ptr<PresetButton>> m_buttonList;
    QHash<QString, std::shared_ptr<PresetButton>> m_buttonDict;
    ShortcutManager m_shortcutManager;
    QHash<int, Listener> m_listeners;
    int m_nextListener = 1;
};
