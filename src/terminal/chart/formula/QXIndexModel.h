// What the chart keeps of an indicator: its stored settings (name, localisation key, one display
// item per output line) and its computed outputs (one value per bar, NaN where there is none).
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QXIndexDisplayItem {
public:
    QString name;
    QString color; // hex text, e.g. "0xE95584"
    bool visible = true;

    // The line's hex colour; a text that is no colour takes entry fallbackIndex % 7 of the
    // indicator palette.
    QColor lineColor(int fallbackIndex) const;
};

class QXIndexModel {
public:
    QString name;
    std::optional<QString> nameKey;
    QList<QXIndexDisplayItem> config;

    // The localised nameKey when it is set and not empty, else name.
    QString displayName() const;
};

class QXResultEntry {
public:
    QString name;
    std::optional<QString> displayName;
    QList<double> object; // per bar; NaN where the line has no value
};
