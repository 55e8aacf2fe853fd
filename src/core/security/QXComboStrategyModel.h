// The strategy of a multi-leg combination as the option views and combo tickets see it. The
// record keeps one for its combination; the strategy text is the key trade requests send as
// "combo_type".
#pragma once

#include <QString>

#include <utility>

class QXComboStrategyModel {
public:
    QXComboStrategyModel() = default;
    explicit QXComboStrategyModel(QString strategy)
        : m_strategy(std::move(strategy)) {}

    const QString &strategy() const { return m_strategy; }
    void setStrategy(const QString &strategy) { m_strategy = strategy; }
    // The key text of the strategy ("VERTICAL", "STRADDLE", ...).
    const QString &strategyKey() const { return m_strategy; }

private:
    QString m_strategy;
};
