#include "core/models/QXQuotesUtil.h"

#include "core/utilities/QXXTools.h"

#include <QSet>

#include <array>

bool QXQuotesUtil::isIndexSymbol(const QString &symbol) {
    // The main indexes of every market, fixed in the program.
    static const QSet<QString> symbols{
        QStringLiteral("NQCINGER"),  QStringLiteral("NQCISIER"),  QStringLiteral("CELS"),
        QStringLiteral("NQCIGCER"),  QStringLiteral("NQGM"),      QStringLiteral("QNET"),
        QStringLiteral("DIVQ"),      QStringLiteral("NBI"),       QStringLiteral("NQCIHGER"),
        QStringLiteral("VOLNDX"),    QStringLiteral("NDX"),       QStringLiteral("NQGS"),
        QStringLiteral("NDXE"),      QStringLiteral("NQCICLER"),  QStringLiteral("NQEURO50"),
        QStringLiteral("NORUX15"),   QStringLiteral("KRX"),       QStringLiteral("BKX"),
        QStringLiteral("SOX"),       QStringLiteral("NQDXJP"),    QStringLiteral(".DJI"),
        QStringLiteral(".IXIC"),     QStringLiteral(".SPX"),      QStringLiteral("VIX"),
        QStringLiteral("OEX"),       QStringLiteral("DJX"),       QStringLiteral(".XSP"),
        QStringLiteral("NANOS"),     QStringLiteral("HSI"),       QStringLiteral("HSCEI"),
        QStringLiteral("HSCCI"),     QStringLiteral("HSTECH"),    QStringLiteral("000001.SH"),
        QStringLiteral("399001"),    QStringLiteral("399006"),    QStringLiteral("399005"),
        QStringLiteral("000300.SH"), QStringLiteral("000016.SH"), QStringLiteral("000905.SH"),
        QStringLiteral("000903.SH"), QStringLiteral("FSTM.SI"),   QStringLiteral("FSTAS.SI"),
        QStringLiteral("STI.SI"),    QStringLiteral("XJO.AU"),    QStringLiteral("XAO.AU"),
        QStringLiteral("XKO.AU"),    QStringLiteral("T10G.NZ"),   QStringLiteral("NZ20C.NZ"),
        QStringLiteral("NZ50G.NZ"),
    };
    return QXXIsLegalString(symbol) && symbols.contains(symbol);
}

bool QXQuotesUtil::isETFSymbol(const QString &symbol) {
    if (!QXXIsLegalString(symbol)) return false;
    static constexpr std::array<const char16_t *, 8> prefixes{u"15", u"16", u"18", u"50",
                                                              u"51", u"52", u"56", u"58"};
    const QString trimmed = symbol.trimmed();
    for (const char16_t *prefix : prefixes) {
        if (trimmed.startsWith(QStringView(prefix))) return true;
    }
    return false;
}
