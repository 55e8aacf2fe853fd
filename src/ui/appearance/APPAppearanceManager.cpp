#include "ui/appearance/APPAppearanceManager.h"

#include "ui/appearance/APPThemeData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

QColor APPColor::correctParam() const {
    if (appearanceIdentifier.isEmpty()) return color;
    return APPAppearanceManager::sharedManager().colorWithIdentifier(appearanceIdentifier).value_or(color);
}

QIcon APPImage::correctImage() const {
    if (appearanceIdentifier.isEmpty()) return image;
    const QIcon themed = APPAppearanceManager::sharedManager().app_imageWithIdentifier(appearanceIdentifier);
    return themed.isNull() ? image : themed;
}

QVariant APPCustomAppearanceModel::correctParam() const {
    return APPAppearanceManager::sharedManager().appearanceInfoWithIdentifier(appearanceIdentifier);
}

APPAppearanceManager &APPAppearanceManager::sharedManager() {
    static APPAppearanceManager *engine = [] {
        auto *made = new APPAppearanceManager; // lives to the end of the process
        // A colour lookup from a worker may come first: the engine belongs to the main thread.
        if (QCoreApplication *application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return *engine;
}

APPAppearanceManager::APPAppearanceManager() = default;

APPAppearanceManager::~APPAppearanceManager() {
    for (auto &entry : m_records)
        QObject::disconnect(entry.second.destroyedConnection);
}

// ---- the theme ----------------------------------------------------------------------------

bool APPAppearanceManager::changeThemeWithSourcePath(const QString &sourcePath,
                                                     const QVariantMap &themeInfo) {
    {
        QMutexLocker locker(&m_lock);
        m_cachedThemeSourcePath = sourcePath;
        m_appearanceInfo = themeInfo;
    }
    clearCachedObjects();
    performThemeChanged();
    return true;
}

void APPAppearanceManager::performThemeChanged() {
    clearCachedObjects();
    emit themChanged();
    // A replay may delete other objects or record new ones: walk a snapshot and skip the gone.
    const QList<QPointer<QObject>> registered = m_registered;
    for (const QPointer<QObject> &object : registered)
        if (object) changeThemeAction(object.data());
}

QVariantMap APPAppearanceManager::appearanceInfo() const {
    QMutexLocker locker(&m_lock);
    return m_appearanceInfo;
}

QVariant APPAppearanceManager::appearanceInfoWithIdentifier(const QString &identifier) const {
    return ::appearanceInfoWithIdentifier(appearanceInfo(), identifier);
}

QString APPAppearanceManager::currentThemePath() const {
    if (m_themePathProvider) return m_themePathProvider();
    QMutexLocker locker(&m_lock);
    return m_cachedThemeSourcePath;
}

void APPAppearanceManager::setCurrentThemePathProvider(std::function<QString()> provider) {
    m_themePathProvider = std::move(provider);
}

// ---- values -------------------------------------------------------------------------------

std::optional<QColor> APPAppearanceManager::colorWithIdentifier(const QString &identifier) {
    if (identifier.isEmpty()) return std::nullopt;
    QVariantMap theme;
    quint64 generation = 0;
    {
        QMutexLocker locker(&m_lock);
        const auto hit = m_cache.constFind(identifier);
        if (hit != m_cache.constEnd()) return hit.value();
        theme = m_appearanceInfo;
        generation = m_generation;
    }
    const QVariant raw = ::appearanceInfoWithIdentifier(theme, identifier);
    if (raw.typeId() != QMetaType::QString) return std::nullopt;
    const auto color = colorWithStringValue(raw.toString());
    if (!color) return std::nullopt;
    if (m_beforeCacheStore) m_beforeCacheStore();
    QMutexLocker locker(&m_lock);
    if (generation != m_generation) return color; // the theme changed meanwhile: do not cache
    // Another thread may have cached first (a "random" text): everyone gets the first one.
    const auto raced = m_cache.constFind(identifier);
    if (raced != m_cache.constEnd()) return raced.value();
    m_cache.insert(identifier, *color);
    return color;
}

QIcon APPAppearanceManager::app_imageWithFileName(const QString &fileName) const {
    const QString folder = currentThemePath();
    if (folder.isEmpty() || fileName.isEmpty()) return {};
    // The name is a file inside the theme folder: nothing may lead out of it.
    const QString path = QDir::cleanPath(QDir(folder).filePath(fileName));
    if (!path.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'))) return {};
    if (!QFileInfo(path).isFile()) return {};
    return QIcon(path);
}

QIcon APPAppearanceManager::app_imageWithIdentifier(const QString &identifier) const {
    if (identifier.isEmpty()) return {};
    const QVariant raw = appearanceInfoWithIdentifier(identifier);
    const auto named = [this](const QString &name) {
        return m_namedImageProvider && !name.isEmpty() ? m_namedImageProvider(name) : QIcon();
    };
    if (raw.typeId() == QMetaType::QString) {
        const QString text = raw.toString();
        if (text.startsWith(QLatin1String("file://"))) return app_imageWithFileName(text.mid(7));
        return named(text);
    }
    if (raw.typeId() == QMetaType::QVariantMap) {
        const QVariantMap entry = raw.toMap();
        if (entry.contains(QStringLiteral("name")))
            return named(entry.value(QStringLiteral("name")).toString());
        // A "color" entry names a 1×1 image that was never made; "file" is not used.
        return {};
    }
    return {};
}

void APPAppearanceManager::setNamedImageProvider(std::function<QIcon(const QString &)> provider) {
    m_namedImageProvider = std::move(provider);
}

APPColor APPAppearanceManager::objectWithAppearanceIdentifier(const QString &identifier,
                                                              const QColor &fallback) {
    return APPColor(identifier, colorWithIdentifier(identifier).value_or(fallback));
}

APPImage APPAppearanceManager::objectWithAppearanceIdentifier(const QString &identifier,
                                                              const QIcon &fallback) {
    const QIcon themed = app_imageWithIdentifier(identifier);
    return APPImage(identifier, themed.isNull() ? fallback : themed);
}

std::optional<QColor> APPAppearanceManager::cachedObjectForKey(const QString &identifier) const {
    QMutexLocker locker(&m_lock);
    const auto hit = m_cache.constFind(identifier);
    if (hit == m_cache.constEnd()) return std::nullopt;
    return hit.value();
}

void APPAppearanceManager::setCachedObject(const QColor &color, const QString &identifier) {
    QMutexLocker locker(&m_lock);
    m_cache.insert(identifier, color);
}

void APPAppearanceManager::clearCachedObjects() {
    QMutexLocker locker(&m_lock);
    m_cache.clear();
    ++m_generation;
}

void APPAppearanceManager::setBeforeCacheStoreHook(std::function<void()> hook) {
    m_beforeCacheStore = std::move(hook);
}

quint64 APPAppearanceManager::cacheGeneration() const {
    QMutexLocker locker(&m_lock);
    return m_generation;
}

// ---- records ------------------------------------------------------------------------------

APPAppearanceManager::ObjectRecords &APPAppearanceManager::recordsFor(QObject *object) {
    auto found = m_records.find(object);
    if (found != m_records.end()) return found->second;
    ObjectRecords &records = m_records[object];
    records.object = object;
    records.destroyedConnection = connect(
        object, &QObject::destroyed, this, [this, object] { dropObject(object); }, Qt::DirectConnection);
    return records;
}

const APPAppearanceManager::ObjectRecords *APPAppearanceManager::findRecords(QObject *object) const {
    const auto found = m_records.find(object);
    return found == m_records.end() ? nullptr : &found->second;
}

void APPAppearanceManager::dropObject(QObject *object) {
    m_records.erase(object);
    m_registered.removeIf([object](const QPointer<QObject> &p) { return p.isNull() || p.data() == object; });
}

void APPAppearanceManager::cacheParams(QObject *object, const QVariantList &params, const QString &selector,
                                       APPAppearanceUnit::Apply apply) {
    // Tagged colours become APPColor records; everything else is kept as it came.
    QVariantList recorded;
    recorded.reserve(params.size());
    for (const QVariant &param : params) {
        if (param.metaType() == QMetaType::fromType<QColor>())
            recorded.append(QVariant::fromValue(APPColor(param.value<QColor>())));
        else
            recorded.append(param);
    }
    cacheAppearanceUnit(object, APPAppearanceUnit::unitWithParams(recorded, selector, std::move(apply)));
}

void APPAppearanceManager::cacheAppearanceSelector(QObject *object, const QString &selector,
                                                   APPAppearanceUnit::Apply apply) {
    cacheParams(object, {}, selector, std::move(apply));
}

void APPAppearanceManager::cacheAppearanceUnit(QObject *object, APPAppearanceUnit unit) {
    if (!object) return;
    if (!unit.category.isValid()) unit.category = APPAppearanceUnit::defaultCategory();
    ObjectRecords &records = recordsFor(object);
    bool replaced = false;
    for (APPAppearanceUnit &existing : records.units) {
        if (existing.selector == unit.selector && existing.category == unit.category) {
            existing = unit;
            replaced = true;
            break;
        }
    }
    if (!replaced) records.units.append(unit);
    performChangeThemeActionWithUnit(object, unit);
    // The apply may have deleted the object.
    auto again = m_records.find(object);
    if (again == m_records.end()) return;
    if (!again->second.chameleonDisabled && !again->second.registered) {
        again->second.registered = true;
        m_registered.append(QPointer<QObject>(object));
    }
}

void APPAppearanceManager::removeCacheAppearanceUnit(QObject *object, const APPAppearanceUnit &unit) {
    removeCachedAppearanceWithSelector(object, unit.selector, unit.category);
}

void APPAppearanceManager::removeCachedAppearanceWithSelector(QObject *object, const QString &selector,
                                                              const QVariant &category) {
    auto found = m_records.find(object);
    if (found == m_records.end()) return;
    const QVariant key = category.isValid() ? category : QVariant(APPAppearanceUnit::defaultCategory());
    found->second.units.removeIf(
        [&](const APPAppearanceUnit &unit) { return unit.selector == selector && unit.category == key; });
}

bool APPAppearanceManager::hasCachedAppearance(QObject *object, const QString &selector,
                                               const QVariant &category) const {
    const ObjectRecords *records = findRecords(object);
    if (!records) return false;
    const QVariant key = category.isValid() ? category : QVariant(APPAppearanceUnit::defaultCategory());
    for (const APPAppearanceUnit &unit : records->units)
        if (unit.selector == selector && unit.category == key) return true;
    return false;
}

int APPAppearanceManager::cachedAppearanceCount(QObject *object) const {
    const ObjectRecords *records = findRecords(object);
    return records ? int(records->units.size()) : 0;
}

void APPAppearanceManager::changeThemeAction(QObject *object) {
    const ObjectRecords *records = findRecords(object);
    if (!records) return;
    const QList<APPAppearanceUnit> units = records->units; // a replay may change the records
    const QPointer<QObject> guard(object);
    for (const APPAppearanceUnit &unit : units) {
        if (!guard) return;
        performChangeThemeActionWithUnit(object, unit);
    }
}

void APPAppearanceManager::performChangeThemeActionWithUnit(QObject *object, const APPAppearanceUnit &unit) {
    if (!object) return;
    if (unit.manualInvoke) {
        unit.manualInvoke(object, unit.params);
        return;
    }
    if (!unit.apply) return;
    QVariantList params;
    params.reserve(unit.params.size());
    for (int i = 0; i < unit.params.size(); ++i)
        params.append(correctParamWithUnit(object, unit, i));
    unit.apply(object, params);
}

QVariant APPAppearanceManager::correctParamWithUnit(QObject *object, const APPAppearanceUnit &unit,
                                                    int index) const {
    if (index < 0 || index >= unit.params.size()) return {};
    return correctAppearanceObject(unit.params.at(index), chameleonDisabled(object), *this);
}

QVariant APPAppearanceManager::correctAppearanceObject(const QVariant &param, bool disabled,
                                                       const APPAppearanceManager &engine) {
    auto &mutableEngine = const_cast<APPAppearanceManager &>(engine); // the cache fills on lookup
    if (param.metaType() == QMetaType::fromType<APPColor>()) {
        const APPColor color = param.value<APPColor>();
        if (disabled || !color.isThemed()) return color.color;
        return mutableEngine.colorWithIdentifier(color.appearanceIdentifier).value_or(color.color);
    }
    if (param.metaType() == QMetaType::fromType<APPImage>()) {
        const APPImage image = param.value<APPImage>();
        if (disabled || !image.isThemed()) return image.image;
        const QIcon themed = engine.app_imageWithIdentifier(image.appearanceIdentifier);
        return themed.isNull() ? image.image : themed;
    }
    if (param.metaType() == QMetaType::fromType<APPCustomAppearanceModel>())
        return engine.appearanceInfoWithIdentifier(
            param.value<APPCustomAppearanceModel>().appearanceIdentifier);
    return param;
}

void APPAppearanceManager::setChameleonDisabled(QObject *object, bool disabled) {
    if (!object) return;
    recordsFor(object).chameleonDisabled = disabled;
}

bool APPAppearanceManager::chameleonDisabled(QObject *object) const {
    const ObjectRecords *records = findRecords(object);
    return records && records->chameleonDisabled;
}

bool APPAppearanceManager::hadRegisterNotification(QObject *object) const {
    const ObjectRecords *records = findRecords(object);
    return records && records->registered;
}
