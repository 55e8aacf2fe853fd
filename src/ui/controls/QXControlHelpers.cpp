#include "ui/controls/QXControlHelpers.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace {

constexpr const char *kControlActionHandlerProperty = "qx_actionHandler";
constexpr const char *kControlCannotCloseProperty = "qx_cannotClose";

struct QXControlHandlerBox {
    QXControlActionHandler handler;
};

void qxControlConnect(QXSystemButton *button, QObject *target, std::function<void()> action) {
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, target ? target : button,
                         [action = std::move(action)] { action(); });
}

// Runs the responder's own handling first, then the block of that event type.
class QXEventObserverFilter final : public QObject {
public:
    explicit QXEventObserverFilter(QObject *responder)
        : QObject(responder) {}
    QHash<int, std::function<void(QEvent *)>> blocks;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const auto it = blocks.constFind(int(event->type()));
        if (m_handling || watched != parent() || it == blocks.cend()) return false;
        const auto block = *it; // the block may replace itself
        m_handling = true;
        const bool handled = watched->event(event);
        m_handling = false;
        block(event);
        return handled;
    }

private:
    bool m_handling = false;
};

QIcon qxControlImageNamed(const QString &name) {
    return QIcon(QPixmap::fromImage(QXImages::safeImageNamed(name)));
}

} // namespace

Q_DECLARE_METATYPE(QXControlHandlerBox)

// ---- buttons ------------------------------------------------------------------------------------

QXSystemButton *qx_buttonWithTitle(const QString &title, QObject *target, std::function<void()> action) {
    auto *button = new QXSystemButton;
    button->setText(title);
    qxControlConnect(button, target, std::move(action));
    return button;
}

QXSystemButton *qx_switchButtonWithTarget(QObject *target, std::function<void()> action) {
    auto *button = new QXSystemButton;
    qxControlConnect(button, target, std::move(action));
    button->setImageOnly(true);
    button->setCheckable(true);
    button->setBordered(false);
    button->setNoHighlights();
    button->setIcon(qxControlImageNamed(QStringLiteral("btn-off")));
    button->setAlternateImage(qxControlImageNamed(QStringLiteral("btn-on")));
    return button;
}

QXSystemButton *baseConfirmButton() {
    return baseConfirmButtonTitle(QString(), nullptr, {});
}

QXSystemButton *baseConfirmButtonTitle(const QString &title, QObject *target, std::function<void()> action) {
    auto *button = initSystemButtonTitle(title, target, std::move(action));
    button->yellowHighlightedStyle();
    button->setIgnoresMultiClick(true);
    return button;
}

QXSystemButton *baseCancelutton() {
    return baseCancelButtonTitle(QString(), nullptr, {});
}

QXSystemButton *baseCancelButtonTitle(const QString &title, QObject *target, std::function<void()> action) {
    auto *button = initSystemButtonTitle(title, target, std::move(action));
    setQx_backgroundColor(button, QXPalette::C514());
    button->setTitleColor(QXPalette::C105());
    button->setCornerRadius(3);
    button->setIgnoresMultiClick(true);
    return button;
}

QXSystemButton *initSystemButtonImage(const QIcon &image, QObject *target, std::function<void()> action) {
    auto *button = new QXSystemButton;
    imageOnlySystemButton(button);
    button->setIcon(image);
    qxControlConnect(button, target, std::move(action));
    return button;
}

QXSystemButton *initSystemButtonImage(const QIcon &image, const QIcon &alternateImage, QObject *target,
                                      std::function<void()> action) {
    auto *button = initSystemButtonImage(image, target, std::move(action));
    if (!alternateImage.isNull()) {
        button->setAlternateImage(alternateImage);
        button->setCheckable(true);
    }
    button->setNoHighlights();
    return button;
}

QXSystemButton *initSystemButtonTitle(const QString &title, QObject *target, std::function<void()> action) {
    auto *button = new QXSystemButton;
    button->setText(title);
    button->setBordered(false);
    qxControlConnect(button, target, std::move(action));
    button->setFocusPolicy(Qt::NoFocus);
    button->setNoHighlights();
    return button;
}

void imageOnlySystemButton(QXSystemButton *button) {
    if (!button) return;
    button->setImageOnly(true);
    button->setBordered(false);
    button->setNoHighlights();
}

// ---- alert values -------------------------------------------------------------------------------

void setActionHandler(QWidget *control, QXControlActionHandler handler) {
    if (control)
        control->setProperty(kControlActionHandlerProperty,
                             QVariant::fromValue(QXControlHandlerBox{std::move(handler)}));
}

QXControlActionHandler actionHandler(const QWidget *control) {
    if (!control) return {};
    return control->property(kControlActionHandlerProperty).value<QXControlHandlerBox>().handler;
}

void setCannotClose(QWidget *control, bool cannotClose) {
    if (control) control->setProperty(kControlCannotCloseProperty, cannotClose);
}

bool cannotClose(const QWidget *control) {
    return control && control->property(kControlCannotCloseProperty).toBool();
}

// ---- menus --------------------------------------------------------------------------------------

QAction *preferenceMenuItem(QMenuBar *menuBar) {
    if (!menuBar) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *main = qobject_cast<QMainWindow *>(window);
            if (main && main->menuWidget()) {
                menuBar = qobject_cast<QMenuBar *>(main->menuWidget());
                if (menuBar) break;
            }
        }
    }
    if (!menuBar || menuBar->actions().isEmpty()) return nullptr;
    QMenu *applicationMenu = menuBar->actions().first()->menu();
    if (!applicationMenu) return nullptr;
    for (QAction *item : applicationMenu->actions())
        if (item->objectName() == QLatin1String(kQXPreferenceMenuItemName)) return item;
    return nullptr;
}

double defaultTitleFontSize() {
    return 12;
}

QFont defaultTitleFont() {
    return QXDigitFont(defaultTitleFontSize());
}

QMenu *qxmenu(QWidget *parent) {
    return qxmenuWithTitle(QString(), parent);
}

QMenu *qxmenuWithTitle(const QString &title, QWidget *parent) {
    return qxmenuWithFontSize(defaultTitleFontSize(), title, parent);
}

QMenu *qxmenuWithFontSize(double size, QWidget *parent) {
    return qxmenuWithFontSize(size, QString(), parent);
}

QMenu *qxmenuWithFontSize(double size, const QString &title, QWidget *parent) {
    auto *menu = new QMenu(title, parent);
    menu->setFont(QXDigitFont(size));
    return menu;
}

void updateTitleFont(QMenu *menu) {
    if (menu) menu->setFont(defaultTitleFont());
}

QList<QAction *> qx_items(const QMenu *menu) {
    return menu ? menu->actions() : QList<QAction *>();
}

void qx_setItems(QMenu *menu, const QList<QAction *> &items) {
    if (!menu) return;
    menu->clear();
    for (QAction *item : items)
        if (item) menu->addAction(item);
}

QAction *itemWithTitle(const QString &title, std::function<void()> action, QObject *parent) {
    return itemWithTitle(title, std::move(action), QString(), parent);
}

QAction *itemWithTitle(const QString &title, std::function<void()> action, const QString &keyEquivalent,
                       QObject *parent) {
    auto *item = new QAction(title, parent);
    if (!keyEquivalent.isEmpty()) item->setShortcut(QKeySequence(keyEquivalent));
    if (action) QObject::connect(item, &QAction::triggered, item, [action = std::move(action)] { action(); });
    return item;
}

// ---- input --------------------------------------------------------------------------------------

bool isEnterKey(const QKeyEvent *event) {
    return event && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

void playFunk() {
    QApplication::beep();
}

void changeTextInputSourceToABC(QWidget *field) {
    if (field) field->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void eventObserver(QObject *responder, std::function<void(QEvent *)> block, QEvent::Type type) {
    if (!responder || !block || type == QEvent::None) return;
    auto *filter = responder->findChild<QXEventObserverFilter *>(QString(), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new QXEventObserverFilter(responder);
        responder->installEventFilter(filter);
    }
    filter->blocks.insert(int(type), std::move(block));
}

// ---- the clickable view -------------------------------------------------------------------------

QXClickableView::QXClickableView(QWidget *parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void QXClickableView::setDisableClick(bool disableClick) {
    m_disableClick = disableClick;
    setCursor(disableClick ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void QXClickableView::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) emit clicked();
}
