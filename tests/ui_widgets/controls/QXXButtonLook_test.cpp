#include "ui/controls/QXXButtonLook.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using S = QXXButtonState;

// Runs a script of events and checks the shown look and both remembered looks after it.
struct LookCase {
    const char *name;
    QStringList events;
    S shown;
    S enterPreview;
    S disablePreview;
};

void runLookEvent(QXXButtonLook &look, const QString &event) {
    if (event == "enter")
        look.pointerEntered(true);
    else if (event == "enterDisabled")
        look.pointerEntered(false);
    else if (event == "exit")
        look.pointerExited();
    else if (event == "clickOn")
        look.clicked(true);
    else if (event == "clickOff")
        look.clicked(false);
    else if (event == "enable")
        look.setEnabled(true);
    else if (event == "disable")
        look.setEnabled(false);
    else if (event == "selected")
        look.setSelectedState();
    else if (event == "normal")
        look.setNormalState();
    else if (event == "clearPreview")
        look.clearPreviewState();
    else if (event == "clearMouseEnter")
        look.clearMouseEnterState();
    else if (event == "showSelected")
        look.setButtonState(S::selected);
    else
        ADD_FAILURE() << "unknown event " << event.toStdString();
}

TEST(QXXButtonLook, EventsMoveTheShownAndRememberedLooks) {
    const LookCase cases[] = {
        {"creation", {}, S::normal, S::normal, S::normal},
        {"hover and back", {"enter", "exit"}, S::normal, S::normal, S::normal},
        {"entering twice keeps the look to return to", {"enter", "enter"}, S::hover, S::normal, S::normal},
        {"entering a disabled button", {"disable", "enterDisabled"}, S::disabled, S::disabled, S::normal},
        {"a click on inside shows selected, not hover",
         {"enter", "clickOn"},
         S::selected,
         S::selected,
         S::selected},
        {"after a click the hover returns on the next entry",
         {"enter", "clickOn", "exit", "enter"},
         S::hover,
         S::selected,
         S::selected},
        {"a click off", {"selected", "enter", "clickOff"}, S::normal, S::normal, S::normal},
        {"disabling a hovered button", {"enter", "disable"}, S::disabled, S::normal, S::normal},
        {"enabling shows the committed look, not hover",
         {"selected", "enter", "disable", "enable"},
         S::selected,
         S::selected,
         S::selected},
        {"clearPreview keeps the shown look",
         {"selected", "clearPreview"},
         S::selected,
         S::normal,
         S::normal},
        {"clearPreview then enable",
         {"selected", "clearPreview", "disable", "enable"},
         S::normal,
         S::normal,
         S::normal},
        {"clearMouseEnter remembers the shown look for exit",
         {"enter", "clearMouseEnter", "exit"},
         S::hover,
         S::hover,
         S::normal},
        {"setButtonState leaves the remembered looks",
         {"showSelected", "enter", "exit"},
         S::selected,
         S::selected,
         S::normal},
        {"setNormalState", {"selected", "normal"}, S::normal, S::normal, S::normal},
    };
    for (const LookCase &c : cases) {
        QXXButtonLook look;
        for (const QString &event : c.events)
            runLookEvent(look, event);
        EXPECT_EQ(look.shown(), c.shown) << c.name;
        EXPECT_EQ(look.mouseEnterdPreviewState(), c.enterPreview) << c.name;
        EXPECT_EQ(look.cacheDisablePreviewState(), c.disablePreview) << c.name;
    }
}

QXXButtonLookRecord lookRecord(const QString &title, const QColor &background = QColor(),
                               bool withTitleColor = false) {
    QXXButtonLookRecord record;
    record.appearance.title = title;
    if (background.isValid()) {
        record.appearance.backgroundColor = background;
        record.hasBackgroundColor = true;
    }
    if (withTitleColor) {
        record.appearance.titleColor = QColor(Qt::green);
        record.hasTitleColor = true;
    }
    return record;
}

// Only the selected look falls back to the normal look's values.
TEST(QXXButtonLook, OnlySelectedFallsBackToNormal) {
    QMap<unsigned, QXXButtonLookRecord> records;
    records[unsigned(S::normal)] = lookRecord("N", Qt::red, true);
    records[unsigned(S::selected)] = lookRecord(QString(), Qt::blue);
    records[unsigned(S::hover)] = QXXButtonLookRecord();

    const auto selected = QXXButtonLook::resolve(records, S::selected);
    ASSERT_TRUE(selected.backgroundColor && selected.titleColor && selected.title);
    EXPECT_EQ(selected.backgroundColor->color, QColor(Qt::blue)); // its own wins
    EXPECT_EQ(selected.titleColor->color, QColor(Qt::green));     // the normal look's
    EXPECT_EQ(*selected.title, "N");
    EXPECT_FALSE(selected.image);
    EXPECT_FALSE(selected.attibutedTitle);

    for (S state : {S::hover, S::disabled}) { // an empty record and none at all
        const auto look = QXXButtonLook::resolve(records, state);
        EXPECT_FALSE(look.backgroundColor || look.titleColor || look.title || look.image ||
                     look.attibutedTitle)
            << int(state);
    }

    // A colour set to none is present: it is applied (as none), not skipped.
    QXXButtonLookRecord cleared;
    cleared.hasBackgroundColor = true;
    records[unsigned(S::hover)] = cleared;
    const auto hover = QXXButtonLook::resolve(records, S::hover);
    ASSERT_TRUE(hover.backgroundColor);
    EXPECT_FALSE(hover.backgroundColor->color.isValid());

    // Without a normal record the selected look has only its own values.
    records.remove(unsigned(S::normal));
    const auto alone = QXXButtonLook::resolve(records, S::selected);
    EXPECT_TRUE(alone.backgroundColor);
    EXPECT_FALSE(alone.titleColor);
    EXPECT_FALSE(alone.title);
}

} // namespace
