// The columns of the currency-conversion table in the order charges view, left to right. The
// table adds one column per case of allCases(), with the case's title, identifier, width and
// alignment; the cells take the header's alignment.
//
//     time            139 pt  left
//     fromCurrency    130 pt  right
//     toCurrency      130 pt  right
//     rate             60 pt  right
#pragma once

#include <QList>
#include <QString>
#include <Qt>

enum class QXFxConversionColumn { time, fromCurrency, toCurrency, rate };

// Looked up in the interface language on every call.
QString QXFxConversionColumnTitle(QXFxConversionColumn column);
QString QXFxConversionColumnIdentifier(QXFxConversionColumn column);
double QXFxConversionColumnWidth(QXFxConversionColumn column);
// Left for the time, right for the others.
Qt::Alignment QXFxConversionColumnAlignment(QXFxConversionColumn column);
// The four cases in table order; one shared list.
const QList<QXFxConversionColumn> &QXFxConversionColumnAllCases();
