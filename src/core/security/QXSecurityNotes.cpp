#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXStockAliasItemModel.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/JSONObjectMapField.h"
#include "core/utilities/QXCodePredicates.h"

#include <QRegularExpression>

void QXStockAliasItemModel::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    JSONObject::mapField(m_storeID, mapper[QStringLiteral("id")]);
    JSONObject::mapField(m_name, mapper[QStringLiteral("name")]);
    JSONObject::mapField(m_alias, mapper[QStringLiteral("alias_name")]);
    JSONObject::mapField(m_note, mapper[QStringLiteral("store")]);
}

QXHook<std::shared_ptr<const QXStockAliasItemModel>(const QString &)> &QXStockNoteLookupHook() {
    static QXHook<std::shared_ptr<const QXStockAliasItemModel>(const QString &)> hook(
        [](const QString &) { return std::shared_ptr<const QXStockAliasItemModel>(); });
    return hook;
}

namespace {

std::shared_ptr<const QXStockAliasItemModel> securityNoteRecord(const QXSecurity &security) {
    const std::optional<QString> symbol = security.noteSymbol();
    return symbol ? QXStockNoteLookupHook()(*symbol) : nullptr;
}

// The longest note a tool tip shows whole.
constexpr qsizetype kNoteToolTipLength = 200;

} // namespace

// --- Notes and list names ---

std::optional<QString> QXSecurity::noteSymbol() const {
    if (!m_stock) return std::nullopt;
    const QString symbol = m_stock->watchlistSymbol();
    if (symbol.isEmpty()) return std::nullopt;
    return symbol;
}

std::optional<QString> QXSecurity::noteAlias() const {
    const auto record = securityNoteRecord(*this);
    if (!record || record->alias().value_or(QString()).isEmpty()) return std::nullopt;
    return record->alias();
}

bool QXSecurity::hasStockNote() const {
    const auto record = securityNoteRecord(*this);
    return record && record->hasNote();
}

std::optional<QString> QXSecurity::noteToolTip() const {
    const auto record = securityNoteRecord(*this);
    if (!record || !record->hasNote()) return std::nullopt;
    const QString name = displaySymbolName();
    const QString bracketed = name.isEmpty() ? QString() : QChar(0xFF08) + name + QChar(0xFF09); // full-width brackets
    const QString alias = record->alias().value_or(QString());
    const QString nameLine = alias.isEmpty() ? bracketed : alias + bracketed;
    QString noteLine = record->note().value_or(QString());
    if (noteLine.size() > kNoteToolTipLength) noteLine = noteLine.left(kNoteToolTipLength) + QStringLiteral("...");
    QStringList lines;
    for (const QString &line : {nameLine, noteLine})
        if (!line.isEmpty()) lines.append(line);
    if (lines.isEmpty()) return std::nullopt;
    return lines.join(u'\n');
}

std::optional<QString> QXSecurity::listDisplayName() const {
    if (std::optional<QString> alias = noteAlias()) return alias;
    const QString name = adaptor().stringName();
    if (name.isNull()) return std::nullopt;
    return name;
}

QString QXSecurity::displaySymbolName(const std::optional<QString> &alias) const {
    const bool hasAlias = alias && !alias->isEmpty();
    if (hasAlias && QXSecTypeIsOptionLike(m_qxSecType)) return *alias;
    if (QXCodePredicates::isMLEGSecType(m_secType)) return displayMLEGName();

    QString symbol = adaptor().stringSymbol();
    QString nameCN = adaptor().stringNameCN();
    if (QXCodePredicates::isFUTSecType(m_secType)) {
        if (const auto &contract = future().contractModel()) symbol = symbol + u'.' + contract->exchangeCode();
    } else if (QXCodePredicates::isOptionSecType(m_secType)) {
        symbol = adaptor().stringSymbolForChart();
        nameCN.clear();
    } else if (QXCodePredicates::isBONDSecType(m_secType)) {
        symbol.clear();
    } else if (QXCodePredicates::isAMarketType(m_market) && isIndexSecurity()) {
        static const QRegularExpression exchangeSuffix(QStringLiteral("\\.s[hz]$"),
                                                       QRegularExpression::CaseInsensitiveOption);
        symbol.remove(exchangeSuffix);
    }
    const QString second = hasAlias ? *alias : nameCN;
    QStringList parts;
    for (const QString &part : {symbol, second})
        if (!part.isEmpty()) parts.append(part);
    return parts.join(u' ');
}
