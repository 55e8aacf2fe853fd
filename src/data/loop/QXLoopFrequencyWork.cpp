#include "data/loop/QXLoopFrequencyWork.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

struct Entry {
    const char *name;
    QXLoopFrequencyWork::Bounds bounds;
};

// Name, minimum, maximum, fallback (seconds), in the table's order.
const Entry kEntries[] = {
    {"marketFavorites", {3, 10, 6}},       {"position", {2, 10, 3}},
    {"panelStatus", {2, 10, 3}},           {"chartPriceePoints", {10, 30, 15}},
    {"fiveDay", {2, 10, 3}},               {"marketCorporates", {100, 1000, 600}},
    {"watchlist", {2, 10, 3}},             {"assets", {2, 10, 5}},
    {"orderList", {3, 15, 5}},             {"relateStocks", {3, 10, 5}},
    {"pricePointsSlow", {5, 30, 15}},      {"quotesLevel", {10, 60, 30}},
    {"trend", {2, 10, 3}},                 {"askBidAdition", {2, 10, 2}},
    {"askBid", {2, 10, 2}},                {"pricePoints", {2, 10, 3}},
    {"marketQuote", {3, 15, 5}},           {"stockDetail", {2, 10, 3}},
    {"fundamentalDetail", {2, 15, 5}},     {"tick", {2, 5, 2}},
    {"panelStatusNew", {50, 70, 60}},      {"deepAskbid", {5, 30, 15}},
    {"orderBook", {5, 30, 15}},            {"watchlistThumbnail", {3, 600, 6}},
    {"marketUpdown", {2, 100, 3}},         {"calcuateOptionChain", {4, 300, 6}},
    {"ipoAskBid", {2, 10, 3}},             {"boardPackage", {3, 10, 6}},
    {"boardPackageList", {2, 10, 3}},      {"tradeSummary", {3, 10, 5}},
    {"quotesExpire", {60, 86400, 3600}},   {"optionComposite", {50, 70, 60}},
    {"location", {30, 60, 30}},            {"institutionUpdate", {120, 240, 180}},
    {"usOptDeepAskBid", {6, 10, 6}},       {"priceTickSizeTable", {1800, 3600, 1800}},
    {"repayContion", {10, 30, 15}},
};

const QHash<QString, QXLoopFrequencyWork::Bounds> &boundsTable() {
    static const QHash<QString, QXLoopFrequencyWork::Bounds> table = [] {
        QHash<QString, QXLoopFrequencyWork::Bounds> out;
        for (const Entry &entry : kEntries)
            out.insert(QString::fromLatin1(entry.name), entry.bounds);
        return out;
    }();
    return table;
}

// A number, or a number text read in the C locale; NaN for anything else.
double secondsOf(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double seconds = value.toString().trimmed().toDouble(&ok);
        return ok ? seconds : std::numeric_limits<double>::quiet_NaN();
    }
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

bool within(double value, const QXLoopFrequencyWork::Bounds &bounds) {
    return value >= bounds.minimum && value <= bounds.maximum; // NaN fails both
}

} // namespace

std::shared_ptr<QXLoopFrequencyModel> QXLoopFrequencyModel::modelWithDictionary(const QVariantMap &dictionary) {
    auto model = std::make_shared<QXLoopFrequencyModel>();
    for (const Entry &entry : kEntries) {
        const QString name = QString::fromLatin1(entry.name);
        const auto it = dictionary.constFind(name);
        if (it != dictionary.constEnd()) model->setValue(name, secondsOf(*it));
    }
    return model;
}

const QStringList &QXLoopFrequencyWork::names() {
    static const QStringList list = [] {
        QStringList out;
        for (const Entry &entry : kEntries)
            out.append(QString::fromLatin1(entry.name));
        return out;
    }();
    return list;
}

std::optional<QXLoopFrequencyWork::Bounds> QXLoopFrequencyWork::boundsOf(const QString &name) {
    const auto &table = boundsTable();
    const auto it = table.constFind(name);
    if (it == table.constEnd()) return std::nullopt;
    return *it;
}

QVariantMap QXLoopFrequencyWork::loopFrequencies() {
    static const QVariantMap asset = [] {
        QFile file(QStringLiteral(":/config/config_loop_frequencies.json"));
        if (!file.open(QIODevice::ReadOnly)) return QVariantMap();
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        return document.isObject() ? document.object().toVariantMap() : QVariantMap();
    }();
    return asset;
}

std::optional<QVariantMap> QXLoopFrequencyWork::pickUpFrequencies(const QVariantMap &dictionary) {
    const QVariant loopwork = dictionary.value(QStringLiteral("loopwork"));
    const QVariantMap work = loopwork.typeId() == QMetaType::QVariantMap ? loopwork.toMap() : QVariantMap();
    const QVariant frequency = work.value(QStringLiteral("frequency"));
    if (frequency.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return frequency.toMap();
}

void QXLoopFrequencyWork::startWork() {
    startWorkWithAsset(loopFrequencies());
}

void QXLoopFrequencyWork::startWorkWithAsset(const QVariantMap &asset) {
    const auto frequencies = pickUpFrequencies(asset);
    setDefaultFrequencies(frequencies ? QXLoopFrequencyModel::modelWithDictionary(*frequencies) : nullptr);
}

std::shared_ptr<const QXLoopFrequencyModel> QXLoopFrequencyWork::defaultFrequencies() const {
    std::lock_guard lock(m_mutex);
    return m_defaultFrequencies;
}

void QXLoopFrequencyWork::setDefaultFrequencies(std::shared_ptr<const QXLoopFrequencyModel> frequencies) {
    std::lock_guard lock(m_mutex);
    m_defaultFrequencies = std::move(frequencies);
}

std::shared_ptr<const QXLoopFrequencyModel> QXLoopFrequencyWork::requestedFrequencies() const {
    std::lock_guard lock(m_mutex);
    return m_requestedFrequencies;
}

void QXLoopFrequencyWork::setRequestedFrequencies(std::shared_ptr<const QXLoopFrequencyModel> frequencies) {
    std::lock_guard lock(m_mutex);
    m_requestedFrequencies = std::move(frequencies);
}

double QXLoopFrequencyWork::frequency(const QString &name) const {
    const auto bounds = boundsOf(name);
    if (!bounds) return 0;
    const auto requested = requestedFrequencies();
    if (requested && within(requested->value(name), *bounds)) return requested->value(name);
    const auto defaults = defaultFrequencies();
    const double shipped = defaults ? defaults->value(name) : 0;
    return within(shipped, *bounds) ? shipped : bounds->fallback;
}
