#include "ui/appearance/QXThemedProperties.h"

#include "ui/views/QXLayer.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace {

APPAppearanceManager &themedEngine() {
    return APPAppearanceManager::sharedManager();
}

// Dynamic properties that keep values Qt has no place for.
constexpr const char *kThemedBorderProperty = "qx_app_borderColor";
constexpr const char *kThemedCaretProperty = "qx_app_insertionPointColor";
constexpr const char *kThemedAlternateProperty = "qx_app_alternateImage";
constexpr const char *kThemedIndicatorProperty = "qx_app_indicatorImages";

bool themedUsesBase(const QWidget *widget) {
    return qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QLineEdit *>(widget);
}

void themedSetRole(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, const QColor &color) {
    QPalette palette = widget->palette();
    const QColor value = color.isValid() ? color : QColor(Qt::transparent);
    for (const QPalette::ColorRole role : roles)
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, value);
    widget->setPalette(palette);
}

} // namespace

void qx_setThemedColor(QObject *object, const QString &key, const APPColor &color,
                       std::function<void(QObject *, const QColor &)> apply) {
    if (!object || !apply) return;
    if (color.isThemed()) {
        themedEngine().cacheParams(object, {QVariant::fromValue(color)}, key,
                                   [apply](QObject *target, const QVariantList &params) {
                                       apply(target, params.value(0).value<QColor>());
                                   });
        return;
    }
    themedEngine().removeCachedAppearanceWithSelector(object, key);
    apply(object, color.color);
}

void qx_setThemedImage(QObject *object, const QString &key, const APPImage &image,
                       std::function<void(QObject *, const QIcon &)> apply) {
    if (!object || !apply) return;
    if (image.isThemed()) {
        themedEngine().cacheParams(object, {QVariant::fromValue(image)}, key,
                                   [apply](QObject *target, const QVariantList &params) {
                                       apply(target, params.value(0).value<QIcon>());
                                   });
        return;
    }
    themedEngine().removeCachedAppearanceWithSelector(object, key);
    apply(object, image.image);
}

// ---- colours ------------------------------------------------------------------------------

void setApp_backgroundColor(QWidget *widget, const APPColor &color) {
    qx_setThemedColor(widget, QStringLiteral("__setBackgroundColor:"), color,
                      [](QObject *object, const QColor &value) {
                          auto *target = static_cast<QWidget *>(object);
                          if (auto *host = dynamic_cast<QXLayerHost *>(target)) {
                              host->qxLayer().backgroundColor = value;
                              if (QWidget *view = host->qxLayerWidget()) view->update();
                          } else if (themedUsesBase(target)) {
                              themedSetRole(target, {QPalette::Base}, value);
                          } else {
                              // The widget's own background: Qt's equivalent of turning on a layer.
                              target->setAutoFillBackground(true);
                              themedSetRole(target, {QPalette::Window}, value);
                          }
                      });
}

QColor app_backgroundColor(const QWidget *widget) {
    if (!widget) return {};
    if (auto *host = dynamic_cast<QXLayerHost *>(const_cast<QWidget *>(widget)))
        return host->qxLayer().backgroundColor;
    return widget->palette().color(themedUsesBase(widget) ? QPalette::Base : QPalette::Window);
}

void setApp_borderColor(QWidget *widget, const APPColor &color) {
    qx_setThemedColor(widget, QStringLiteral("__setBorderColor:"), color,
                      [](QObject *object, const QColor &value) {
                          auto *target = static_cast<QWidget *>(object);
                          if (auto *host = dynamic_cast<QXLayerHost *>(target)) {
                              host->qxLayer().borderColor = value;
                              if (QWidget *view = host->qxLayerWidget()) view->update();
                          } else {
                              target->setProperty(kThemedBorderProperty, value);
                              target->update();
                          }
                      });
}

QColor app_borderColor(const QWidget *widget) {
    if (!widget) return {};
    if (auto *host = dynamic_cast<QXLayerHost *>(const_cast<QWidget *>(widget)))
        return host->qxLayer().borderColor;
    return widget->property(kThemedBorderProperty).value<QColor>();
}

void setApp_textColor(QWidget *widget, const APPColor &color) {
    qx_setThemedColor(widget, QStringLiteral("__setTextColor:"), color,
                      [](QObject *object, const QColor &value) {
                          themedSetRole(static_cast<QWidget *>(object),
                                        {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}, value);
                      });
}

QColor app_textColor(const QWidget *widget) {
    return widget ? widget->palette().color(QPalette::Text) : QColor();
}

void setApp_insertionPointColor(QWidget *widget, const APPColor &color) {
    qx_setThemedColor(
        widget, QStringLiteral("__setInsertionPointColor:"), color,
        [](QObject *object, const QColor &value) { object->setProperty(kThemedCaretProperty, value); });
}

QColor app_insertionPointColor(const QWidget *widget) {
    return widget ? widget->property(kThemedCaretProperty).value<QColor>() : QColor();
}

void setApp_gridColor(QTableView *table, const APPColor &color) {
    qx_setThemedColor(table, QStringLiteral("__setGridColor:"), color,
                      [](QObject *object, const QColor &value) {
                          auto *view = static_cast<QTableView *>(object);
                          themedSetRole(view, {QPalette::Mid}, value);
                          view->viewport()->update();
                      });
}

QColor app_gridColor(const QTableView *table) {
    return table ? table->palette().color(QPalette::Mid) : QColor();
}

// ---- images -------------------------------------------------------------------------------

void setApp_image(QWidget *widget, const APPImage &image) {
    qx_setThemedImage(widget, QStringLiteral("__setImage:"), image, [](QObject *object, const QIcon &icon) {
        if (auto *button = qobject_cast<QAbstractButton *>(object)) {
            button->setIcon(icon);
        } else if (auto *label = qobject_cast<QLabel *>(object)) {
            const QSize size = label->size().isEmpty() ? icon.actualSize(QSize(256, 256)) : label->size();
            label->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(size));
            label->setProperty("qx_app_image", icon);
        } else {
            object->setProperty("qx_app_image", icon);
            if (auto *view = qobject_cast<QWidget *>(object)) view->update();
        }
    });
}

QIcon app_image(const QWidget *widget) {
    if (!widget) return {};
    if (auto *button = qobject_cast<const QAbstractButton *>(widget)) return button->icon();
    return widget->property("qx_app_image").value<QIcon>();
}

void setApp_alternateImage(QAbstractButton *button, const APPImage &image) {
    qx_setThemedImage(button, QStringLiteral("__setAlternateImage:"), image,
                      [](QObject *object, const QIcon &icon) {
                          object->setProperty(kThemedAlternateProperty, icon);
                          if (auto *view = qobject_cast<QWidget *>(object)) view->update();
                      });
}

QIcon app_alternateImage(const QAbstractButton *button) {
    return button ? button->property(kThemedAlternateProperty).value<QIcon>() : QIcon();
}

void app_setIndicatorImage(QWidget *table, const APPImage &image, const QString &columnIdentifier) {
    if (!table) return;
    const QString key = QStringLiteral("__setIndicatorImage:inTableColumn:");
    APPAppearanceUnit unit;
    unit.selector = key;
    unit.category = columnIdentifier;
    unit.params = {QVariant::fromValue(image), columnIdentifier};
    unit.apply = [](QObject *object, const QVariantList &params) {
        QVariantMap images = object->property(kThemedIndicatorProperty).toMap();
        const QIcon icon = params.value(0).value<QIcon>();
        const QString column = params.value(1).toString();
        if (icon.isNull())
            images.remove(column);
        else
            images.insert(column, QVariant::fromValue(icon));
        object->setProperty(kThemedIndicatorProperty, images);
        if (auto *view = qobject_cast<QWidget *>(object)) view->update();
    };
    if (image.isThemed()) {
        themedEngine().cacheAppearanceUnit(table, unit);
        return;
    }
    themedEngine().removeCacheAppearanceUnit(table, unit);
    unit.apply(table, {QVariant::fromValue(image.image), columnIdentifier});
}

QIcon app_indicatorImage(const QWidget *table, const QString &columnIdentifier) {
    if (!table) return {};
    return table->property(kThemedIndicatorProperty).toMap().value(columnIdentifier).value<QIcon>();
}

// ---- text ranges --------------------------------------------------------------------------

QString app_textRangeCategory(int location, int length) {
    return QStringLiteral("(%1-%2)").arg(location).arg(length);
}

void app_setTextColor(QTextEdit *text, const APPColor &color, int location, int length) {
    if (!text) return;
    APPAppearanceUnit unit;
    unit.selector = QStringLiteral("__setTextColor:range:");
    unit.category = app_textRangeCategory(location, length);
    unit.params = {QVariant::fromValue(color), location, length};
    unit.apply = [](QObject *object, const QVariantList &params) {
        auto *edit = static_cast<QTextEdit *>(object);
        const int start = params.value(1).toInt();
        const int count = params.value(2).toInt();
        QTextCursor cursor(edit->document());
        const int end = edit->document()->characterCount() - 1; // without the closing paragraph mark
        if (start < 0 || count < 0 || start > end) return;
        cursor.setPosition(start);
        cursor.setPosition(std::min(start + count, end), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(params.value(0).value<QColor>());
        cursor.mergeCharFormat(format);
    };
    if (color.isThemed()) {
        themedEngine().cacheAppearanceUnit(text, unit);
        return;
    }
    themedEngine().removeCacheAppearanceUnit(text, unit);
    unit.apply(text, {color.color, location, length});
}

// ---- view extensions ----------------------------------------------------------------------

void setQx_backgroundColor(QWidget *widget, const APPColor &color) {
    if (color.color.isValid()) setApp_backgroundColor(widget, color);
}

void setQx_borderColor(QWidget *widget, const APPColor &color) {
    if (color.color.isValid()) setApp_borderColor(widget, color);
}
