// Value types of the script bridge that have no Qt counterpart: a method name (":"), a class
// name ("#") and a callable block ("@?"). Facade methods take and return them like any type.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

// A method name in native form ("setValue:forKey:").
struct TTSelector {
    QString name;
    bool operator==(const TTSelector &) const = default;
};

// The name of a registered class.
struct TTClassName {
    QString name;
    bool operator==(const TTClassName &) const = default;
};

// A native object as the script holds it: an opaque value the script can pass back but not
// look into or forge, so that only the facades' allow-listed methods reach the object.
struct TTObjectRef {
    QPointer<QObject> object;
    bool operator==(const TTObjectRef &other) const { return object == other.object; }
};

// A callable handed between native code and scripts. `encoding` is its type encoding in block
// form ("v16@?0@8"); an empty one means the block carries no signature of its own.
struct TTBlock {
    using Function = std::function<QVariant(const QVariantList &arguments)>;

    TTBlock() = default;
    TTBlock(Function function, QString encoding = {})
        : m_function(std::make_shared<Function>(std::move(function)))
        , m_encoding(std::move(encoding)) {}

    explicit operator bool() const { return m_function && *m_function; }
    const QString &encoding() const { return m_encoding; }
    // Calls the block; an empty block gives nothing.
    QVariant operator()(const QVariantList &arguments = {}) const {
        return *this ? (*m_function)(arguments) : QVariant();
    }
    bool operator==(const TTBlock &other) const { return m_function == other.m_function; }

private:
    std::shared_ptr<Function> m_function;
    QString m_encoding;
};

Q_DECLARE_METATYPE(TTSelector)
Q_DECLARE_METATYPE(TTClassName)
Q_DECLARE_METATYPE(TTBlock)
Q_DECLARE_METATYPE(TTObjectRef)
