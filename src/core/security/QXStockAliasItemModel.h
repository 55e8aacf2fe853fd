// The user's note on a security: an alias (a short name of the user's own) and a free text,
// kept on the quote service per user. The watchlist's note store holds them in memory, keyed by
// the security's note symbol; the record sits here because the security reads it.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/utilities/QXHook.h"

#include <QString>

#include <memory>
#include <optional>

class QXStockAliasItemModel : public QXBaseModel {
public:
    QXStockAliasItemModel() = default;
    QXStockAliasItemModel(QString name, std::optional<QString> alias, std::optional<QString> note)
        : m_name(std::move(name))
        , m_alias(std::move(alias))
        , m_note(std::move(note)) {}

    // The service's identifier ("id"); kept, never sent.
    const std::optional<qint64> &storeID() const { return m_storeID; }
    void setStoreID(std::optional<qint64> id) { m_storeID = id; }
    // The note symbol the record belongs to ("name").
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // "alias_name"
    const std::optional<QString> &alias() const { return m_alias; }
    void setAlias(std::optional<QString> alias) { m_alias = std::move(alias); }
    // "store"
    const std::optional<QString> &note() const { return m_note; }
    void setNote(std::optional<QString> note) { m_note = std::move(note); }

    // An alias or a note that is not empty; a record with neither counts as no note.
    bool hasNote() const { return !m_alias.value_or(QString()).isEmpty() || !m_note.value_or(QString()).isEmpty(); }

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    std::optional<qint64> m_storeID;
    QString m_name;
    std::optional<QString> m_alias;
    std::optional<QString> m_note;
};

// The note store's record of a note symbol (the watchlist installs its store); until then no
// security has a note.
QXHook<std::shared_ptr<const QXStockAliasItemModel>(const QString &noteSymbol)> &QXStockNoteLookupHook();
