// A text button with a small down triangle that opens a menu of options supplied by its delegate
// (screener and option list headers choosing a list, a market or a filter): nested sub-menus, and a
// check mark on every option whose name is the name of the option chosen last.
//
//     auto *button = new QXXPopUpButton(title, owner);   // owner: a QObject implementing
//                                                        // QXXPopUpButtonProtocol
//     button->setupSelectedModel(options.first());
//
// The look: title C103 at rest, C102 while selected or hovered; the triangle after the title; the
// digit font at 12. Closing the menu, chosen or not, puts the button back to its normal look.
#pragma once

#include "ui/controls/QXXButton.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QAction;

struct QXPopUpListOptionModel;
using QXPopUpListOptionModelPtr = std::shared_ptr<QXPopUpListOptionModel>;

struct QXPopUpListOptionModel {
    static constexpr quint64 separatorType = 1;
    quint64 type = 0; // 1: a separator line; anything else: an option
    QString name;     // the title, and what identifies the chosen option
    QList<QXPopUpListOptionModelPtr> subItems;
    QVariant representedObject;

    static QXPopUpListOptionModelPtr option(const QString &name, const QVariant &representedObject = {},
                                            const QList<QXPopUpListOptionModelPtr> &subItems = {});
    static QXPopUpListOptionModelPtr separator();
};

class QXXPopUpButton;

// What a delegate may answer; each is asked only when implemented.
class QXXPopUpButtonProtocol {
public:
    virtual ~QXXPopUpButtonProtocol() = default;
    // The options; none when not implemented.
    virtual std::optional<QList<QXPopUpListOptionModelPtr>>
    getPopUpListTitlesForPopUpButton(QXXPopUpButton *button) {
        Q_UNUSED(button);
        return std::nullopt;
    }
    virtual void popUpButton(QXXPopUpButton *button, const QXPopUpListOptionModelPtr &didSelectedModel) {
        Q_UNUSED(button);
        Q_UNUSED(didSelectedModel);
    }
};

class QXXPopUpButton : public QXXButton {
    Q_OBJECT
public:
    // initWithTitle:delegate: the delegate is held weakly and asked only when it implements
    // QXXPopUpButtonProtocol.
    explicit QXXPopUpButton(const QString &title, QObject *delegate = nullptr, QWidget *parent = nullptr);

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QXPopUpListOptionModelPtr selectedModel() const { return m_selectedModel; }
    void setupSelectedModel(const QXPopUpListOptionModelPtr &model) { m_selectedModel = model; }

    // Opens the menu of the delegate's options at menuOrigin(); nothing without options.
    void downListAction();
    // The menu of the options: separators for type 1, items titled by name (checked when the name
    // is the selected option's), sub-menus for options with sub-items, at every depth.
    QMenu *listMenu(const QList<QXPopUpListOptionModelPtr> &options, QWidget *parent = nullptr);
    // The chosen item: its option becomes the selected one, then the delegate hears of it.
    void menuItemAction(QAction *item);
    // The menu closed (chosen or not): back to the normal look.
    void menuDidClose();
    // The open menu, or null.
    QMenu *openMenu() const { return m_openMenu; }
    // Where the menu's top-left corner goes, in the button: 20 in from the right, 26 down.
    static QPoint menuOrigin(const QSize &buttonSize) { return QPoint(buttonSize.width() - 20, 26); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QXXPopUpButtonProtocol *protocolDelegate() const;

    QPointer<QObject> m_delegate;
    QXPopUpListOptionModelPtr m_selectedModel;
    QPointer<QMenu> m_openMenu;
};
