// Our reader of the appcast the upgrade record writes (the feed of the updater): the items of
// its channel with their version, display version and package address.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct QXAppcastItem {
    QString title;
    QString versionString;        // "sparkle:version": the build number
    QString displayVersionString; // "sparkle:shortVersionString"
    QString fileURL;              // the enclosure's "url"
    QString pubDate;
    QString itemDescription;
};

class QXAppcast {
public:
    // The items in document order; an error (and no items) for text that is not a well-formed
    // appcast. A channel without items is fine.
    static std::vector<QXAppcastItem> itemsFromXML(const QByteArray &xml, QString *error = nullptr);
    // The first item of the file with both a version and a package address; none for a
    // missing, unreadable or empty feed (with the reason in `error`).
    static std::optional<QXAppcastItem> bestItemOfFile(const QString &path, QString *error = nullptr);
};
