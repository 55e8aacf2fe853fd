// Questions about symbols that models and views ask of the quote utilities.
#pragma once

#include <QString>

class QXQuotesUtil {
public:
    // A usable symbol found, exactly and case-sensitively, among the built-in index symbols.
    static bool isIndexSymbol(const QString &symbol);
    // A usable symbol that, trimmed, begins with a mainland fund prefix ("15", "16", "18", "50",
    // "51", "52", "56", "58").
    static bool isETFSymbol(const QString &symbol);
};
