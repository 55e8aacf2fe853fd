#include "core/utilities/JSONObjectMapper.h"

#include "platform/json.h"

#include <QFile>
#include <QStringList>

#include <mutex>

namespace JSONObject {

MapContext::~MapContext() = default;
FieldRecorder::~FieldRecorder() = default;

std::atomic<qint64> Mapper::MappingStrategy::s_nilIfMissing{2};

namespace mapper_detail {

// Split as the key paths are written: at every occurrence of the delimiter. An empty delimiter
// does not split.
QStringList splitPath(const QString &key, const QString &delimiter) {
    if (delimiter.isEmpty()) return {key};
    return key.split(delimiter, Qt::KeepEmptyParts);
}

qx::Value lookup(const QVariantMap &dictionary, const QStringList &segments, qsizetype first) {
    const QVariantMap *current = &dictionary;
    for (qsizetype i = first; i < segments.size(); ++i) {
        const QString &segment = segments.at(i);
        if (segment.isEmpty()) return *current;
        const auto it = current->constFind(segment);
        if (it == current->constEnd()) return {};
        if (i + 1 == segments.size()) return *it;
        if (it->metaType() != QMetaType::fromType<QVariantMap>()) return {};
        current = static_cast<const QVariantMap *>(it->constData());
    }
    return *current; // no segments at all
}

void store(QVariantMap &dictionary, const QStringList &segments, qsizetype first, const qx::Value &value) {
    if (first >= segments.size() || segments.at(first).isEmpty()) return;
    const QString &segment = segments.at(first);
    if (first + 1 == segments.size()) {
        if (value.isValid())
            dictionary.insert(segment, value);
        else
            dictionary.remove(segment);
        return;
    }
    QVariantMap child;
    const auto it = dictionary.constFind(segment);
    if (it != dictionary.constEnd() && it->metaType() == QMetaType::fromType<QVariantMap>())
        child = it->toMap();
    store(child, segments, first + 1, value);
    dictionary.insert(segment, child);
}

struct DepthSettings {
    std::mutex mutex;
    std::function<void(const QString &, int)> handler;
};

DepthSettings &depthSettings() {
    static DepthSettings settings;
    return settings;
}

std::atomic<int> g_maximumDepth{0};

} // namespace mapper_detail

qx::Value nestedValue(const QVariantMap &dictionary, const QString &key, bool nested,
                      const QString &delimiter) {
    if (!nested) return dictionary.value(key);
    return mapper_detail::lookup(dictionary, mapper_detail::splitPath(key, delimiter), 0);
}

void setNestedValue(QVariantMap &dictionary, const QString &key, bool nested, const QString &delimiter,
                    const qx::Value &value) {
    if (!nested) {
        if (value.isValid())
            dictionary.insert(key, value);
        else
            dictionary.remove(key);
        return;
    }
    mapper_detail::store(dictionary, mapper_detail::splitPath(key, delimiter), 0, value);
}

std::optional<QVariantMap> parseJSONObject(const QByteArray &data) {
    std::optional<qx::Value> parsed = qx::parseJson(data);
    if (!parsed || parsed->metaType() != QMetaType::fromType<QVariantMap>()) return std::nullopt;
    return parsed->toMap();
}

std::optional<QByteArray> readLocalURL(const QUrl &url) {
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// ---- Mapper ----------------------------------------------------------------------------------

QString Mapper::rawValue(Direction direction) {
    return direction == Direction::fromJSON ? QStringLiteral("fromJSON") : QStringLiteral("toJSON");
}

std::optional<Mapper::Direction> Mapper::directionFromRawValue(QStringView text) {
    if (text == u"fromJSON") return Direction::fromJSON;
    if (text == u"toJSON") return Direction::toJSON;
    return std::nullopt;
}

Mapper::Mapper(MapContext *context)
    : m_context(context)
    , m_direction(Direction::toJSON) {}

Mapper::Mapper(const QVariantMap &json, MapContext *context)
    : m_dictionary(json)
    , m_context(context)
    , m_direction(Direction::fromJSON) {}

Mapper Mapper::fromJSONString(const QString &text, MapContext *context) {
    return fromData(text.toUtf8(), context);
}

Mapper Mapper::fromData(const QByteArray &data, MapContext *context) {
    return Mapper(parseJSONObject(data).value_or(QVariantMap()), context);
}

Mapper Mapper::fromURL(const QUrl &url, MapContext *context) {
    const std::optional<QByteArray> data = readLocalURL(url);
    if (!data) return Mapper(QVariantMap(), context);
    return fromData(*data, context);
}

Mapper Mapper::fromFilePath(const QString &path, MapContext *context) {
    return fromURL(QUrl::fromLocalFile(path), context);
}

Mapper Mapper::recorder(FieldRecorder *recorder, const void *base) {
    Mapper mapper;
    mapper.m_recorder = recorder;
    mapper.m_recordingBase = base;
    return mapper;
}

QSet<QString> Mapper::unusedKeys() const {
    QSet<QString> unused;
    for (auto it = m_dictionary.keyBegin(); it != m_dictionary.keyEnd(); ++it)
        if (!m_usedKeys.contains(*it)) unused.insert(*it);
    return unused;
}

Mapper &Mapper::subscript(const QString &key) {
    if (m_currentKey) {
        m_currentKey->kind = CurrentKey::Kind::key;
        m_currentKey->key = key;
    } else {
        m_currentKey = CurrentKey::plain(key);
    }
    markKeyUsed();
    return *this;
}

Mapper &Mapper::subscript(const QString &key, const QString &to) {
    return subscript(CurrentKey::rename(key, to));
}

Mapper &Mapper::subscript(const QString &key, bool nested, const QString &delimiter) {
    return nested ? subscript(CurrentKey::nested(key, delimiter)) : subscript(key);
}

Mapper &Mapper::subscript(const QString &key, bool nested, const QString &delimiter, const QString &to) {
    return nested ? subscript(CurrentKey::nestedRename(key, delimiter, to)) : subscript(key, to);
}

Mapper &Mapper::subscript(const CurrentKey &currentKey) {
    m_currentKey = currentKey;
    markKeyUsed();
    return *this;
}

void Mapper::markKeyUsed() {
    if (m_direction != Direction::fromJSON) return;
    if (!m_checkUnusedKeys && !MapperLogger::shared().checkUnusedKeys()) return;
    switch (m_currentKey->kind) {
    case CurrentKey::Kind::key:
    case CurrentKey::Kind::renameKey:
        m_usedKeys.insert(m_currentKey->key);
        break;
    case CurrentKey::Kind::nestedKey:
    case CurrentKey::Kind::nestedRenameKey:
        m_usedKeys.insert(mapper_detail::splitPath(m_currentKey->key, m_currentKey->delimiter).constFirst());
        break;
    }
}

qx::Value Mapper::currentValue() const {
    if (!m_currentKey) return {};
    switch (m_currentKey->kind) {
    case CurrentKey::Kind::key:
    case CurrentKey::Kind::renameKey: {
        const auto it = m_dictionary.constFind(m_currentKey->key);
        return it == m_dictionary.constEnd() ? qx::Value() : *it;
    }
    case CurrentKey::Kind::nestedKey:
    case CurrentKey::Kind::nestedRenameKey:
        return nestedValue(m_dictionary, m_currentKey->key, true, m_currentKey->delimiter);
    }
    return {};
}

void Mapper::setValue(const qx::Value &value) {
    if (!value.isValid() || !m_currentKey) return;
    switch (m_currentKey->kind) {
    case CurrentKey::Kind::key:
        m_dictionary.insert(m_currentKey->key, value);
        break;
    case CurrentKey::Kind::renameKey:
    case CurrentKey::Kind::nestedRenameKey:
        m_dictionary.insert(m_currentKey->to, value);
        break;
    case CurrentKey::Kind::nestedKey:
        setNestedValue(m_dictionary, m_currentKey->key, true, m_currentKey->delimiter, value);
        break;
    }
}

QString Mapper::currentFieldName() const {
    if (!m_currentKey) return {};
    switch (m_currentKey->kind) {
    case CurrentKey::Kind::key:
    case CurrentKey::Kind::nestedKey:
        return m_currentKey->key;
    case CurrentKey::Kind::renameKey:
    case CurrentKey::Kind::nestedRenameKey:
        return m_currentKey->to;
    }
    return {};
}

int Mapper::maximumDepth() {
    return mapper_detail::g_maximumDepth.load(std::memory_order_relaxed);
}

void Mapper::setMaximumDepth(int depth) {
    mapper_detail::g_maximumDepth.store(depth < 0 ? 0 : depth, std::memory_order_relaxed);
}

void Mapper::setDepthExceededHandler(std::function<void(const QString &, int)> handler) {
    auto &settings = mapper_detail::depthSettings();
    std::lock_guard lock(settings.mutex);
    settings.handler = std::move(handler);
}

void Mapper::reportDepthExceeded(const QString &typeName, int depth) {
    std::function<void(const QString &, int)> handler;
    {
        auto &settings = mapper_detail::depthSettings();
        std::lock_guard lock(settings.mutex);
        handler = settings.handler;
    }
    if (handler) handler(typeName, depth);
}

MapperLogger &MapperLogger::shared() {
    static MapperLogger logger;
    return logger;
}

} // namespace JSONObject
