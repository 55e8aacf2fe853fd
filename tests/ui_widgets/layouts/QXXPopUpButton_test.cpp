// The pop-up list button: its menu from the delegate's options (separators, sub-menus at any
// depth), check marks by name, the choice reported and remembered, and the look after closing.
#include "ui/controls/QXXPopUpButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>

namespace qx_popup_list_button_test {

using Options = QList<QXPopUpListOptionModelPtr>;

class ListOwner : public QObject, public QXXPopUpButtonProtocol {
public:
    std::optional<Options> getPopUpListTitlesForPopUpButton(QXXPopUpButton *) override { return options; }
    void popUpButton(QXXPopUpButton *, const QXPopUpListOptionModelPtr &model) override {
        chosen.append(model);
    }
    Options options;
    Options chosen;
};

// The delegate hears choices but has no list.
class Listener : public QObject, public QXXPopUpButtonProtocol {};

QStringList describe(const QMenu *menu) {
    QStringList lines;
    for (QAction *action : menu->actions()) {
        QString line = action->isSeparator() ? QStringLiteral("---") : action->text();
        if (action->isChecked()) line += QStringLiteral(" ✓");
        if (action->menu()) line += QStringLiteral(" [") + describe(action->menu()).join(u", ") + u']';
        lines.append(line);
    }
    return lines;
}

QAction *itemNamed(const QMenu *menu, const QString &name) {
    for (QAction *action : menu->actions()) {
        if (action->text() == name) return action;
        if (action->menu())
            if (QAction *inner = itemNamed(action->menu(), name)) return inner;
    }
    return nullptr;
}

struct Fixture {
    Fixture() {
        b1 = QXPopUpListOptionModel::option(QStringLiteral("B1"), 11);
        owner.options = {
            QXPopUpListOptionModel::option(QStringLiteral("A"), 1), QXPopUpListOptionModel::separator(),
            QXPopUpListOptionModel::option(QStringLiteral("B"), 2,
                                           {b1, QXPopUpListOptionModel::option(QStringLiteral("B2"), 12)})};
    }
    ListOwner owner;
    QXPopUpListOptionModelPtr b1;
    QXXPopUpButton button{QStringLiteral("Market"), &owner};
};

TEST(QXXPopUpButton, BuildsTheMenuAndMarksTheChoiceByName) {
    Fixture f;
    std::unique_ptr<QMenu> menu(f.button.listMenu(f.owner.options));
    EXPECT_EQ(describe(menu.get()),
              (QStringList{QStringLiteral("A"), QStringLiteral("---"), QStringLiteral("B [B1, B2]")}));

    // Choosing B1 in the sub-menu reports it and puts the mark on it the next time.
    f.button.menuItemAction(itemNamed(menu.get(), QStringLiteral("B1")));
    ASSERT_EQ(f.owner.chosen.size(), 1);
    EXPECT_EQ(f.owner.chosen[0], f.b1);
    EXPECT_EQ(f.owner.chosen[0]->representedObject, 11);
    EXPECT_EQ(f.button.selectedModel(), f.b1);
    menu.reset(f.button.listMenu(f.owner.options));
    EXPECT_EQ(describe(menu.get()),
              (QStringList{QStringLiteral("A"), QStringLiteral("---"), QStringLiteral("B [B1 ✓, B2]")}));

    // Two options of one name both show the mark.
    const Options twins = {QXPopUpListOptionModel::option(QStringLiteral("Same"), 1),
                           QXPopUpListOptionModel::option(QStringLiteral("Same"), 2),
                           QXPopUpListOptionModel::option(QStringLiteral("Other"))};
    f.button.setupSelectedModel(twins[1]);
    menu.reset(f.button.listMenu(twins));
    EXPECT_EQ(describe(menu.get()),
              (QStringList{QStringLiteral("Same ✓"), QStringLiteral("Same ✓"), QStringLiteral("Other")}));
}

TEST(QXXPopUpButton, OpensOnlyWithOptionsAndClosesToTheNormalLook) {
    Fixture f;
    f.button.resize(90, 22);
    f.button.show();
    f.button.downListAction();
    ASSERT_TRUE(f.button.openMenu());
    EXPECT_EQ(describe(f.button.openMenu()).size(), 3);
    EXPECT_EQ(QXXPopUpButton::menuOrigin(f.button.size()), QPoint(70, 26));

    // Dismissed without a choice: nothing chosen, the normal look back.
    f.button.setButtonState(QXXButtonState::selected);
    f.button.openMenu()->hide();
    EXPECT_EQ(f.button.buttonState(), QXXButtonState::normal);
    EXPECT_EQ(f.button.mouseEnterdPreviewState(), QXXButtonState::normal);
    EXPECT_FALSE(f.button.isChecked());
    EXPECT_EQ(f.button.selectedModel(), nullptr);
    EXPECT_TRUE(f.owner.chosen.isEmpty());

    // A delegate without a list (or none, or one gone): pressing does nothing.
    Listener listener;
    QXXPopUpButton quiet(QStringLiteral("Quiet"), &listener);
    quiet.downListAction();
    EXPECT_EQ(quiet.openMenu(), nullptr);
    auto gone = std::make_unique<ListOwner>();
    QXXPopUpButton orphan(QStringLiteral("Orphan"), gone.get());
    gone.reset();
    orphan.downListAction();
    EXPECT_EQ(orphan.openMenu(), nullptr);
}

} // namespace qx_popup_list_button_test
