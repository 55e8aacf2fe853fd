// Multi-leg display names of a combination's stock and of its record.
#include "core/security/QXSecurityMultiLegNames.h"

#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMLegStockModel.h"
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/utilities/QXOrderCodes.h"
#include "core/utilities/QXXApp.h"

#include <QStringList>

namespace qx_mleg_names_detail {

bool isCombination(const QXStockModel &stock) {
    return stock.qx_secType() == QXSecTypeMLEG && !stock.legs().isEmpty();
}

// An option leg that names a contract: only these show in expiries and strikes.
bool isNamedOptionLeg(const QXMLegStockModel &leg) {
    return (leg.qx_secType() == QXSecTypeOPT || leg.qx_secType() == QXSecTypeFOPT) &&
           !leg.strikeTrimedZero().isEmpty() && !leg.expiry().isEmpty();
}

// yyyyMMdd becomes yyMMdd; an expiry written another way is shown whole.
QString shortExpiry(const QString &expiry) {
    return expiry.size() == 8 ? expiry.mid(2) : expiry;
}

QString strikeAndLetter(const QXMLegStockModel &leg) {
    return leg.strikeTrimedZero() + (leg.right() == u"CALL" ? QLatin1Char('C') : QLatin1Char('P'));
}

// One distinct text shows once; otherwise every text in order, joined with "/".
QString combineLegTexts(const QStringList &texts) {
    if (texts.isEmpty()) return QStringLiteral("");
    if (texts.count(texts.first()) == texts.size()) return texts.first();
    return texts.join(QLatin1Char('/'));
}

QString joinNameParts(const QStringList &parts) {
    const QString joined = parts.join(QLatin1Char(' '));
    return joined.isNull() ? QStringLiteral("") : joined;
}

} // namespace qx_mleg_names_detail

QString QXStockModelMLEGNames::displayMLEGName(const QXStockModel &stock, const QString &strategy,
                                               const QString &name) {
    using namespace qx_mleg_names_detail;
    if (!isCombination(stock)) return {};
    const QString head = name.isNull() ? stock.symbol() + QLatin1Char(' ') + strategy : name;
    QStringList expiries, strikes;
    for (const QXMLegStockModelPtr &leg : stock.legs()) {
        if (!leg || !isNamedOptionLeg(*leg)) continue;
        expiries.append(shortExpiry(leg->expiry()));
        strikes.append(strikeAndLetter(*leg));
    }
    return joinNameParts({head, combineLegTexts(expiries), combineLegTexts(strikes)});
}

QString QXStockModelMLEGNames::displayMLEGNameWithStrategy(const QXStockModel &stock,
                                                           const QString &strategy) {
    return displayMLEGName(stock, strategy);
}

QString QXStockModelMLEGNames::displayMLEGNameWithComboType(const QXStockModel &stock, qint64 comboType) {
    const QString strategy = QXOrderComboTypeString(static_cast<QXOrderComboType>(comboType));
    if (strategy.isEmpty()) return {};
    return displayMLEGName(stock, strategy);
}

QString QXStockModelMLEGNames::displayMLEGNameOneLine(const QXStockModel &stock) {
    const auto security = QXSecurityRegistryHook()(std::make_shared<QXStockModel>(stock));
    if (!security || security->qx_secType() != QXSecTypeMLEG || security->nameCN().isEmpty()) return {};
    return security->nameCN() + QLatin1Char(' ') + security->name();
}

QString QXStockModelMLEGNames::displayMLEGNameWithOutStrategy(const QXStockModel &stock) {
    using namespace qx_mleg_names_detail;
    if (!isCombination(stock)) return {};
    QStringList expiries, strikes;
    for (const QXMLegStockModelPtr &leg : stock.legs()) {
        if (!leg) continue;
        if (isNamedOptionLeg(*leg)) {
            expiries.append(shortExpiry(leg->expiry()));
            strikes.append(strikeAndLetter(*leg));
        } else if (leg->qx_secType() == QXSecTypeSTK) {
            strikes.append(QStringLiteral("STK"));
        }
    }
    return joinNameParts({combineLegTexts(expiries), combineLegTexts(strikes)});
}

QString QXStockModelMLEGNames::displayRelativeFullMLEGNameWithStrategy(const QXStockModel &stock,
                                                                       const QString &strategy) {
    using namespace qx_mleg_names_detail;
    if (!isCombination(stock)) return {};
    const int year = QXXApp::shared().startupDateComponents().year;
    const QString underlying = stock.stockSymbol();
    if (year <= 0 || underlying.isEmpty()) return {};
    const QString yearText = QString::number(year);
    QStringList expiries, strikes;
    for (const QXMLegStockModelPtr &leg : stock.legs()) {
        if (!leg || !isNamedOptionLeg(*leg)) continue;
        const QString &expiry = leg->expiry();
        expiries.append(expiry.startsWith(yearText) || expiry.size() == 8 ? expiry.mid(2) : expiry);
        const QString right = leg->right().isEmpty() ? QStringLiteral("CALL") : leg->right().toUpper();
        strikes.append(right + QLatin1Char(' ') + leg->strikeTrimedZero());
    }
    return joinNameParts({underlying, strategy, combineLegTexts(expiries), combineLegTexts(strikes)});
}

QString QXStockModelMLEGNames::displayMLEGSymbolWithTrade(const QXStockModel &stock) {
    using namespace qx_mleg_names_detail;
    if (!isCombination(stock)) return {};
    QStringList expiries, strikes, ratios;
    for (const QXMLegStockModelPtr &leg : stock.legs()) {
        if (!leg || !isNamedOptionLeg(*leg)) continue;
        expiries.append(shortExpiry(leg->expiry()));
        strikes.append(strikeAndLetter(*leg));
        const qint64 ratio = leg->ratio() ? leg->ratio()->toInt64() : 1;
        // A leg of unknown side shows as a sell leg.
        ratios.append((leg->trade() != 0 ? QStringLiteral("-") : QString()) + QString::number(ratio));
    }
    QStringList parts{combineLegTexts(expiries)};
    if (!strikes.isEmpty()) parts.append(strikes.join(QLatin1Char('/')));
    if (!ratios.isEmpty()) parts.append(ratios.join(QLatin1Char('/')));
    return joinNameParts(parts);
}

// --- The record's names ---

QString QXSecurity::displayMLEGName() const {
    return m_stock ? QXStockModelMLEGNames::displayMLEGNameOneLine(*m_stock) : QString();
}

QString QXSecurity::displayMLEGNameWithStrategy(const QString &strategy) const {
    if (!m_stock || m_stock->qx_secType() != QXSecTypeMLEG || m_stock->legs().isEmpty()) return {};
    // The adaptor's name, when it has one (an empty one too), stands for symbol and strategy.
    return QXStockModelMLEGNames::displayMLEGName(*m_stock, strategy, adaptor().stringName());
}

QString QXSecurity::displayMLEGNameWithComboType(qint64 comboType) const {
    const QString strategy = QXOrderComboTypeString(static_cast<QXOrderComboType>(comboType));
    if (strategy.isEmpty()) return {};
    return displayMLEGNameWithStrategy(strategy);
}

quint64 QXSecurity::customOptionComboType() const {
    return m_qxSecType == QXSecTypeMLEG && m_stock ? m_stock->customOptionComboType() : 0;
}

QXOptionalDecimal QXSecurity::optionMultiplier() const {
    if (m_qxSecType != QXSecTypeMLEG || customOptionComboType() != 2) return std::nullopt;
    if (const auto &multiplier = m_stock->optionMultiplier()) return multiplier->toDecimal();
    const auto mleg = mlegOptionModel();
    return mleg ? mleg->contractSizeValue() : std::nullopt;
}
