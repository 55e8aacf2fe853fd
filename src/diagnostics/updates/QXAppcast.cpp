#include "diagnostics/updates/QXAppcast.h"

#include "diagnostics/updates/QXSettingUpgradeModel.h"

#include <QFile>
#include <QXmlStreamReader>

std::vector<QXAppcastItem> QXAppcast::itemsFromXML(const QByteArray &xml, QString *error) {
    std::vector<QXAppcastItem> items;
    QXmlStreamReader reader(xml);
    const QString &ns = QXSettingUpgradeModel::appcastNamespace();
    bool sawRss = false;
    std::optional<QXAppcastItem> current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            const bool ours = reader.namespaceUri() == ns;
            if (!sawRss) {
                if (name != QLatin1String("rss")) {
                    reader.raiseError(QStringLiteral("the document is not an appcast"));
                    break;
                }
                sawRss = true;
                continue;
            }
            if (name == QLatin1String("item") && reader.namespaceUri().isEmpty()) {
                current = QXAppcastItem();
                continue;
            }
            if (!current) continue;
            if (ours && name == QLatin1String("version")) {
                current->versionString = reader.readElementText().trimmed();
            } else if (ours && name == QLatin1String("shortVersionString")) {
                current->displayVersionString = reader.readElementText().trimmed();
            } else if (name == QLatin1String("enclosure")) {
                current->fileURL = reader.attributes().value(QLatin1String("url")).toString().trimmed();
            } else if (name == QLatin1String("title")) {
                current->title = reader.readElementText();
            } else if (name == QLatin1String("pubDate")) {
                current->pubDate = reader.readElementText();
            } else if (name == QLatin1String("description")) {
                current->itemDescription = reader.readElementText();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item") && current) {
            items.push_back(std::move(*current));
            current.reset();
        }
    }
    if (reader.hasError() || !sawRss) {
        if (error)
            *error = reader.hasError() ? reader.errorString() : QStringLiteral("the document is empty");
        return {};
    }
    if (error) error->clear();
    return items;
}

std::optional<QXAppcastItem> QXAppcast::bestItemOfFile(const QString &path, QString *error) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read the feed %1").arg(path);
        return std::nullopt;
    }
    QString readError;
    const std::vector<QXAppcastItem> items = itemsFromXML(file.readAll(), &readError);
    for (const QXAppcastItem &item : items)
        if (!item.versionString.isEmpty() && !item.fileURL.isEmpty()) {
            if (error) error->clear();
            return item;
        }
    if (error) *error = readError.isEmpty() ? QStringLiteral("the feed offers no update") : readError;
    return std::nullopt;
}
