// The preset editor's left-view registry: the limit-order view before registration and for
// unlisted types, each built-in type to its own view, registration once, a new view per lookup.
#include "terminal/trade/preset/QXPresetTradeBaseView.h"

#include <gtest/gtest.h>

#include <memory>

namespace preset_left_view_test {

class QXPresetTradeBaseViewTest : public ::testing::Test {
protected:
    void SetUp() override { QXPresetTradeBaseView::resetLeftViewsForTesting(); }
    void TearDown() override { QXPresetTradeBaseView::resetLeftViewsForTesting(); }

    static QString classOfView(QXOrderType type) {
        const auto draft = std::make_shared<QXOrderInfoModel>(type);
        std::unique_ptr<QXPresetTradeBaseView> view(QXPresetTradeBaseView::leftView(draft));
        EXPECT_EQ(view->draftModel(), draft);
        return QString::fromLatin1(view->metaObject()->className());
    }
};

TEST_F(QXPresetTradeBaseViewTest, everyLookupBeforeRegistrationGivesTheLimitView) {
    EXPECT_EQ(classOfView(QXOrderTypeMKT), QStringLiteral("QXPresetTradeLMTLeftView"));
    EXPECT_EQ(QXPresetTradeBaseView::registeredLeftViewCount(), 0);
}

TEST_F(QXPresetTradeBaseViewTest, registeredTypesGetTheirViewsAndOthersTheLimitView) {
    QXPresetTradeBaseView::registerLeftViews();
    QXPresetTradeBaseView::registerLeftViews();
    EXPECT_EQ(QXPresetTradeBaseView::registeredLeftViewCount(), 11);
    const struct {
        QXOrderType type;
        const char *view;
    } rows[] = {
        {QXOrderTypeLMT, "QXPresetTradeLMTLeftView"},
        {QXOrderTypeAL, "QXPresetTradeALLeftView"},
        {QXOrderTypeMKT, "QXPresetTradeMKTLeftView"},
        {QXOrderTypeAM, "QXPresetTradeAMLeftView"},
        {QXOrderTypeSTP, "QXPresetTradeSTPLeftView"},
        {QXOrderTypeSTPLMT, "QXPresetTradeSTPLMTLeftView"},
        {QXOrderTypeTRAIL, "QXPresetTradeTRAILLeftView"},
        {QXOrderTypeTRAILLMT, "QXPresetTradeTRAILLMTLeftView"},
        {QXOrderTypeOCA, "QXPresetTradeOCALeftView"},
        {QXOrderTypeMOO, "QXPresetTradeMOOLeftView"},
        {QXOrderTypeMOC, "QXPresetTradeMOCLeftView"},
        {QXOrderTypeTWAP, "QXPresetTradeLMTLeftView"},
        {QXOrderTypeVWAP, "QXPresetTradeLMTLeftView"},
        {QXOrderTypeICEBERG, "QXPresetTradeLMTLeftView"},
        {QXOrderTypeUnknown, "QXPresetTradeLMTLeftView"},
        {QXOrderType(99), "QXPresetTradeLMTLeftView"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(classOfView(row.type), QString::fromLatin1(row.view)) << row.type;
}

TEST_F(QXPresetTradeBaseViewTest, eachLookupMakesANewViewForTheSameDraft) {
    QXPresetTradeBaseView::registerLeftViews();
    const auto draft = std::make_shared<QXOrderInfoModel>(QXOrderTypeSTP);
    std::unique_ptr<QXPresetTradeBaseView> first(QXPresetTradeBaseView::leftView(draft));
    std::unique_ptr<QXPresetTradeBaseView> second(QXPresetTradeBaseView::leftView(draft));
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->draftModel(), draft);
    EXPECT_EQ(second->draftModel(), draft);
    std::unique_ptr<QXPresetTradeBaseView> none(QXPresetTradeBaseView::leftView(nullptr));
    EXPECT_TRUE(qobject_cast<QXPresetTradeLMTLeftView *>(none.get()));
}

} // namespace preset_left_view_test
