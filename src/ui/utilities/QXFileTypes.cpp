#include "ui/utilities/QXFileTypes.h"

#include <QFileDialog>
#include <QStringList>
#include <QVariant>

namespace {

// A pattern character or separator in an extension would change what the filter matches.
bool fileTypesFitsFilter(const QString &extension) {
    if (extension.isEmpty()) return false;
    for (const QChar c : extension)
        if (c.isSpace() || QStringView(u"()[]*?;").contains(c)) return false;
    return true;
}

} // namespace

std::optional<QList<QXUTType>> QXFileTypes::qx_allowedFileTypes(const QFileDialog *panel) {
    if (!panel) return std::nullopt;
    const QStringList texts = panel->property(propertyName()).toStringList();
    if (texts.isEmpty()) return std::nullopt;
    QList<QXUTType> types;
    types.reserve(texts.size());
    for (const QString &text : texts)
        types.append(QXUTType::fromText(text));
    return types;
}

void QXFileTypes::setQx_allowedFileTypes(QFileDialog *panel, const std::optional<QList<QXUTType>> &types) {
    if (!panel) return;
    if (!types || types->isEmpty()) {
        panel->setProperty(propertyName(), QVariant());
        panel->setNameFilter(QStringLiteral("*"));
        panel->setDefaultSuffix(QString());
        return;
    }
    QStringList texts;
    QStringList patterns;
    for (const QXUTType &type : *types) {
        texts.append(type.text());
        if (!fileTypesFitsFilter(type.fileExtension())) continue;
        const QString pattern = QStringLiteral("*.") + type.fileExtension();
        if (!patterns.contains(pattern)) patterns.append(pattern);
    }
    panel->setProperty(propertyName(), texts);
    // One filter holding every pattern: a file of any allowed type is listed.
    panel->setNameFilter(patterns.isEmpty() ? QStringLiteral("*") : patterns.join(u' '));
    const QString suffix = types->first().fileExtension();
    panel->setDefaultSuffix(fileTypesFitsFilter(suffix) ? suffix : QString());
}
