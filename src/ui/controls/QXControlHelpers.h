// Button, control and menu helpers used wherever controls are built in code: the terminal's
// switch, confirm and cancel buttons, the alert values of a control, the menu factories with
// the terminal's menu font, the preferences item of the application menu, and the clickable view.
#pragma once

#include "ui/controls/QXSystemButton.h"

#include <QEvent>
#include <QList>
#include <QWidget>

#include <functional>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;

// ---- button factories (each makes a QXSystemButton) ----------------------------------------------

QXSystemButton *qx_buttonWithTitle(const QString &title, QObject *target, std::function<void()> action);
// Toggles between the images "btn-off" and "btn-on"; no press highlight.
QXSystemButton *qx_switchButtonWithTarget(QObject *target, std::function<void()> action);
// Yellow confirm button: background C002, title C106, corner radius 3, double clicks ignored.
QXSystemButton *baseConfirmButton();
QXSystemButton *baseConfirmButtonTitle(const QString &title, QObject *target, std::function<void()> action);
// Cancel button: background C514, title C105, corner radius 3, double clicks ignored.
QXSystemButton *baseCancelutton();
QXSystemButton *baseCancelButtonTitle(const QString &title, QObject *target, std::function<void()> action);

// Initialisers: borderless image-only or titled buttons with no press highlight.
QXSystemButton *initSystemButtonImage(const QIcon &image, QObject *target, std::function<void()> action);
// With an alternate image the button toggles between the two; without, it is momentary.
QXSystemButton *initSystemButtonImage(const QIcon &image, const QIcon &alternateImage, QObject *target,
                                      std::function<void()> action);
QXSystemButton *initSystemButtonTitle(const QString &title, QObject *target, std::function<void()> action);
void imageOnlySystemButton(QXSystemButton *button);

// ---- alert values of a control ------------------------------------------------------------------

// Called by the alert views with the control and the alert view when the control is used.
using QXControlActionHandler = std::function<void(QWidget *control, QWidget *alertView)>;
void setActionHandler(QWidget *control, QXControlActionHandler handler);
QXControlActionHandler actionHandler(const QWidget *control);
// When set, using the control does not close the alert. False when never set.
void setCannotClose(QWidget *control, bool cannotClose);
bool cannotClose(const QWidget *control);

// ---- menus --------------------------------------------------------------------------------------

// The object name of the preferences item of the application menu.
inline constexpr const char *kQXPreferenceMenuItemName = "com.iquarn.preferenceMenuItem";
// The first action named "com.iquarn.preferenceMenuItem" in the first menu of the menu bar
// (the application menu); none when the bar, the menu or the item is missing. Without a bar,
// the application's main window's menu bar is searched.
QAction *preferenceMenuItem(QMenuBar *menuBar = nullptr);

double defaultTitleFontSize(); // 12
QFont defaultTitleFont();
QMenu *qxmenu(QWidget *parent = nullptr);
QMenu *qxmenuWithTitle(const QString &title, QWidget *parent = nullptr);
QMenu *qxmenuWithFontSize(double size, QWidget *parent = nullptr);
QMenu *qxmenuWithFontSize(double size, const QString &title, QWidget *parent = nullptr);
void updateTitleFont(QMenu *menu);

// The menu's actions in order; writing replaces them all (the menu does not own the actions).
QList<QAction *> qx_items(const QMenu *menu);
void qx_setItems(QMenu *menu, const QList<QAction *> &items);
// A plain item with the title, the action and no shortcut (an empty key equivalent).
QAction *itemWithTitle(const QString &title, std::function<void()> action, QObject *parent = nullptr);
QAction *itemWithTitle(const QString &title, std::function<void()> action, const QString &keyEquivalent,
                       QObject *parent = nullptr);

// ---- input --------------------------------------------------------------------------------------

// Return or keypad Enter.
bool isEnterKey(const QKeyEvent *event);
// The error sound.
void playFunk();
// Fields that take only Latin input (codes, passwords) turn the input method off.
void changeTextInputSourceToABC(QWidget *field);
// After the responder has handled an event of `type`, `block` runs with it. A second call for
// the same type replaces the block; an empty block or QEvent::None does nothing. The observer
// goes with the responder.
void eventObserver(QObject *responder, std::function<void(QEvent *)> block, QEvent::Type type);

// ---- the clickable view -------------------------------------------------------------------------

// A view showing the pointing-hand cursor unless clicks are disabled (the flag affects the
// cursor only); it reports clicks through `clicked`.
class QXClickableView : public QWidget {
    Q_OBJECT
public:
    explicit QXClickableView(QWidget *parent = nullptr);
    bool disableClick() const { return m_disableClick; }
    void setDisableClick(bool disableClick);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_disableClick = false;
};
