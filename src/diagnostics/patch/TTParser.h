// Text and data conversions offered to scripts as class methods.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class TTParser : public QObject {
    Q_OBJECT
public:
    static TTParser &shared();

    // UTF-8 bytes of a text.
    Q_INVOKABLE QByteArray stringToData(const QString &text) const { return text.toUtf8(); }
    // The text of UTF-8 bytes.
    Q_INVOKABLE QString dataToString(const QByteArray &data) const { return QString::fromUtf8(data); }
};
