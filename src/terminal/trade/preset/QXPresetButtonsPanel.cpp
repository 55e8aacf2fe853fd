#include "terminal/trade/preset/QXPresetButtonsPanel.h"

#include <QUuid>

QXPresetButtonsPanel::PresetButton::PresetButton(ButtonType type, QString name, QString userUUID)
    : name(std::move(name))
    , m_type(type)
    , m_userUUID(std::move(userUUID)) {
    setUniqueId(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void QXPresetButtonsPanel::PresetButton::setUniqueId(const QString &uniqueId) {
    m_uniqueId = uniqueId;
    m_shortcutKey = QLatin1String(Shortcut::keyPrefix) + m_uniqueId + QLatin1Char('_') + m_userUUID;
}

void QXPresetButtonsPanel::PresetButton::restoreShortcutKey(const QString &savedKey) {
    if (!savedKey.isEmpty() && savedKey.contains(QLatin1String(Shortcut::keyPrefix)))
        m_shortcutKey = savedKey;
}

void QXPresetButtonsPanel::PresetButton::copyBaseInto(PresetButton &other) const {
    other.isHidden = isHidden;
    other.backgroundColor = backgroundColor;
    other.m_uniqueId = m_uniqueId;
    other.m_shortcutKey = m_shortcutKey;
}

std::shared_ptr<QXPresetButtonsPanel::PresetButton> QXPresetButtonsPanel::PresetButton::copy() const {
    auto other = std::make_shared<PresetButton>(m_type, name, m_userUUID);
    copyBaseInto(*other);
    return other;
}

std::shared_ptr<QXPresetButtonsPanel::PresetButton> QXPresetButtonsPanel::TradeButton::copy() const {
    auto other = std::make_shared<TradeButton>(name, QString());
    copyBaseInto(*other);
    other->tradeData = tradeData;
    return other;
}

std::shared_ptr<QXPresetButtonsPanel::PresetButton> QXPresetButtonsPanel::QueryButton::copy() const {
    auto other = std::make_shared<QueryButton>(name, QString());
    copyBaseInto(*other);
    other->queryType = queryType;
    return other;
}

std::shared_ptr<QXPresetButtonsPanel::PresetButton> QXPresetButtonsPanel::AskForAIButton::copy() const {
    auto other = std::make_shared<AskForAIButton>(name, QString());
    copyBaseInto(*other);
    other->message = message;
    return other;
}

// --- Shortcuts ---

QXPresetButtonsPanel::ShortcutManager::ShortcutManager()
    : binder(&WZKShortcutBinder::sharedBinder()) {}

QXPresetButtonsPanel::ShortcutManager::~ShortcutManager() {
    *m_alive = false;
}

void QXPresetButtonsPanel::ShortcutManager::bind(const std::shared_ptr<PresetButton> &button) {
    if (!button || button->shortcutKey().isEmpty() || !binder) return;
    unbind(button);
    std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<PresetButton> weakButton = button;
    binder->bindShortcutWithDefaultsKey(button->shortcutKey(), [this, alive, weakButton] {
        const auto live = alive.lock();
        const auto pressed = weakButton.lock();
        if (live && *live && pressed && handleShortcutTrigger) handleShortcutTrigger(pressed);
    });
    shortcutBindings.insert(button->shortcutKey());
}

void QXPresetButtonsPanel::ShortcutManager::unbind(const std::shared_ptr<PresetButton> &button) {
    if (!button || button->shortcutKey().isEmpty() || !binder) return;
    binder->breakBindingWithDefaultsKey(button->shortcutKey());
    shortcutBindings.remove(button->shortcutKey());
}

void QXPresetButtonsPanel::ShortcutManager::unbindAll() {
    if (binder)
        for (const QString &key : std::as_const(shortcutBindings))
            binder->breakBindingWithDefaultsKey(key);
    shortcutBindings.clear();
}

// --- The panel ---

QXPresetButtonsPanel::QXPresetButtonsPanel(QString userUUID)
    : m_userUUID(std::move(userUUID)) {
    m_shortcutManager.handleShortcutTrigger = [this](const std::shared_ptr<PresetButton> &button) {
        handle(button, ActionType::triggle);
    };
}

QXPresetButtonsPanel::~QXPresetButtonsPanel() {
    m_shortcutManager.unbindAll();
}

int QXPresetButtonsPanel::addListener(Listener listener) {
    const int token = m_nextListener++;
    m_listeners.insert(token, std::move(listener));
    return token;
}

void QXPresetButtonsPanel::removeListener(int token) {
    m_listeners.remove(token);
}

void QXPresetButtonsPanel::handle(const std::shared_ptr<PresetButton> &button, ActionType action) {
    switch (action) {
    case ActionType::add:
        if (!button || m_buttonDict.contains(button->uniqueId())) return;
        m_buttonList.append(button);
        m_buttonDict.insert(button->uniqueId(), button);
        m_shortcutManager.bind(button);
        break;
    case ActionType::remove:
        if (!button) return;
        if (const auto known = m_buttonDict.value(button->uniqueId())) {
            if (m_buttonList.contains(known)) {
                const QString id = button->uniqueId();
                m_buttonList.removeIf(
                    [&id](const std::shared_ptr<PresetButton> &b) { return b->uniqueId() == id; });
            }
            m_buttonDict.remove(button->uniqueId());
        }
        m_shortcutManager.unbind(button);
        break;
    case ActionType::modify:
        if (!button) return;
        for (auto &listed : m_buttonList)
            if (listed->uniqueId() == button->uniqueId()) {
                listed = button;
                break;
            }
        m_buttonDict.insert(button->uniqueId(), button);
        m_shortcutManager.bind(button);
        break;
    case ActionType::triggle:
        if (!button) return;
        break;
    case ActionType::showHide:
    case ActionType::move:
    case ActionType::updateSec:
        break;
    }
    const auto listeners = m_listeners;
    for (const Listener &listener : listeners)
        listener(button, action);
}
