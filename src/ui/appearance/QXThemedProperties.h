// Themed properties of widgets: the "setApp_…" setters. A value that carries an identifier
// (a palette colour, a themed image) is recorded with the theme engine under the property's
// key and re-applied after every switch; a plain value (an APPColor/APPImage without
// identifier; an invalid colour or null icon means "none") removes that record and is applied
// as given. The getters read what the widget currently shows.
//
// Stock widgets take colours through palette roles: background → Base for inputs, lists and
// scroll areas, Window (with auto-fill) for anything else; text → Text, WindowText and
// ButtonText. Views implementing QXLayerHost take background and border on their layer.
//
// Record keys: "__setBackgroundColor:", "__setBorderColor:", "__setTextColor:", "__setImage:",
// "__setAlternateImage:", "__setGridColor:", "__setInsertionPointColor:",
// "__setIndicatorImage:inTableColumn:" (category: the column) and "__setTextColor:range:"
// (category "(location-length)").
//
// qx_setThemedProperty is the building block for further themed properties of our views.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>

class QAbstractButton;
class QTableView;
class QTextEdit;
class QWidget;

// Records (themed) or clears (plain) `key` for the object and applies the value. The apply
// receives the resolved value: a QColor for an APPColor, a QIcon for an APPImage.
void qx_setThemedColor(QObject *object, const QString &key, const APPColor &color,
                       std::function<void(QObject *, const QColor &)> apply);
void qx_setThemedImage(QObject *object, const QString &key, const APPImage &image,
                       std::function<void(QObject *, const QIcon &)> apply);

void setApp_backgroundColor(QWidget *widget, const APPColor &color);
QColor app_backgroundColor(const QWidget *widget);
void setApp_borderColor(QWidget *widget, const APPColor &color);
QColor app_borderColor(const QWidget *widget);
// A box's fill is its background.
inline void setApp_fillColor(QWidget *widget, const APPColor &color) {
    setApp_backgroundColor(widget, color);
}
inline QColor app_fillColor(const QWidget *widget) {
    return app_backgroundColor(widget);
}
void setApp_textColor(QWidget *widget, const APPColor &color);
QColor app_textColor(const QWidget *widget);
// Qt has no separate caret colour: the value is kept for views that draw their own caret.
void setApp_insertionPointColor(QWidget *widget, const APPColor &color);
QColor app_insertionPointColor(const QWidget *widget);
// The grid of a table view (its palette's Mid role, which the style draws the grid with).
void setApp_gridColor(QTableView *table, const APPColor &color);
QColor app_gridColor(const QTableView *table);

// The image of a button (its icon) or a label (its pixmap at the label's size).
void setApp_image(QWidget *widget, const APPImage &image);
QIcon app_image(const QWidget *widget);
// The button's image in its checked state.
void setApp_alternateImage(QAbstractButton *button, const APPImage &image);
QIcon app_alternateImage(const QAbstractButton *button);

// A sort-indicator image per column (category = the column id), kept for the header's
// delegate: app_indicatorImage reads it. A plain image replaces the record; none removes it.
void app_setIndicatorImage(QWidget *table, const APPImage &image, const QString &columnIdentifier);
QIcon app_indicatorImage(const QWidget *table, const QString &columnIdentifier);

// The colour of a range of a text edit (category "(location-length)"): one record per range.
void app_setTextColor(QTextEdit *text, const APPColor &color, int location, int length);
QString app_textRangeCategory(int location, int length);

// The view extensions: themed background and border colours of any view; none is ignored.
void setQx_backgroundColor(QWidget *widget, const APPColor &color);
void setQx_borderColor(QWidget *widget, const APPColor &color);
