#include "ui/appearance/QXImagesManifest.h"

#include "platform/log.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <mutex>

namespace {

struct QXImagesManifestState {
    std::mutex lock;
    QString path;
    std::shared_ptr<QXImagesManifest> manifest;
};

QXImagesManifestState &imagesManifestState() {
    static QXImagesManifestState state;
    return state;
}

const QString &imagesManifestDefaultPath() {
    static const QString p = QStringLiteral(":/icons/manifest.json");
    return p;
}

} // namespace

QString QXImagesManifest::path() {
    auto &s = imagesManifestState();
    std::lock_guard guard(s.lock);
    return s.path.isEmpty() ? imagesManifestDefaultPath() : s.path;
}

void QXImagesManifest::setPath(const QString &path) {
    auto &s = imagesManifestState();
    std::lock_guard guard(s.lock);
    s.path = path;
    s.manifest.reset();
}

const QXImagesManifest &QXImagesManifest::current() {
    auto &s = imagesManifestState();
    std::lock_guard guard(s.lock);
    if (!s.manifest) {
        static quint64 generations = 0;
        s.manifest = std::make_shared<QXImagesManifest>(load(s.path.isEmpty() ? imagesManifestDefaultPath() : s.path));
        s.manifest->m_generation = ++generations;
    }
    // Kept alive until the next setPath, which only tests call between lookups.
    return *s.manifest;
}

QXImagesManifest QXImagesManifest::load(const QString &path) {
    QXImagesManifest out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qx::log::warning("image manifest %1 cannot be read: %2", path, file.errorString());
        return out;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        qx::log::warning("image manifest %1 is not a JSON object: %2", path, error.errorString());
        return out;
    }
    const QString dir = QFileInfo(path).path();
    const QJsonObject assets = doc.object().value(u"assets").toObject();
    for (auto it = assets.begin(); it != assets.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        const QString glyph = o.value(u"glyph").toString();
        // A glyph name is a plain file stem: nothing in the manifest reaches outside its folder.
        if (glyph.isEmpty() || glyph.contains(u'/') || glyph.contains(u'\\') || glyph.startsWith(u'.')) {
            qx::log::warning("image manifest %1: asset %2 has no usable glyph", path, it.key());
            continue;
        }
        Entry e;
        e.glyphPath = dir + u'/' + glyph + QStringLiteral(".svg");
        e.state = o.value(u"state").toString(QStringLiteral("normal"));
        e.tone = o.value(u"tone").toString(QStringLiteral("dark"));
        e.rotate = o.value(u"rotate").toDouble(0);
        const QJsonArray size = o.value(u"size").toArray();
        if (size.size() == 2)
            e.size = QSize(size[0].toInt(), size[1].toInt());
        out.m_entries.insert(it.key(), e);
    }
    return out;
}

const QXImagesManifest::Entry *QXImagesManifest::entry(const QString &asset) const {
    const auto it = m_entries.constFind(asset);
    return it == m_entries.constEnd() ? nullptr : &*it;
}
