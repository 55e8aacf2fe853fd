// The theme engine: the current theme dictionary, colours and images by identifier, and the
// themed calls recorded per object that are replayed after every theme switch.
//
// Values carry their identifier: a palette colour is an APPColor {identifier, colour}, a themed
// image an APPImage {identifier, icon}. Handing such a value to a themed setter records the
// call with the engine — object → method key → category → unit — and applies it at once; a
// switch (changeThemeWithSourcePath) clears the colour cache and replays every registered
// object's units, in the order they were first recorded, with their parameters re-resolved
// against the new theme. A plain value (an APPColor without identifier) removes the record
// and is applied as given.
//
// Records are dropped when their object is destroyed. An object registers for replays at its
// first recording unless it is `chameleonDisabled` by then (its records are then applied once
// only); disabling it later keeps it registered, and replays re-apply the recorded colours and
// images unchanged (custom parameters still re-resolve).
//
// Threads: recording, replay and switches happen on the main thread. colorWithIdentifier may
// be called from any thread: the cache sits under one lock and is stamped with a generation
// number, so a lookup that began before a switch never stores an old theme's colour.
#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <unordered_map>

// A colour that may carry an appearance identifier ("colors/C0/C001"). Without an identifier
// it is a plain colour; an invalid QColor stands for "none".
struct APPColor {
    QString appearanceIdentifier;
    QColor color;

    APPColor() = default;
    APPColor(const QColor &plain)
        : color(plain) {} // NOLINT: a plain colour converts implicitly
    APPColor(QString identifier, const QColor &defaultColor)
        : appearanceIdentifier(std::move(identifier))
        , color(defaultColor) {}

    static APPColor appearanceWithIdentifier(const QString &identifier, const QColor &color) {
        return APPColor(identifier, color);
    }
    bool isThemed() const { return !appearanceIdentifier.isEmpty(); }
    // The colour in the current theme: the theme's colour of the identifier, else `color`.
    QColor correctParam() const;
    operator QColor() const { return color; } // NOLINT
    friend bool operator==(const APPColor &, const APPColor &) = default;
};

// An image that may carry an appearance identifier ("images/general/close_n").
struct APPImage {
    QString appearanceIdentifier;
    QIcon image;

    APPImage() = default;
    APPImage(const QIcon &plain)
        : image(plain) {} // NOLINT
    APPImage(QString identifier, const QIcon &defaultImage)
        : appearanceIdentifier(std::move(identifier))
        , image(defaultImage) {}
    bool isThemed() const { return !appearanceIdentifier.isEmpty(); }
    bool isNull() const { return image.isNull(); }
    // The image in the current theme, else `image`.
    QIcon correctImage() const;
};

// A parameter that is the raw theme value of its identifier (any kind), resolved at each
// replay whatever `chameleonDisabled` says.
struct APPCustomAppearanceModel {
    QString appearanceIdentifier;
    static APPCustomAppearanceModel apperanceWithIdentifier(const QString &identifier) {
        return {identifier};
    }
    QVariant correctParam() const;
};

Q_DECLARE_METATYPE(APPColor)
Q_DECLARE_METATYPE(APPImage)
Q_DECLARE_METATYPE(APPCustomAppearanceModel)

// One recorded call. `apply` receives the object and the re-resolved parameters (an APPColor
// resolves to a QColor, an APPImage to a QIcon, a custom model to its raw theme value, anything
// else stays as recorded). `manual`, when set, runs instead with the parameters as recorded.
struct APPAppearanceUnit {
    using Apply = std::function<void(QObject *object, const QVariantList &params)>;

    QString selector; // the method key, e.g. "__setBackgroundColor:"
    QVariant category = defaultCategory();
    QVariantList params;
    Apply apply;
    Apply manualInvoke;

    static QString defaultCategory() { return QStringLiteral("com.iquarn.appearance.defaultCategory"); }
    static APPAppearanceUnit unitWithParams(const QVariantList &params, const QString &selector,
                                            Apply apply) {
        APPAppearanceUnit unit;
        unit.params = params;
        unit.selector = selector;
        unit.apply = std::move(apply);
        return unit;
    }
};

class APPAppearanceManager : public QObject {
    Q_OBJECT
public:
    // The process's engine (made on first use, on the main thread).
    static APPAppearanceManager &sharedManager();
    // A private engine (tests).
    APPAppearanceManager();
    ~APPAppearanceManager() override;

    // ---- the theme ------------------------------------------------------------------------

    // Stores the folder and the dictionary, clears the cache and replays every record
    // (synchronously). A null map means "no theme data". Always true.
    bool changeThemeWithSourcePath(const QString &sourcePath, const QVariantMap &themeInfo);
    // Clears the cache, emits themChanged() and replays every registered object.
    void performThemeChanged();
    QVariantMap appearanceInfo() const;
    QVariant appearanceInfoWithIdentifier(const QString &identifier) const;
    // The delegate's folder when one is set, else the stored one.
    QString currentThemePath() const;
    void setCurrentThemePathProvider(std::function<QString()> provider);

    // ---- values by identifier -------------------------------------------------------------

    // The theme's colour of the identifier (parsed and cached until the next switch), or none.
    std::optional<QColor> colorWithIdentifier(const QString &identifier);
    // The theme's image of the identifier, or a null icon: "file://name" is read from the
    // theme folder, another text or a dictionary's "name" is a named image (the provider
    // below), a dictionary with only "color" gives no image. Not cached.
    QIcon app_imageWithIdentifier(const QString &identifier) const;
    QIcon app_imageWithFileName(const QString &fileName) const;
    // Named images (the image registry installs it). Without one, names give no image.
    void setNamedImageProvider(std::function<QIcon(const QString &name)> provider);

    // A colour tagged with an identifier: the theme's colour when it has one, else `fallback`.
    APPColor objectWithAppearanceIdentifier(const QString &identifier, const QColor &fallback);
    APPImage objectWithAppearanceIdentifier(const QString &identifier, const QIcon &fallback);

    std::optional<QColor> cachedObjectForKey(const QString &identifier) const;
    void setCachedObject(const QColor &color, const QString &identifier);
    void clearCachedObjects();
    quint64 cacheGeneration() const;
    // Runs between parsing a theme colour and caching it (tests use it to switch themes in
    // the middle of a lookup).
    void setBeforeCacheStoreHook(std::function<void()> hook);

    // ---- records ---------------------------------------------------------------------------

    // Records `apply` with the parameters under `selector` in the default category, performs
    // it at once and registers the object (unless disabled). Parameters may hold APPColor,
    // APPImage, APPCustomAppearanceModel or anything else.
    void cacheParams(QObject *object, const QVariantList &params, const QString &selector,
                     APPAppearanceUnit::Apply apply);
    // A method of the object's own run now and after every switch.
    void cacheAppearanceSelector(QObject *object, const QString &selector, APPAppearanceUnit::Apply apply);
    // Stores (replacing the unit of the same selector and category), performs, registers.
    void cacheAppearanceUnit(QObject *object, APPAppearanceUnit unit);
    void removeCacheAppearanceUnit(QObject *object, const APPAppearanceUnit &unit);
    // An invalid category means the default one.
    void removeCachedAppearanceWithSelector(QObject *object, const QString &selector,
                                            const QVariant &category = QVariant());
    bool hasCachedAppearance(QObject *object, const QString &selector,
                             const QVariant &category = QVariant()) const;
    int cachedAppearanceCount(QObject *object) const;

    // Replays every unit of the object / one unit.
    void changeThemeAction(QObject *object);
    void performChangeThemeActionWithUnit(QObject *object, const APPAppearanceUnit &unit);
    // The parameter at `index` re-resolved for the object, or an invalid QVariant past the end.
    QVariant correctParamWithUnit(QObject *object, const APPAppearanceUnit &unit, int index) const;
    static QVariant correctAppearanceObject(const QVariant &param, bool chameleonDisabled,
                                            const APPAppearanceManager &engine);

    void setChameleonDisabled(QObject *object, bool disabled);
    bool chameleonDisabled(QObject *object) const;
    bool hadRegisterNotification(QObject *object) const;

signals:
    // The engine's private theme-changed notification, emitted before the replays.
    void themChanged();

private:
    struct ObjectRecords {
        QPointer<QObject> object;
        QList<APPAppearanceUnit> units; // in order of first recording
        bool chameleonDisabled = false;
        bool registered = false;
        QMetaObject::Connection destroyedConnection;
    };
    ObjectRecords &recordsFor(QObject *object);
    const ObjectRecords *findRecords(QObject *object) const;
    void dropObject(QObject *object);

    std::unordered_map<QObject *, ObjectRecords> m_records;
    QList<QPointer<QObject>> m_registered; // in order of registration

    mutable QMutex m_lock; // guards the theme, the folder and the cache
    QVariantMap m_appearanceInfo;
    QString m_cachedThemeSourcePath;
    QHash<QString, QColor> m_cache;
    quint64 m_generation = 0;

    std::function<QString()> m_themePathProvider;
    std::function<QIcon(const QString &)> m_namedImageProvider;
    std::function<void()> m_beforeCacheStore;
};
