// The legend tip of one indicator above a chart pane: the indicator's name and its line values,
// each value text in its line's colour.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// One coloured piece of a legend's value text.
struct QXIndexTipRun {
    QString text;
    QColor color;
    bool operator==(const QXIndexTipRun &) const = default;
};
using QXIndexTipText = QList<QXIndexTipRun>;

class QXIndexTipView : public QWidget {
    Q_OBJECT
public:
    explicit QXIndexTipView(QWidget *parent = nullptr);

    const QString &indexName() const { return m_indexName; }
    void setIndexName(const QString &name);
    // None clears the values.
    const std::optional<QXIndexTipText> &indexValueText() const { return m_indexValueText; }
    void setIndexValueText(const std::optional<QXIndexTipText> &text);
    // The values read "not supported" in C103.
    void showNotSupported();
    // Plain text of the values (tests and accessibility).
    QString plainValueText() const;

private:
    QString m_indexName;
    std::optional<QXIndexTipText> m_indexValueText;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_valueLabel = nullptr;
};
