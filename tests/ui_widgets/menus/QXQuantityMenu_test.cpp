#include "ui/controls/QXQuantityMenu.h"

#include "core/security/QXSecurity.h"
#include "core/utilities/QXLanguageUtil.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QValidator>

#include <memory>

namespace QXQuantityMenuTest {

namespace {

using Row = QXQuantityMenuRow;
using Kind = QXQuantityMenuRow::Kind;

qx::Decimal dec(const char *text) {
    return qx::Decimal::fromString(text);
}

QXTradeEstimateItem estimate(const QString &name, QList<QXTradeEstimateEntry> entries, bool enabled = true) {
    QXTradeEstimateItem item;
    item.isEnabled = enabled;
    item.menuEntries = [name, entries](const QXSecurity *, int) {
        QList<QXTradeEstimateEntry> named = entries;
        for (QXTradeEstimateEntry &e : named)
            e.label = name + QLatin1Char(' ') + e.label;
        return named;
    };
    return item;
}

QXTradeEstimateItem full(const QString &name) {
    return estimate(name, {{QStringLiteral("all"), dec("300"), name}});
}

QXTradeEstimateModel allSections() {
    QXTradeEstimateModel model;
    model.cashItem = full(QStringLiteral("cash"));
    model.consolidatedCashItem = full(QStringLiteral("consolidated"));
    model.buyingPowerItem = full(QStringLiteral("power"));
    model.marginItem = full(QStringLiteral("margin"));
    return model;
}

// The item rows' tags in order, with "|" for a separator.
QStringList outline(const QList<Row> &rows) {
    QStringList out;
    for (const Row &row : rows) {
        if (row.kind == Kind::separator)
            out << QStringLiteral("|");
        else if (row.kind == Kind::gap)
            out << QStringLiteral("_");
        else
            out << (row.tag.isEmpty() ? row.title : row.tag);
    }
    return out;
}

std::shared_ptr<QXSecurity> security(const char *market, const char *secType) {
    return std::make_shared<QXSecurity>(QString::fromLatin1(market), QStringLiteral("X"),
                                        QString::fromLatin1(secType));
}

} // namespace

TEST(QuantityMenuContents, EstimateSectionsByOptionsSecurityAndAction) {
    const auto stock = security("US", "STK");
    const auto bond = security("US", "BOND");
    QXTradeEstimateModel noConsolidated = allSections();
    noConsolidated.consolidatedCashItem->isEnabled = false;
    const std::optional<QXTradeEstimateItem> position = full(QStringLiteral("position"));
    struct Case {
        const char *name;
        std::optional<QXTradeEstimateModel> model;
        const QXSecurity *security;
        int action;
        unsigned options;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"all, buying a stock",
         allSections(),
         stock.get(),
         0,
         1,
         {"cash", "|", "consolidated", "|", "power", "|", "margin", "|", "position"}},
        {"bond sell: no margin",
         allSections(),
         bond.get(),
         1,
         1,
         {"cash", "|", "consolidated", "|", "power", "|", "position"}},
        {"bond buy keeps margin",
         allSections(),
         bond.get(),
         0,
         1,
         {"cash", "|", "consolidated", "|", "power", "|", "margin", "|", "position"}},
        {"consolidated disabled",
         noConsolidated,
         stock.get(),
         0,
         1,
         {"cash", "|", "power", "|", "margin", "|", "position"}},
        {"bit 0 clear: nothing, not even the position", allSections(), stock.get(), 0, 0x100, {}},
        {"no estimates: the position alone", std::nullopt, stock.get(), 0, 1, {"position"}},
    };
    for (const Case &c : cases) {
        const QList<Row> rows = QXQuantityMenuContents::estimateSections(c.model, position, c.security,
                                                                         c.action, c.options, false, false);
        EXPECT_EQ(outline(rows), c.expected) << c.name;
    }
    // A menu that already has rows gets a separator before the first section.
    EXPECT_EQ(outline(QXQuantityMenuContents::estimateSections(std::nullopt, position, stock.get(), 0, 1,
                                                               true, false)),
              (QStringList{"|", "position"}));
}

TEST(QuantityMenuContents, EstimateEntriesSkipLaterZerosAndShowMagnitudes) {
    const auto stock = security("US", "STK");
    const QString unit = stock->priceUnit();
    const QXTradeEstimateItem split =
        estimate(QStringLiteral("cash"), {{QStringLiteral("all"), dec("300"), QStringLiteral("a")},
                                          {QStringLiteral("half"), dec("0"), QStringLiteral("h")},
                                          {QStringLiteral("quarter"), dec("0.4"), QStringLiteral("q")}});
    // Whole numbers turn 0.4 into 0, which is then skipped.
    EXPECT_EQ(outline(QXQuantityMenuContents::estimateEntries(split, stock.get(), 0, true, false, false)),
              (QStringList{"a"}));
    EXPECT_EQ(outline(QXQuantityMenuContents::estimateEntries(split, stock.get(), 0, false, false, false)),
              (QStringList{"a", "q"}));
    // The first entry shows even at 0; a negative quantity shows its magnitude.
    const QXTradeEstimateItem firstZero =
        estimate(QStringLiteral("pos"), {{QStringLiteral("all"), dec("0"), QStringLiteral("z")},
                                         {QStringLiteral("half"), dec("-200"), QStringLiteral("n")}});
    const QList<Row> rows =
        QXQuantityMenuContents::estimateEntries(firstZero, stock.get(), 1, false, false, false);
    ASSERT_EQ(outline(rows), (QStringList{"z", "n"}));
    EXPECT_EQ(rows[1].value, QStringLiteral("（200") + unit + QStringLiteral("）"));
    EXPECT_EQ(rows[1].title, QStringLiteral("pos half"));
    EXPECT_EQ(rows[1].actionType, QXQuantityMenuActionType::positionType);
    EXPECT_EQ(rows[1].representedObject,
              QVariant(QVariantList{QVariant::fromValue(dec("200")), QStringLiteral("n")}));
    // English puts one space before the unit; grouping applies.
    const QXTradeEstimateItem big =
        estimate(QStringLiteral("cash"), {{QStringLiteral("all"), dec("-1234567"), QString()}});
    EXPECT_EQ(QXQuantityMenuContents::estimateEntries(big, stock.get(), 0, false, false, true).at(0).value,
              QStringLiteral("（1,234,567 ") + unit + QStringLiteral("）"));
    // Without a security the unit is the localised shares word, never empty.
    EXPECT_FALSE(QXQuantityMenuContents::unitText(nullptr, false).isEmpty());
}

TEST(QuantityMenuContents, AmountRowGates) {
    const auto stock = security("HK", "STK");
    const auto option = security("US", "OPT");
    const auto futures = security("US", "FUT");
    const auto multiLeg = security("US", "MLEG");
    const auto bond = security("US", "BOND");
    struct Case {
        const char *name;
        QString account;
        bool institution;
        bool group;
        const QXSecurity *security;
        bool offered;
    };
    const QList<Case> cases = {
        {"a stock", "margin", false, false, stock.get(), true},
        {"no security", "cash", false, false, nullptr, true},
        {"broker-linked ib…", "ibMargin", false, false, stock.get(), false},
        {"broker-linked nd", "nd", false, false, stock.get(), false},
        {"broker-linked fd", "fd", false, false, stock.get(), false},
        {"institution group", "bs", true, true, stock.get(), false},
        {"institution account", "bs", true, false, stock.get(), true},
        {"group flag without an institution login", "margin", false, true, stock.get(), true},
        {"derivative", "margin", false, false, option.get(), false},
        {"futures", "margin", false, false, futures.get(), false},
        {"multi-leg", "margin", false, false, multiLeg.get(), false},
        {"bond", "margin", false, false, bond.get(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXQuantityMenuContents::offersAmountRow(c.account, c.institution, c.group, c.security),
                  c.offered)
            << c.name;
}

TEST(QuantityMenuContents, AmountRowText) {
    struct Case {
        std::optional<QString> amount;
        QString shown;
        bool reset;
    };
    const QList<Case> cases = {
        {QStringLiteral("1000000000000000"), QStringLiteral("1000000000000000"), false}, // exactly 10^15
        {QStringLiteral("2000000000000000"), QStringLiteral("0"), true},
        {QStringLiteral("12a"), QStringLiteral("0"), true},
        {QStringLiteral("1500.5"), QStringLiteral("1500.5"), false},
        {std::nullopt, QStringLiteral("0"), false},
    };
    for (const Case &c : cases) {
        bool reset = !c.reset;
        EXPECT_EQ(QXQuantityMenuContents::amountRowText(c.amount, &reset), c.shown)
            << c.amount.value_or("none").toStdString();
        EXPECT_EQ(reset, c.reset) << c.amount.value_or("none").toStdString();
    }
}

TEST(QuantityMenuContents, MostUsedQuantities) {
    const QVariantMap info{
        {QStringLiteral("list"), QVariantList{QVariant::fromValue(dec("100")), QVariant::fromValue(dec("0")),
                                              QVariant::fromValue(dec("1500"))}},
        {QStringLiteral("localizedUnit"), QStringLiteral(" shares")},
        {QStringLiteral("market"), QStringLiteral("US")}};
    const QList<Row> rows = QXQuantityMenuContents::commonQuantityRows(info, false);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].kind, Kind::separator);
    // Numbered by their place in the list: the zero keeps its number.
    EXPECT_TRUE(rows[1].title.endsWith(QStringLiteral(" 1")));
    EXPECT_TRUE(rows[2].title.endsWith(QStringLiteral(" 3")));
    EXPECT_EQ(rows[2].value, QStringLiteral("（1,500 shares）"));
    EXPECT_EQ(rows[2].actionType, QXQuantityMenuActionType::amountType);
    EXPECT_EQ(rows[2].representedObject, QVariant(QVariantList{QVariant::fromValue(dec("1500")), QString()}));
    EXPECT_EQ(rows[3].kind, Kind::gap);
    EXPECT_TRUE(rows[4].isSettingsEntry);
    EXPECT_EQ(rows[4].actionType, QXQuantityMenuActionType::setType);
    EXPECT_EQ(rows[4].representedObject, QVariant(QStringLiteral("US")));
    EXPECT_EQ(rows[5].kind, Kind::gap);
    // Hidden settings entry: the same without it; with nothing positive, no rows at all.
    EXPECT_EQ(QXQuantityMenuContents::commonQuantityRows(info, true).size(), 5);
    QVariantMap zeros = info;
    zeros[QStringLiteral("list")] = QVariantList{QVariant::fromValue(dec("0"))};
    EXPECT_TRUE(QXQuantityMenuContents::commonQuantityRows(zeros, true).isEmpty());
    EXPECT_EQ(QXQuantityMenuContents::commonQuantityRows(zeros, false).size(), 4);
    // Missing parts: nothing.
    for (const char *key : {"list", "localizedUnit", "market"}) {
        QVariantMap partial = info;
        partial.remove(QString::fromLatin1(key));
        EXPECT_TRUE(QXQuantityMenuContents::commonQuantityRows(partial, false).isEmpty()) << key;
    }
    EXPECT_TRUE(QXQuantityMenuContents::commonQuantityRows(std::nullopt, false).isEmpty());
}

TEST(QuantityMenuContents, MostUsedInfoComesFromTheStore) {
    const auto stock = security("HK", "STK");
    EXPECT_EQ(QXQuantityMenuContents::mostUsedQuantityInfo(nullptr, false), std::nullopt);
    EXPECT_EQ(QXQuantityMenuContents::mostUsedQuantityInfo(stock.get(), false), std::nullopt);
    QXTradeQuantityManager::shared().setMostUsedModel(
        QStringLiteral("HK"), QStringLiteral("STK"),
        QXTradeMostUsedQuantityModel{std::nullopt, QStringLiteral("HK")});
    EXPECT_EQ(QXQuantityMenuContents::mostUsedQuantityInfo(stock.get(), false), std::nullopt);
    QXTradeQuantityManager::shared().setMostUsedModel(
        QStringLiteral("HK"), QStringLiteral("STK"),
        QXTradeMostUsedQuantityModel{QList<qx::Decimal>{dec("500")}, QStringLiteral("HK")});
    const std::optional<QVariantMap> info = QXQuantityMenuContents::mostUsedQuantityInfo(stock.get(), true);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value(QStringLiteral("market")), QVariant(QStringLiteral("HK")));
    EXPECT_EQ(info->value(QStringLiteral("localizedUnit")),
              QVariant(QStringLiteral(" ") + stock->priceUnit()));
    EXPECT_EQ(info->value(QStringLiteral("list")).toList().size(), 1);
    QXTradeQuantityManager::shared().setMostUsedModel(QStringLiteral("HK"), QStringLiteral("STK"),
                                                      std::nullopt);
}

namespace {

struct Adopter : QXTradeAmountInputViewAdaptor {
    std::unique_ptr<QMenu> menu = std::make_unique<QMenu>();
    std::optional<QXTradeEstimateModel> estimates;
    std::shared_ptr<QXSecurity> shown;
    QMenu *contextMenu() const override { return menu.get(); }
    std::optional<QXTradeEstimateModel> estimateQuantity() const override { return estimates; }
    std::shared_ptr<QXSecurity> security() const override { return shown; }
};

} // namespace

TEST(QuantityMenu, TheAdopterMenuAndItsClicks) {
    Adopter adopter;
    adopter.shown = security("US", "STK");
    adopter.estimates = allSections();
    QObject lifetime;
    QStringList typed;
    int resets = 0;
    adopter.buildAmountMenu(
        nullptr, [&](const QString &text) { typed << text; }, QStringLiteral("2000000000000000"),
        [&] { ++resets; }, &lifetime);
    EXPECT_EQ(resets, 1);
    QList<QAction *> actions = adopter.menu->actions();
    ASSERT_EQ(actions.size(), 2); // the row and its separator
    auto *amountRow = qobject_cast<QXAmountOrderMenuItemView *>(qx_menuRowView(actions[0]));
    ASSERT_NE(amountRow, nullptr);
    EXPECT_EQ(amountRow->text(), QStringLiteral("0"));
    // The field takes plain decimals only.
    const QValidator *validator = amountRow->textField()->validator();
    ASSERT_NE(validator, nullptr);
    for (const auto &[text, accepted] :
         {std::pair{"12.5", true}, std::pair{"12a", false}, std::pair{"-3", false}}) {
        QString typed = QString::fromLatin1(text);
        int at = typed.size();
        EXPECT_EQ(validator->validate(typed, at) != QValidator::Invalid, accepted) << text;
    }
    amountRow->textField()->setText(QString());
    emit amountRow->textField()->textEdited(QStringLiteral("12"));
    EXPECT_EQ(typed, QStringList{QStringLiteral("12")});

    QList<QXQuantityMenuItem *> clicked;
    adopter.buildQuantityMenu(full(QStringLiteral("position")), 0, 1, nullptr,
                              [&](QXQuantityMenuItem *item) { clicked << item; });
    actions = adopter.menu->actions();
    // amount, separator, then cash | consolidated | power | margin | position with a separator before each.
    ASSERT_EQ(actions.size(), 2 + 10);
    EXPECT_TRUE(actions[2]->isSeparator());
    auto *cash = qobject_cast<QXQuantityMenuItem *>(actions[3]);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->itemView()->size(), QSize(240, 22));
    cash->trigger();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0], cash);
}

} // namespace QXQuantityMenuTest
