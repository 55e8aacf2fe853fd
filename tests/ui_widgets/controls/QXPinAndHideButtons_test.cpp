#include "ui/controls/QXModuleHideButton.h"
#include "ui/controls/QXPinButton.h"

#include "core/utilities/QXHook.h"
#include "core/utilities/QXLanguageUtil.h"
#include "ui/views/QXSplitView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

using PinCat = QXStatefulTrackingCategory;
using HideDir = QXModuleHideButton::ModuleHideDirection;

QString pinText(const char *key) {
    const QString text = localizedString(QString::fromLatin1(key));
    EXPECT_NE(text, QString::fromLatin1(key)); // the string tables have it
    return text;
}

// ---- the pin ------------------------------------------------------------------------------------

TEST(QXPinButton, WindowLevelFollowsThePinState) {
    struct Case {
        qint64 state, topLevel, level;
    };
    for (const Case c : {Case{1, 3, 3}, Case{0, 3, 0}, Case{1, 5, 5}, Case{1, 0, 0}, Case{-1, 3, 0}})
        EXPECT_EQ(QXPinButton::windowLevelFor(c.state, c.topLevel), c.level) << c.state << " " << c.topLevel;
}

TEST(QXPinButton, StateBeforeTheWindowIsAppliedWhenFirstShownThenFollowsEveryChange) {
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto *pin = new QXPinButton(nullptr, nullptr, &window);
    pin->setState(1);
    EXPECT_TRUE(pin->toolTip().isEmpty()); // the look only
    EXPECT_EQ(QXPinButton::windowLevel(&window), 0);

    window.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(pin->isViewDidAppeared());
    EXPECT_EQ(pin->toolTip(), pinText("desktop_comm_common_cancel_top"));
    EXPECT_EQ(QXPinButton::windowLevel(&window), 3);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(100, 100, 300, 200));

    // A new top level waits for the next change; a click toggles even without an action.
    pin->setTopLevel(5);
    EXPECT_EQ(QXPinButton::windowLevel(&window), 3);
    pin->click();
    EXPECT_EQ(pin->state(), 0);
    EXPECT_EQ(pin->toolTip(), pinText("desktop_comm_common_top"));
    EXPECT_EQ(QXPinButton::windowLevel(&window), 0);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    pin->click();
    EXPECT_EQ(QXPinButton::windowLevel(&window), 5);
}

TEST(QXPinButton, LooksPerStateFromThePinImages) {
    QXPinButton pin(nullptr, nullptr);
    struct Case {
        qint64 state;
        QXStatefulControlState control;
        const char *identifier;
    };
    const Case cases[] = {
        {0, QXStatefulControlState::normal, "images/general/pushpin_n"},
        {0, QXStatefulControlState::hover, "images/general/pushpin_h"},
        {0, QXStatefulControlState::click, "images/general/pushpin_h"},
        {1, QXStatefulControlState::normal, "images/general/pushpinOpen_n"},
        {1, QXStatefulControlState::hover, "images/general/pushpinOpen_h"},
        {1, QXStatefulControlState::click, "images/general/pushpinOpen_h"},
        {1, QXStatefulControlState::disable, "images/general/pushpinOpen_n"},
    };
    for (const Case &c : cases) {
        pin.setState(c.state);
        const std::optional<APPImage> image = pin.image(pin.trackingCategory(c.control));
        ASSERT_TRUE(image) << c.identifier;
        EXPECT_EQ(image->appearanceIdentifier, QString::fromLatin1(c.identifier));
    }
}

// ---- the module hide button -------------------------------------------------------------------

TEST(QXModuleHideButton, ArrowsByDirection) {
    struct Case {
        HideDir direction;
        const char *shown, *hidden;
    };
    const Case cases[] = {{HideDir::top, "Top", "Bottom"},
                          {HideDir::left, "Left", "Right"},
                          {HideDir::bottom, "Bottom", "Top"},
                          {HideDir::right, "Right", "Left"}};
    for (const Case &c : cases) {
        QXModuleHideButton button(c.direction, nullptr, nullptr);
        const QString shown = QString::fromLatin1(c.shown);
        const QString hidden = QString::fromLatin1(c.hidden);
        const auto identifier = [](const QString &edge, const char *letter) {
            return QStringLiteral("images/general/hide%1Module_%2").arg(edge, QLatin1String(letter));
        };
        const std::pair<qint64, QXStatefulControlState> looks[] = {{0, QXStatefulControlState::normal},
                                                                   {0, QXStatefulControlState::hover},
                                                                   {1, QXStatefulControlState::normal},
                                                                   {1, QXStatefulControlState::click}};
        const QString expected[] = {identifier(shown, "n"), identifier(shown, "h"), identifier(hidden, "n"),
                                    identifier(hidden, "h")};
        for (int i = 0; i < 4; ++i) {
            button.setState(looks[i].first);
            const std::optional<APPImage> image = button.image(button.trackingCategory(looks[i].second));
            ASSERT_TRUE(image);
            EXPECT_EQ(image->appearanceIdentifier, expected[i]) << c.shown << " " << i;
        }
    }
}

TEST(QXModuleHideButton, ToolTipsNameTheShortcutAndFollowItsReassignment) {
    QString assigned = QStringLiteral("(F4)");
    int lookups = 0;
    const QXHookOverride descriptions =
        QXShortcutDescriptionHook().override([&](const QString &key) -> std::optional<QString> {
            ++lookups;
            if (key != u"WZKOpenHideBottomColumnKey" || assigned.isEmpty()) return std::nullopt;
            return assigned;
        });
    const QString collapse = pinText("desktop_comm_common_collapse");
    const QString expand = pinText("desktop_comm_common_expand");

    QXModuleHideButton button(HideDir::bottom, nullptr, nullptr);
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(button.toolTip(), collapse);
    button.setState(1);
    EXPECT_EQ(button.toolTip(), expand);

    button.setShortcutkey(QStringLiteral("WZKOpenHideBottomColumnKey"));
    EXPECT_EQ(button.toolTip(), expand + QStringLiteral("(F4)"));
    button.setState(0);
    EXPECT_EQ(button.toolTip(), collapse + QStringLiteral("(F4)"));

    // Reassigned in the settings: the next refresh shows it.
    assigned = QStringLiteral("(F6)");
    button.updateAppearance(QXStatefulControlState::hover);
    EXPECT_EQ(button.toolTip(), collapse + QStringLiteral("(F6)"));
    // Removed: plain texts again.
    assigned.clear();
    button.updateAppearance(QXStatefulControlState::normal);
    EXPECT_EQ(button.toolTip(), collapse);
    EXPECT_EQ(button.shortCutToolTip(), std::nullopt);

    // No key: plain texts at once.
    assigned = QStringLiteral("(F4)");
    button.updateAppearance(QXStatefulControlState::normal);
    button.setShortcutkey(std::nullopt);
    EXPECT_EQ(button.toolTip(), collapse);
}

} // namespace
