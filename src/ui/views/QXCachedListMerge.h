// Merging a freshly fetched list into the cached one by identity key, so that views keep the
// model objects they already hold.
//
// A fresh model whose key is cached is replaced by the cached object (the update callback
// copies what it needs from the fresh one into it); a new one is taken as it comes. The change
// flag tells whether the list needs a reload: it is set when a kept model moved, a new model
// came, or the list's length changed (also when it only shrank at its end). The flag is only
// ever set, never cleared: the caller clears it before the call. Plain values, no locking: the
// merge runs on the caller's thread.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QXUpdateCacheProtocol {
public:
    virtual ~QXUpdateCacheProtocol() = default;
    // The model's identity key; a null text means the model has none (never matched).
    virtual QString uniqueCacheId() const = 0;
};

class QXUpdateContainer {
public:
    QXUpdateContainer(qint64 index, std::shared_ptr<QXUpdateCacheProtocol> originModel)
        : m_index(index)
        , m_originModel(std::move(originModel)) {}
    static QXUpdateContainer sortDateWithIndex(qint64 index,
                                               std::shared_ptr<QXUpdateCacheProtocol> originModel) {
        return QXUpdateContainer(index, std::move(originModel));
    }

    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    const std::shared_ptr<QXUpdateCacheProtocol> &originModel() const { return m_originModel; }
    void setOriginModel(std::shared_ptr<QXUpdateCacheProtocol> model) { m_originModel = std::move(model); }

    // Absent lists are std::nullopt. An absent or empty cache gives the fresh list itself and
    // sets the flag; an absent fresh list gives the cache itself and leaves the flag alone.
    template <class T>
    static std::optional<QList<std::shared_ptr<T>>>
    updateCaches(const std::optional<QList<std::shared_ptr<T>>> &caches,
                 const std::optional<QList<std::shared_ptr<T>>> &datas,
                 const std::function<void(const std::shared_ptr<T> &cached, const std::shared_ptr<T> &fresh)>
                     &updateBlock,
                 bool *listChange);

private:
    qint64 m_index = 0;
    std::shared_ptr<QXUpdateCacheProtocol> m_originModel;
};

template <class T>
std::optional<QList<std::shared_ptr<T>>> QXUpdateContainer::updateCaches(
    const std::optional<QList<std::shared_ptr<T>>> &caches,
    const std::optional<QList<std::shared_ptr<T>>> &datas,
    const std::function<void(const std::shared_ptr<T> &, const std::shared_ptr<T> &)> &updateBlock,
    bool *listChange) {
    const auto changed = [listChange] {
        if (listChange) *listChange = true;
    };
    if (!caches || caches->isEmpty()) {
        changed();
        return datas;
    }
    if (!datas) return caches;
    struct Cached {
        qint64 index;
        std::shared_ptr<T> model;
    };
    QHash<QString, Cached> byKey;
    for (qint64 i = 0; i < caches->size(); ++i) {
        const std::shared_ptr<T> &model = caches->at(i);
        const QString key = model ? model->uniqueCacheId() : QString();
        if (key.isNull()) continue;
        byKey.insert(key, Cached{i, model}); // a later model with the same key wins
    }
    QList<std::shared_ptr<T>> merged;
    merged.reserve(datas->size());
    for (qint64 i = 0; i < datas->size(); ++i) {
        const std::shared_ptr<T> &fresh = datas->at(i);
        const QString key = fresh ? fresh->uniqueCacheId() : QString();
        const auto hit = key.isNull() ? byKey.constEnd() : byKey.constFind(key);
        if (hit != byKey.constEnd()) {
            if (updateBlock) updateBlock(hit->model, fresh);
            merged.append(hit->model);
            if (hit->index != i) changed();
        } else {
            changed();
            merged.append(fresh);
        }
    }
    // A list that only lost its tail has every kept model in place, yet it changed.
    if (caches->size() != datas->size()) changed();
    return merged;
}
