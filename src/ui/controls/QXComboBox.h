// The drop-down list of the settings forms: not editable, one callback (`mouseDown`) whenever the
// list is opened or an item is chosen, and a placeholder drawn in a colour of its own.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QComboBox>

#include <functional>

class QXComboBox : public QComboBox {
    Q_OBJECT
public:
    using Callback = std::function<void(QXComboBox *comboBox)>;

    // init: not editable, text C101, placeholder colour C120.
    explicit QXComboBox(QWidget *parent = nullptr);
    // initWithFrame: not editable, text C101, no placeholder colour.
    explicit QXComboBox(const QRect &frame, QWidget *parent = nullptr);

    // Set when an item has just been chosen; the next opening clears it.
    bool forbiddenExpand() const { return m_forbiddenExpand; }
    void setForbiddenExpand(bool forbidden) { m_forbiddenExpand = forbidden; }
    Callback mouseDown() const { return m_mouseDown; }
    void setMouseDown(Callback callback) { m_mouseDown = std::move(callback); }
    // A themed colour follows the theme. Applied when a placeholder text exists.
    APPColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const APPColor &color);
    void setPlaceholderString(const QString &placeholder);
    QString placeholderString() const { return placeholderText(); }
    // The colour the placeholder is drawn in now.
    QColor shownPlaceholderColor() const;

    // Runs mouseDown with the combo box when one is set.
    void callback();

    void showPopup() override;

private:
    void chose();

    bool m_forbiddenExpand = false;
    Callback m_mouseDown;
    APPColor m_placeholderColor;
};
