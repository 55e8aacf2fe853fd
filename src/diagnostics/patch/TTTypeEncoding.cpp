#include "diagnostics/patch/TTTypeEncoding.h"

#include "diagnostics/patch/TTTypes.h"

#include <QJSValue>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

namespace {

constexpr std::array<TTTypeEncoding::TypeRow, 29> kTTTypeRows{{
    {"?", "@?", 8},
    {"id", "@", 8},
    {"BOOL", "c", 1},
    {"int", "i", 4},
    {"void", "v", 1},
    {"char", "c", 1},
    {"short", "s", 2},
    {"unsigned short", "S", 2},
    {"unsigned int", "I", 4},
    {"long", "q", 8},
    {"unsigned long", "Q", 8},
    {"long long", "q", 8},
    {"unsigned long long", "Q", 8},
    {"float", "f", 4},
    {"double", "d", 8},
    {"bool", "B", 1},
    {"size_t", "Q", 8},
    {"CGFloat", "d", 8},
    {"CGSize", "{CGSize=dd}", 16},
    {"CGRect", "{CGRect={CGPoint=dd}{CGSize=dd}}", 32},
    {"CGPoint", "{CGPoint=dd}", 16},
    {"CGVector", "{CGVector=dd}", 16},
    {"NSRange", "{_NSRange=QQ}", 16},
    {"NSInteger", "q", 8},
    {"Class", "#", 8},
    {"SEL", ":", 8},
    {"void*", "^v", 8},
    {"NSString*", "@", 8},
    {"NSNumber*", "@", 8},
}};

const char *const kTTEdgeInsetsEncoding = "{TTEdgeInsets=dddd}";

const TTTypeEncoding::TypeRow *ttFindRow(const QString &name) {
    for (const auto &row : kTTTypeRows) {
        if (name == QLatin1String(row.name)) return &row;
    }
    return nullptr;
}

struct TTEncodedType {
    QString encoding;
    int size;
};

TTEncodedType ttEncodedType(QMetaType type) {
    if (!type.isValid() || type.id() == QMetaType::Void) return {QStringLiteral("v"), 1};
    switch (type.id()) {
    case QMetaType::Bool:
        return {QStringLiteral("B"), 1};
    case QMetaType::Char:
    case QMetaType::SChar:
        return {QStringLiteral("c"), 1};
    case QMetaType::Short:
        return {QStringLiteral("s"), 2};
    case QMetaType::UShort:
        return {QStringLiteral("S"), 2};
    case QMetaType::Int:
        return {QStringLiteral("i"), 4};
    case QMetaType::UInt:
        return {QStringLiteral("I"), 4};
    case QMetaType::Long:
    case QMetaType::LongLong:
        return {QStringLiteral("q"), 8};
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return {QStringLiteral("Q"), 8};
    case QMetaType::Float:
        return {QStringLiteral("f"), 4};
    case QMetaType::Double:
        return {QStringLiteral("d"), 8};
    case QMetaType::QRect:
    case QMetaType::QRectF:
        return {QStringLiteral("{CGRect={CGPoint=dd}{CGSize=dd}}"), 32};
    case QMetaType::QPoint:
    case QMetaType::QPointF:
        return {QStringLiteral("{CGPoint=dd}"), 16};
    case QMetaType::QSize:
    case QMetaType::QSizeF:
        return {QStringLiteral("{CGSize=dd}"), 16};
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
    case QMetaType::QVariant:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QVariantHash:
    case QMetaType::QObjectStar:
        return {QStringLiteral("@"), 8};
    default:
        break;
    }
    if (type == QMetaType::fromType<QMarginsF>() || type == QMetaType::fromType<QMargins>())
        return {QString::fromLatin1(kTTEdgeInsetsEncoding), 32};
    if (type == QMetaType::fromType<TTBlock>()) return {QStringLiteral("@?"), 8};
    if (type == QMetaType::fromType<TTSelector>()) return {QStringLiteral(":"), 8};
    if (type == QMetaType::fromType<TTClassName>()) return {QStringLiteral("#"), 8};
    if (type == QMetaType::fromType<QJSValue>()) return {QStringLiteral("@"), 8};
    if (type.flags().testFlag(QMetaType::PointerToQObject)) return {QStringLiteral("@"), 8};
    return {QStringLiteral("^v"), 8};
}

QString ttEncode(bool isBlock, const TTEncodedType &returnType, const QList<TTEncodedType> &parameters) {
    QString text = isBlock ? QStringLiteral("@?0") : QStringLiteral("@0:8");
    int offset = isBlock ? 8 : 16;
    for (const auto &parameter : parameters) {
        text += parameter.encoding + QString::number(offset);
        offset += parameter.size;
    }
    return returnType.encoding + QString::number(offset) + text;
}

} // namespace

namespace TTTypeEncoding {

std::span<const TypeRow> typeTable() {
    return kTTTypeRows;
}

QString convertSignature(const QString &signature, bool isBlock) {
    const QStringList names = signature.split(QLatin1Char(','));
    QList<TTEncodedType> parameters;
    for (qsizetype i = 1; i < names.size(); ++i) {
        const TypeRow *row = ttFindRow(names[i].trimmed());
        if (row) {
            parameters.append({QString::fromLatin1(row->encoding), row->size});
        } else {
            parameters.append({QStringLiteral("v"), 8});
        }
    }
    // A single name is the return type (there are no parameters), never dropped.
    const TypeRow *returnRow = ttFindRow(names.value(0).trimmed());
    const TTEncodedType returnType =
        returnRow ? TTEncodedType{QString::fromLatin1(returnRow->encoding), returnRow->size}
                  : TTEncodedType{QStringLiteral("v"), 8};
    return ttEncode(isBlock, returnType, parameters);
}

QStringList splitEncoding(const QString &encoding) {
    QStringList types;
    qsizetype i = 0;
    const qsizetype n = encoding.size();
    while (i < n) {
        const QChar c = encoding[i];
        if (c.isDigit()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // Qualifiers ("r" const, and the rarely seen in/out markers) belong to the type after them.
        while (i < n && QStringView(u"rnNoORV").contains(encoding[i]))
            ++i;
        if (i >= n) {
            types.append(encoding.mid(start));
            break;
        }
        const QChar t = encoding[i];
        if (t == QLatin1Char('{') || t == QLatin1Char('(') || t == QLatin1Char('[')) {
            const QChar open = t;
            const QChar close = t == QLatin1Char('{')   ? QLatin1Char('}')
                                : t == QLatin1Char('(') ? QLatin1Char(')')
                                                        : QLatin1Char(']');
            int depth = 0;
            for (; i < n; ++i) {
                if (encoding[i] == open)
                    ++depth;
                else if (encoding[i] == close && --depth == 0) {
                    ++i;
                    break;
                }
            }
        } else if (t == QLatin1Char('@')) {
            ++i;
            if (i < n && encoding[i] == QLatin1Char('?')) ++i;
        } else if (t == QLatin1Char('^')) {
            ++i;
            if (i < n) {
                // The pointee is one type of its own.
                const QStringList rest = splitEncoding(encoding.mid(i));
                i += rest.isEmpty() ? 0 : rest.first().size();
            }
        } else {
            ++i;
        }
        types.append(encoding.mid(start, i - start));
    }
    return types;
}

QString stripQualifier(const QString &type) {
    return type.startsWith(QLatin1Char('r')) ? type.mid(1) : type;
}

QString encodingForMetaType(QMetaType type) {
    return ttEncodedType(type).encoding;
}

QMetaType metaTypeForEncoding(const QString &qualified) {
    const QString type = stripQualifier(qualified);
    if (type == QLatin1String("@?") || type == QLatin1String("^?")) return QMetaType::fromType<TTBlock>();
    if (type.startsWith(QLatin1Char('@'))) return QMetaType::fromType<QVariant>();
    if (type.startsWith(QLatin1String("{CGRect"))) return QMetaType::fromType<QRectF>();
    if (type.startsWith(QLatin1String("{CGPoint"))) return QMetaType::fromType<QPointF>();
    if (type.startsWith(QLatin1String("{CGSize"))) return QMetaType::fromType<QSizeF>();
    if (type.startsWith(QLatin1String("{TTEdgeInsets"))) return QMetaType::fromType<QMarginsF>();
    if (type.size() != 1) return {};
    switch (type[0].toLatin1()) {
    case 'B':
    case 'c':
        return QMetaType::fromType<bool>();
    case 'i':
        return QMetaType::fromType<int>();
    case 'I':
        return QMetaType::fromType<uint>();
    case 's':
        return QMetaType::fromType<short>();
    case 'S':
        return QMetaType::fromType<ushort>();
    case 'l':
    case 'q':
        return QMetaType::fromType<qint64>();
    case 'L':
    case 'Q':
        return QMetaType::fromType<quint64>();
    case 'f':
        return QMetaType::fromType<float>();
    case 'd':
        return QMetaType::fromType<double>();
    case ':':
        return QMetaType::fromType<TTSelector>();
    case '#':
        return QMetaType::fromType<TTClassName>();
    default:
        return {};
    }
}

QString methodEncoding(QMetaType returnType, const QList<QMetaType> &parameterTypes) {
    QList<TTEncodedType> parameters;
    for (const QMetaType &type : parameterTypes)
        parameters.append(ttEncodedType(type));
    return ttEncode(false, ttEncodedType(returnType), parameters);
}

QString blockEncoding(QMetaType returnType, const QList<QMetaType> &parameterTypes) {
    QList<TTEncodedType> parameters;
    for (const QMetaType &type : parameterTypes)
        parameters.append(ttEncodedType(type));
    return ttEncode(true, ttEncodedType(returnType), parameters);
}

QString methodEncoding(const QMetaMethod &method) {
    QList<QMetaType> parameters;
    for (int i = 0; i < method.parameterCount(); ++i)
        parameters.append(method.parameterMetaType(i));
    return methodEncoding(method.returnMetaType(), parameters);
}

} // namespace TTTypeEncoding

namespace TTHookUtils {

QString selectorNameFromScriptName(const QString &scriptName) {
    if (!scriptName.contains(QLatin1Char('_'))) return scriptName;
    QString name = scriptName;
    name.replace(QLatin1String("__"), QLatin1String("$$"));
    name.replace(QLatin1Char('_'), QLatin1Char(':'));
    name.replace(QLatin1String("$$"), QLatin1String("_"));
    return name;
}

QString scriptNameFromSelectorName(const QString &selectorName) {
    QString name = selectorName;
    name.replace(QLatin1String("_"), QLatin1String("__"));
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    return name;
}

QString firstKeyword(const QString &selectorName) {
    const qsizetype colon = selectorName.indexOf(QLatin1Char(':'));
    return colon < 0 ? selectorName : selectorName.left(colon);
}

int selectorArity(const QString &selectorName) {
    return int(selectorName.count(QLatin1Char(':')));
}

} // namespace TTHookUtils
