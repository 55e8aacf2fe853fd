// Theme data and its value formats.
//
// A theme is one dictionary (QVariantMap) addressed by "/"-separated identifiers:
// "colors/C0/C001" walks "colors" → "C0" → "C001"; "images/general/close_n" walks the image
// folders. Colour leaves are colour texts (grammar below); image leaves are texts or
// dictionaries (see APPAppearanceManager::app_imageWithIdentifier).
//
// Colour texts, tried in this order:
//   "random"            an opaque colour of three random channels 0…255;
//   "rgba<r,g,b,a>"     channels 0…255, alpha 0…1; blanks inside the brackets are ignored;
//                       anything but four parts gives none; a part that is no number reads 0;
//   "hex<RRGGBB>"       the bracket text (blanks removed) read as below — so an alpha written
//                       after a blank inside the brackets joins the digits;
//   anything else       "RRGGBB" or "RRGGBB alpha": hex digits, then the last blank-separated
//                       part is the alpha (a trailing blank reads alpha 0, a leading blank
//                       gives none). The digits are scanned as one unsigned 32-bit number
//                       (leading white space and "0x" accepted; stop at the first non-digit;
//                       no digit reads 0, so "#FF0000" is black) and only the low 24 bits count.
// Nothing here throws or logs: malformed input gives none (std::nullopt / an invalid QVariant).
#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <optional>

// The value at a "/"-separated identifier of a theme dictionary, or an invalid QVariant.
// An identifier without "/" is a key of the top dictionary; empty components are looked up as
// the empty key; a step through a value that is not a dictionary gives none.
QVariant appearanceInfoWithIdentifier(const QVariantMap &theme, const QString &identifier);
QVariant appearanceInfoWithPathComponents(const QVariant &node, const QStringList &components,
                                          int activeIndex);

// The colour of a colour text (grammar above), or none.
std::optional<QColor> colorWithStringValue(const QString &text);
// "RRGGBB" with an optional blank-separated alpha.
std::optional<QColor> app_colorWithHexAString(const QString &text);
// A hex number alone; none for an empty text.
std::optional<QColor> app_colorWithHexString(const QString &text);
// An opaque colour of the low 24 bits.
QColor app_colorWithHex(quint32 hex);
// Channels 0…255, alpha 0…1.
QColor app_colorWithRed(double red, double green, double blue, double alpha);
QColor app_randomColor();
// The first match of `pattern` in `text` with every blank removed, or none.
std::optional<QString> substringWithRegularExpression(const QString &text, const QString &pattern);
