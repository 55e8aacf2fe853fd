#include "terminal/app/shell/QXMainTabModel.h"
#include "terminal/app/shell/QXMainTabbarActionView.h"

#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

namespace {

using Modules = QList<quint64>;

Modules numbers(const QList<QXMainModuleName> &modules) {
    Modules out;
    for (QXMainModuleName module : modules)
        out.append(module);
    return out;
}

QXMainTabUser individual() {
    return {};
}

QXMainTabUser institution(const QString &category = QStringLiteral("STL"), qint64 master = 0) {
    QXMainTabUser user;
    user.institutionLogin = true;
    user.category = category;
    user.masterAccountCategoryType = master;
    return user;
}

QXMainTabUser socialOnly(bool institutionLogin = false) {
    QXMainTabUser user = institutionLogin ? institution() : individual();
    user.threeLoginOnly = true;
    return user;
}

QXMainTabUser hiding(QXMainTabUser user, const QStringList &keys) {
    for (const QString &key : keys)
        user.i18nItems.insert(key, true);
    return user;
}

qx::Value saved(const QVariantList &values) {
    return values;
}

QXMainTabModel built(const QXMainTabUser &user, const qx::Value &order = {}, bool quant = true) {
    QXMainTabModel model;
    model.initData(user, order, quant);
    return model;
}

// ---- the list --------------------------------------------------------------------------------

TEST(QXMainTabModel, TheListFollowsUserKindSwitchesSavedOrderAndQuant) {
    struct Case {
        const char *name;
        QXMainTabUser user;
        qx::Value order;
        bool quant;
        Modules expected;
    };
    const QList<Case> cases{
        {"individual, default order", individual(), {}, true, {1, 2, 3, 7, 8, 4, 6, 5}},
        {"individual, quant off", individual(), {}, false, {1, 2, 3, 7, 8, 4, 6}},
        {"saved quant, stock, market first", individual(), saved({5, 1, 2}), true, {5, 1, 2, 3, 7, 8, 4, 6}},
        {"saved order without quant keeps quant appended",
         individual(),
         saved({2, 1}),
         true,
         {2, 1, 3, 7, 8, 4, 6, 5}},
        {"saved junk, duplicates and unknown numbers dropped",
         individual(),
         saved({99, QStringLiteral("x"), 4, 4, 0, -3, 1.5, 1}),
         true,
         {4, 1, 2, 3, 7, 8, 6, 5}},
        {"saved empty list", individual(), saved({}), true, {1, 2, 3, 7, 8, 4, 6, 5}},
        {"saved not a list",
         individual(),
         qx::Value(QStringLiteral("5,1,2")),
         true,
         {1, 2, 3, 7, 8, 4, 6, 5}},
        {"saved module the user may not see",
         institution(QStringLiteral("X")),
         saved({7, 8, 6}),
         true,
         {6, 1, 2, 3, 4, 5}},
        {"institution STL", institution(), {}, true, {1, 2, 3, 8, 4, 6, 5}},
        {"institution other category", institution(QStringLiteral("ABC")), {}, true, {1, 2, 3, 4, 6, 5}},
        {"institution STL, master category 5",
         institution(QStringLiteral("STL"), 5),
         {},
         true,
         {1, 2, 3, 4, 6, 5}},
        {"social-only individual", socialOnly(), {}, true, {1, 2, 3, 7, 6, 5}},
        {"social-only institution keeps assets", socialOnly(true), {}, true, {1, 2, 3, 4, 6, 5}},
        {"IPO, community and component hidden",
         hiding(individual(), {QStringLiteral("i18n_pc_ipo"), QStringLiteral("i18n_pc_community"),
                               QStringLiteral("i18n_pc_component_ver6.5")}),
         {},
         true,
         {1, 2, 3, 4, 5}},
        {"quant hidden ignores the preference",
         hiding(individual(), {QStringLiteral("i18n_pc_quant_v1")}),
         {},
         true,
         {1, 2, 3, 7, 8, 4, 6}},
        {"quant hidden drops a saved quant",
         hiding(individual(), {QStringLiteral("i18n_pc_quant_v1")}),
         saved({5, 1}),
         true,
         {1, 2, 3, 7, 8, 4, 6}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numbers(built(c.user, c.order, c.quant).modules()), c.expected) << c.name;
}

TEST(QXMainTabModel, TheQuantPreferenceAppendsOrRemovesQuantUnlessHidden) {
    QXMainTabModel model = built(individual(), saved({5, 1, 2}), true);
    ASSERT_EQ(model.switchTo(QXMainModuleNameQuant), QXMainTabModel::Switch::switched);

    // Off while the quant page shows: stock first, then quant goes.
    QXMainTabModel::QuantUpdate off = model.quantUpdate(false, QXMainModuleNameQuant);
    EXPECT_TRUE(off.applies);
    EXPECT_TRUE(off.selectStockFirst);
    EXPECT_TRUE(off.changed);
    model.switchTo(QXMainModuleNameStock);
    model.applyQuant(false);
    EXPECT_EQ(numbers(model.modules()), (Modules{1, 2, 3, 7, 8, 4, 6}));
    EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameStock);
    EXPECT_EQ(model.selectedIndex(), 0);

    // On again: quant at the end.
    EXPECT_FALSE(model.quantUpdate(true, QXMainModuleNameStock).selectStockFirst);
    model.applyQuant(true);
    EXPECT_EQ(numbers(model.modules()), (Modules{1, 2, 3, 7, 8, 4, 6, 5}));
    EXPECT_FALSE(model.quantUpdate(true, QXMainModuleNameStock).changed);

    QXMainTabModel hidden = built(hiding(individual(), {QStringLiteral("i18n_pc_quant_v1")}));
    EXPECT_FALSE(hidden.quantUpdate(true, QXMainModuleNameStock).applies);
    hidden.applyQuant(true);
    EXPECT_FALSE(hidden.indexOf(QXMainModuleNameQuant));
}

// ---- availability and selection --------------------------------------------------------------

TEST(QXMainTabModel, AssetsOfAnInstitutionWithoutValidDataCannotBeOpenedByClickSwitchOrDrag) {
    QXMainTabUser user = institution();
    user.institutionHasValidData = false;
    QXMainTabModel model = built(user, saved({2, 1})); // market, stock, news, IPO, assets, component, quant
    model.switchTo(QXMainModuleNameMarket);
    const int assets = *model.indexOf(QXMainModuleNameAsset);

    EXPECT_FALSE(model.isAvailable(QXMainModuleNameAsset));
    EXPECT_FALSE(model.userSelect(assets));
    EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameStock); // falls back to stock
    EXPECT_EQ(model.switchTo(QXMainModuleNameAsset), QXMainTabModel::Switch::unavailable);
    EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameStock);
    EXPECT_FALSE(model.canDrag(assets));
    EXPECT_EQ(model.syncedModule(QXMainModuleNameAsset), QXMainModuleNameStock);

    user.institutionHasValidData = true;
    QXMainTabModel valid = built(user);
    EXPECT_EQ(valid.switchTo(QXMainModuleNameAsset), QXMainTabModel::Switch::switched);
    EXPECT_TRUE(built(individual()).isAvailable(QXMainModuleNameAsset));
}

TEST(QXMainTabModel, SwitchesPreviousNextAndBack) {
    QXMainTabModel model = built(individual(), {}, false); // 1 2 3 7 8 4 6
    EXPECT_EQ(model.switchTo(QXMainModuleNameQuant), QXMainTabModel::Switch::missing);
    EXPECT_FALSE(model.previous()); // nothing selected
    model.select(0);
    EXPECT_EQ(model.switchTo(QXMainModuleNameStock), QXMainTabModel::Switch::current);
    EXPECT_FALSE(model.previous()); // top: no wrap
    EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameStock);
    model.select(model.count() - 1);
    EXPECT_FALSE(model.next()); // bottom: no wrap
    EXPECT_TRUE(model.previous());
    EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameAsset);
    EXPECT_TRUE(model.next());
    EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameComponent);

    // Stock → market, then back twice returns to where it started.
    model.switchTo(QXMainModuleNameStock);
    model.switchTo(QXMainModuleNameMarket);
    EXPECT_EQ(model.back(), QXMainTabModel::Switch::switched);
    EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameStock);
    model.back();
    EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameMarket);

    // A previous module that has left the bar sends back to stock.
    model.setPreviewModuleName(QXMainModuleNameQuant);
    model.back();
    EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameStock);
}

// ---- drag ------------------------------------------------------------------------------------

TEST(QXMainTabModel, DropsMoveTheSourceToTheTargetAndTheSelectionFollows) {
    struct Case {
        int source, target;
        QXMainTabModel::Drop result;
        Modules expected;
    };
    const QList<Case> cases{
        {2, 0, QXMainTabModel::Drop::moved, {3, 1, 2, 7, 8, 4, 6, 5}},     // third onto first
        {0, 2, QXMainTabModel::Drop::moved, {2, 3, 1, 7, 8, 4, 6, 5}},     // first onto third
        {0, 7, QXMainTabModel::Drop::moved, {2, 3, 7, 8, 4, 6, 5, 1}},     // onto the last
        {1, 1, QXMainTabModel::Drop::unchanged, {1, 2, 3, 7, 8, 4, 6, 5}}, // onto itself
        {0, 8, QXMainTabModel::Drop::outOfRange, {1, 2, 3, 7, 8, 4, 6, 5}},
        {-1, 0, QXMainTabModel::Drop::outOfRange, {1, 2, 3, 7, 8, 4, 6, 5}},
    };
    for (const Case &c : cases) {
        QXMainTabModel model = built(individual());
        model.switchTo(QXMainModuleNameStock);
        EXPECT_EQ(model.drop(c.source, c.target), c.result) << c.source << "→" << c.target;
        EXPECT_EQ(numbers(model.modules()), c.expected) << c.source << "→" << c.target;
        EXPECT_EQ(model.currentSelectedModuleName(), QXMainModuleNameStock);
        EXPECT_EQ(model.moduleAt(*model.selectedIndex()), QXMainModuleNameStock);
    }
}

TEST(QXMainTabModel, OnlyTheBarsOwnPayloadIsRead) {
    auto stream = [](std::function<void(QDataStream &)> write) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        write(out);
        return bytes;
    };
    EXPECT_EQ(QXMainTabModel::decodeDragPayload(QXMainTabModel::encodeDragPayload({2}), 8), (QList<int>{2}));
    EXPECT_EQ(QXMainTabModel::decodeDragPayload(QXMainTabModel::encodeDragPayload({0, 7}), 8),
              (QList<int>{0, 7}));
    const QList<std::pair<const char *, QByteArray>> refused{
        {"empty", QByteArray()},
        {"text", QByteArray("<plist><array><integer>2</integer></array></plist>")},
        {"index beyond the count", QXMainTabModel::encodeDragPayload({8})},
        {"negative index", QXMainTabModel::encodeDragPayload({-1})},
        {"no index", QXMainTabModel::encodeDragPayload({})},
        {"more indices than items", stream([](QDataStream &s) { s << qint32(9); })},
        {"count without indices", stream([](QDataStream &s) { s << qint32(2) << qint32(1); })},
        {"trailing bytes", QXMainTabModel::encodeDragPayload({1}) + QByteArray("x")},
    };
    for (const auto &[name, payload] : refused)
        EXPECT_FALSE(QXMainTabModel::decodeDragPayload(payload, 8)) << name;
}

// ---- action buttons --------------------------------------------------------------------------

TEST(QXMainTabbarActionRules, GridRowsAndMoreMenuByUserKind) {
    using A = QXMainTabbarAction;
    EXPECT_EQ(QXMainTabbarActionRules::gridRows(individual()),
              (QList<A>{A::quarnGpt, A::more, A::service, A::message, A::setting}));
    EXPECT_EQ(QXMainTabbarActionRules::gridRows(
                  hiding(individual(), {QStringLiteral("i18n_pc_customer_service_V2")})),
              (QList<A>{A::quarnGpt, A::more, A::message, A::setting}));

    struct Case {
        const char *name;
        QXMainTabUser user;
        QList<A> items;
    };
    const QList<Case> cases{
        {"individual", individual(), {A::activity, A::feedback, A::rate}},
        {"activity hidden",
         hiding(individual(), {QStringLiteral("i18n_pc_activity")}),
         {A::feedback, A::rate}},
        {"social-only", socialOnly(), {A::feedback, A::rate}},
        {"institution", institution(), {A::feedback, A::rate, A::manual}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXMainTabbarActionRules::moreMenuItems(c.user), c.items) << c.name;
}

TEST(QXMainTabbarActionRules, RedDotImagesAndPollInterval) {
    EXPECT_FALSE(QXMainTabbarActionRules::redDotForCount(0));
    EXPECT_FALSE(QXMainTabbarActionRules::redDotForCount(-1));
    EXPECT_TRUE(QXMainTabbarActionRules::redDotForCount(3));
    EXPECT_EQ(QXMainTabbarActionRules::normalImage(QXMainTabbarAction::message, true), "messageRedDotImage");
    EXPECT_EQ(QXMainTabbarActionRules::highlightedImage(QXMainTabbarAction::message, true),
              "messageRedDotHighlightedImage");
    EXPECT_EQ(QXMainTabbarActionRules::normalImage(QXMainTabbarAction::message, false),
              "serviceMessageNormalImage");
    EXPECT_EQ(QXMainTabbarActionRules::highlightedImage(QXMainTabbarAction::message, false),
              "serviceMessageHighlightedImage");
    const QList<std::pair<double, double>> intervals{{0, 30},  {9.9, 30}, {10, 10},
                                                     {45, 45}, {60, 60},  {61, 30}};
    for (const auto &[configured, interval] : intervals)
        EXPECT_EQ(QXMainTabbarActionRules::unreadPollInterval(configured), interval) << configured;
    EXPECT_EQ(QXMainTabbarActionRules::moreMenuPoint(30), QPoint(13, 0));
}

} // namespace
