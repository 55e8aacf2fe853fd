#include "ui/popups/QXMarketLabel.h"
#include "ui/popups/QXPopUpButton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace QXPopUpButtonAndBadgesTest {

TEST(QXPopUpButton, PreviousSelectIndexIsTheLastIndexSelectedByCodeNotByTheUserOrByTitle) {
    QXPopUpButton button;
    button.addItemsWithTitles({"A", "B", "C", "D", "E"});
    EXPECT_EQ(button.previousSelectIndex(), 0); // on creation
    QList<QPair<int, int>> seen;                // (previous, selected) as the action sees them
    button.setTarget(nullptr, [&](QXPopUpButton *sender) {
        seen.append({sender->previousSelectIndex(), sender->indexOfSelectedItem()});
    });

    button.selectItemAtIndex(2);
    EXPECT_TRUE(seen.isEmpty()); // code does not send the action
    // The user picks item 4 from the list.
    button.setCurrentIndex(4);
    emit button.activated(4);
    EXPECT_EQ(seen, (QList<QPair<int, int>>{{2, 4}}));
    EXPECT_EQ(button.previousSelectIndex(), 2);

    button.selectItemWithTitle(QStringLiteral("B"));
    EXPECT_EQ(button.indexOfSelectedItem(), 1);
    EXPECT_EQ(button.previousSelectIndex(), 2);
    button.setPreviousSelectIndex(1);
    EXPECT_EQ(button.previousSelectIndex(), 1);

    for (const int index : {-1, 9}) { // none, and past the end: stored as given, nothing selected
        button.selectItemAtIndex(index);
        EXPECT_EQ(button.previousSelectIndex(), index);
        EXPECT_EQ(button.indexOfSelectedItem(), -1);
    }
}

TEST(QXMarketLabel, TheTagComesFromTheThreeTextsAndChangesInPlace) {
    // Three absent texts use the tag cached under "nil_nil_nil".
    QXMarketLabel blank;
    EXPECT_EQ(
        blank.config().identifier,
        QXIconConfig::tagConfigWithMarket(QStringLiteral("nil"), QStringLiteral("nil"), QStringLiteral("nil"))
            .identifier);
    EXPECT_EQ(blank.config().name, QStringLiteral("?"));

    // The enumerations: a market without a code counts as absent, a security type without one as "".
    const struct {
        std::optional<QXMarketType> market;
        std::optional<QXSecType> secType;
        QString name;
    } cases[] = {
        {QXMarketTypeUS, QXSecTypeSTK, "US"},
        {QXMarketTypeHK, QXSecTypeFUT, "FUT"}, // the security type first
        {QXMarketTypeUnknown, QXSecTypeSTK, "?"},
        {std::nullopt, std::nullopt, "?"},
        {QXMarketTypeUS, QXSecTypeUnknown, "US"},
    };
    for (const auto &c : cases) {
        QXMarketLabel label(c.market, c.secType, std::nullopt);
        EXPECT_EQ(label.config().name, c.name);
        EXPECT_EQ(label.config().height, 14);
        EXPECT_EQ(label.config().minWidth.value_or(0), 20);
        EXPECT_EQ(label.config().backgroundAlpha, 0.12);
    }

    QWidget host;
    auto *label =
        QXMarketLabel::labelOfMarket(QStringLiteral("US"), QStringLiteral("STK"), std::nullopt, &host);
    host.show();
    const QColor usColour = label->config().resolvedForeground();
    // The size follows the shown tag.
    const auto expectedWidth = [label] {
        const QXIconConfig &config = label->config();
        return int(std::ceil(QXIconLayout::intrinsicSize(config, qx_iconConfigTextWidth(config)).width()));
    };
    label->configureWithMarket(QStringLiteral("US"), QStringLiteral("FCN"), std::nullopt);
    EXPECT_EQ(label->config().name, QStringLiteral("FCN"));
    EXPECT_NE(label->config().resolvedForeground(), usColour);
    EXPECT_EQ(label->sizeHint().width(), expectedWidth());
    label->configureWithMarket(QStringLiteral("HK"), std::nullopt, std::nullopt);
    EXPECT_EQ(label->config().name, QStringLiteral("HK"));
    EXPECT_EQ(label->sizeHint().width(), expectedWidth());
}

TEST(QXAlertImageView, RemembersTheVersionItAnnounces) {
    QXAlertImageView dot;
    EXPECT_TRUE(dot.currentAlertVersion().isEmpty());
    dot.setCurrentAlertVersion(QStringLiteral("6.2.0"));
    EXPECT_EQ(dot.currentAlertVersion(), QStringLiteral("6.2.0"));
}

} // namespace QXPopUpButtonAndBadgesTest
