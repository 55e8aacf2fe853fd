#include "ui/controls/QXComboBox.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

QXComboBox::QXComboBox(const QRect &frame, QWidget *parent)
    : QComboBox(parent) {
    if (!frame.isNull()) setGeometry(frame);
    setEditable(false);
    setApp_textColor(this, QXPalette::C101());
    // Connected first: the flag is up and the callback has run before the owner hears of it.
    connect(this, &QComboBox::activated, this, &QXComboBox::chose);
}

QXComboBox::QXComboBox(QWidget *parent)
    : QXComboBox(QRect(), parent) {
    setPlaceholderColor(QXPalette::C120());
}

void QXComboBox::setPlaceholderColor(const APPColor &color) {
    m_placeholderColor = color;
    if (!color.color.isValid() || placeholderText().isEmpty()) return;
    qx_setThemedColor(this, QStringLiteral("__setPlaceholderColor:"), color,
                      [](QObject *object, const QColor &value) {
                          auto *combo = static_cast<QComboBox *>(object);
                          QPalette palette = combo->palette();
                          palette.setColor(QPalette::PlaceholderText, value);
                          combo->setPalette(palette);
                      });
}

void QXComboBox::setPlaceholderString(const QString &placeholder) {
    setPlaceholderText(placeholder);
    setPlaceholderColor(m_placeholderColor);
}

QColor QXComboBox::shownPlaceholderColor() const {
    return palette().color(QPalette::PlaceholderText);
}

void QXComboBox::callback() {
    if (m_mouseDown) m_mouseDown(this);
}

void QXComboBox::showPopup() {
    // The click that chose an item does not open the list again; Qt never sends one, so the flag
    // only has to come down here.
    m_forbiddenExpand = false;
    QComboBox::showPopup();
    callback();
}

void QXComboBox::chose() {
    m_forbiddenExpand = true;
    callback();
}
