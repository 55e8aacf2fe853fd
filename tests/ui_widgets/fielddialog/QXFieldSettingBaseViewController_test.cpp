#include "ui/tables/QXFieldSettingBaseViewController.h"

#include "../../support/wait.h"
#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"
#include "ui/appearance/QXImages.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/controls/QXXHTMLLabel.h"
#include "ui/popups/QXAlertView.h"
#include "ui/views/QXWindow.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

namespace {

class TestField : public QXMutiSelectOutlineItemProtocol {
public:
    TestField(QString name, bool visible = true, bool canbeHidden = true)
        : m_name(std::move(name))
        , m_visible(visible)
        , m_canbeHidden(canbeHidden) {}
    QString name() const override { return m_name; }
    QString identifier() const override { return m_name; }
    bool isVisible() const override { return m_visible; }
    void setIsVisible(bool visible) override { m_visible = visible; }
    bool canbeHidden() const override { return m_canbeHidden; }

private:
    QString m_name;
    bool m_visible;
    bool m_canbeHidden;
};

class TestColumn : public QXFixSortTableModelProtocol {
public:
    TestColumn(QString name, bool fixed = false, bool canbeHidden = true)
        : m_name(std::move(name))
        , m_fixed(fixed)
        , m_canbeHidden(canbeHidden) {}
    QString name() const override { return m_name; }
    QString identifier() const override { return m_name; }
    bool isFixed() const override { return m_fixed; }
    void setIsFixed(bool fixed) override { m_fixed = fixed; }
    bool isVisible() const override { return true; }
    void setIsVisible(bool) override {}
    bool canbeHidden() const override { return m_canbeHidden; }

private:
    QString m_name;
    bool m_fixed;
    bool m_canbeHidden;
};

QList<QXFixSortTableItem> columns(const QStringList &names, qsizetype fixed = 0) {
    QList<QXFixSortTableItem> list;
    for (qsizetype i = 0; i < names.size(); ++i)
        list.append(std::make_shared<TestColumn>(names.at(i), i < fixed));
    return list;
}

QStringList namesOf(const QList<QXFixSortTableItem> &items) {
    QStringList names;
    for (const QXFixSortTableItem &item : items)
        names.append(item->name());
    return names;
}

// A dialog whose data the test sets and whose hooks it records.
class TestDialog : public QXFieldSettingBaseViewController {
public:
    QList<QXMutiSelectOutlineField> fields;
    QList<QXFixSortTableItem> selected;
    qint64 fixedCount = 0;
    std::optional<qint64> maxCount, minCount;
    std::optional<QString> tip;

    int reloads = 0;
    std::vector<std::pair<bool, QStringList>> optionalChanges;
    std::vector<QXFixSortTableViewOper> selectedChanges;
    std::vector<qint64> countChanges;
    std::vector<QUrl> links;

    QList<QXMutiSelectOutlineField> optionalItems() override { return fields; }
    QList<QXFixSortTableItem> selectedItems() override { return selected; }
    qint64 fixedColumnCount() override { return fixedCount; }
    std::optional<qint64> maxFixedColumnCount() override { return maxCount; }
    std::optional<qint64> minFixedColumnCount() override { return minCount; }
    std::optional<QString> optionalFieldsTip() override { return tip; }
    void reloadLists() override {
        ++reloads;
        QXFieldSettingBaseViewController::reloadLists();
    }
    void optionalFieldsDidChange(bool visibility, const QList<QXMutiSelectOutlineField> &changed) override {
        QStringList names;
        for (const QXMutiSelectOutlineField &f : changed)
            names.append(f->name());
        optionalChanges.emplace_back(visibility, names);
    }
    void selectedFieldsDidChange(const QXFixSortTableViewOper &oper) override {
        selectedChanges.push_back(oper);
    }
    void fixedColumnCountDidChange(qint64 count) override { countChanges.push_back(count); }
    void tipLinkClicked(const QUrl &url) override { links.push_back(url); }
};

QList<QXWindow *> openAlertWindows() {
    QList<QXWindow *> result;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<QXWindow *>(widget);
            window && window->isVisible() && qobject_cast<QXAlertView *>(window->contentView()))
            result.append(window);
    return result;
}

class FieldSettingDialogTest : public testing::Test {
protected:
    void SetUp() override { QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese); }
    void TearDown() override {
        for (QXWindow *window : openAlertWindows())
            window->close();
        qx::test::waitUntil([] { return openAlertWindows().isEmpty(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QXLanguageUtil::resetAPPLanguageTypeForTesting(m_language);
    }
    // The dialog's page shown in a plain window of its own.
    QWidget *host(TestDialog &dialog) {
        window = std::make_unique<QWidget>();
        dialog.view()->setParent(window.get());
        window->resize(600, 538);
        window->show();
        return window.get();
    }
    // Answers the reset question that the reset button asks.
    void answerReset(TestDialog &dialog, bool confirm) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.resetButton(), &press);
        ASSERT_TRUE(qx::test::waitUntil([] { return openAlertWindows().size() == 1; }));
        auto *alert = qobject_cast<QXAlertView *>(openAlertWindows().first()->contentView());
        static_cast<QXStatefulButton *>(
            alert->buttonForType(confirm ? QXAlertButtonTypeConfirm : QXAlertButtonTypeCancel))
            ->click();
        ASSERT_TRUE(qx::test::waitUntil([] { return openAlertWindows().isEmpty(); }));
    }

    std::unique_ptr<QWidget> window;
    QXLanguageType m_language = QXLanguageUtil::currentAPPLanguageType();
};

TEST_F(FieldSettingDialogTest, DefaultsShowAnEmptyAllRootAndTheStepperAtZero) {
    TestDialog dialog;
    QWidget *page = dialog.view();
    EXPECT_EQ(page->size(), QSize(600, 538));
    const QList<QXMutiSelectOutlineItem> &groups = dialog.selectViewController()->dataArray();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first().name(), QStringLiteral("全选"));
    EXPECT_EQ(groups.first().identifier(), QStringLiteral("allSelect"));
    EXPECT_TRUE(groups.first().members().isEmpty());
    EXPECT_TRUE(dialog.dragViewController()->sortItems().isEmpty());
    EXPECT_EQ(dialog.popButton()->inputTextField()->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.popButton()->minValue(), 0);
    EXPECT_EQ(dialog.popButton()->maxValue(), 10);
    EXPECT_TRUE(dialog.optionFieldLabelDesImage()->isHidden());
    EXPECT_TRUE(dialog.countChanges.empty());

    const QStringList texts = {dialog.optionalFieldsLabel()->text(),
                               dialog.selectedLabel()->text(),
                               dialog.columnCountLabel()->text(),
                               dialog.saveButton()->titleForState(QXXButtonState::normal),
                               dialog.cancelButton()->titleForState(QXXButtonState::normal),
                               dialog.resetButton()->label()->text()};
    EXPECT_EQ(texts, QStringList({"可选字段", "已选字段", "固定列数", "保存", "取消", "恢复默认"}));

    // The parts' frames on the 600 × 538 page.
    const QXFieldSettingLayout l = QXFieldSettingLayout::compute(QSize(600, 538), 48, 48, QSize(12, 12));
    EXPECT_EQ(l.popButton, QRect(532, 20, 48, 24));
    EXPECT_EQ(l.optionalFieldsLabel, QRect(19, 23, 55, 18));
    EXPECT_EQ(l.columnCountLabel, QRect(476, 23, 48, 18));
    EXPECT_EQ(l.infoIcon.topLeft(), QPoint(76, 26));
    EXPECT_EQ(l.optionalList, QRect(19, 52, 270, 390));
    EXPECT_EQ(l.selectedList, QRect(310, 52, 270, 390));
    EXPECT_EQ(l.selectedLabel.x(), 310);
    EXPECT_EQ(l.resetButton, QRect(19, 462, 100, 30));
    EXPECT_EQ(l.cancelButton, QRect(368, 462, 100, 30));
    EXPECT_EQ(l.saveButton, QRect(478, 462, 100, 30));
}

TEST_F(FieldSettingDialogTest, CheckListEditsReachTheSubclassAtOnce) {
    TestDialog dialog;
    auto a = std::make_shared<TestField>(QStringLiteral("a"));
    auto b = std::make_shared<TestField>(QStringLiteral("b"));
    auto locked = std::make_shared<TestField>(QStringLiteral("locked"), true, false);
    dialog.fields = {a, b, locked};
    QXMutiSelectOutlineViewController *list = dialog.selectViewController();
    dialog.view();
    QAbstractItemModelTester tester(list->outlineModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    host(dialog);

    // Unselect b with a real click on its row.
    QXOutlineView *outline = list->outlineView();
    const QModelIndex bRow = list->outlineModel()->index(1, 0, list->outlineModel()->index(0, 0));
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier,
                      outline->visualRect(bRow).center());
    EXPECT_FALSE(b->isVisible());
    ASSERT_EQ(dialog.optionalChanges.size(), 1u);
    EXPECT_EQ(dialog.optionalChanges.back(), std::make_pair(false, QStringList{"b"}));
    EXPECT_EQ(list->outlineModel()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);

    // Select it again, then a field that may not be hidden: reported, flag unchanged.
    list->handleClick(0, 1);
    EXPECT_EQ(dialog.optionalChanges.back(), std::make_pair(true, QStringList{"b"}));
    list->handleClick(0, 2);
    EXPECT_TRUE(locked->isVisible());
    EXPECT_EQ(dialog.optionalChanges.back(), std::make_pair(false, QStringList{"locked"}));

    // All-select: everything shown keeps only the first; a hidden field shows them all again.
    // The reported visibility is the opposite of the root's own flag, which every click flips.
    list->handleClick(0, -1);
    EXPECT_EQ(std::vector<bool>({a->isVisible(), b->isVisible(), locked->isVisible()}),
              std::vector<bool>({true, false, false}));
    EXPECT_EQ(dialog.optionalChanges.back(), std::make_pair(false, QStringList{}));
    list->handleClick(0, -1);
    EXPECT_EQ(std::vector<bool>({a->isVisible(), b->isVisible(), locked->isVisible()}),
              std::vector<bool>({true, true, true}));
    EXPECT_EQ(dialog.optionalChanges.back(), std::make_pair(true, QStringList{"a", "b", "locked"}));
    EXPECT_EQ(list->outlineModel()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(outline->isExpanded(list->outlineModel()->index(0, 0)));
}

TEST_F(FieldSettingDialogTest, SelectedListOrderReachesTheSubclass) {
    TestDialog dialog;
    dialog.selected = columns({"x", "y", "z"}, 1);
    dialog.fixedCount = 1;
    dialog.view();
    QXFixSortTableViewController *list = dialog.dragViewController();
    EXPECT_EQ(list->fixNumberItem(), 1);
    EXPECT_EQ(list->tableModel()->rowCount(), 4); // x, the separator, y, z

    // z dragged above x: first and fixed; the report carries the order and the fixed count.
    ASSERT_TRUE(list->acceptDrop(3, 0));
    ASSERT_EQ(dialog.selectedChanges.size(), 1u);
    EXPECT_EQ(dialog.selectedChanges.back().kind, QXFixSortTableViewOper::Kind::updateAllSort);
    EXPECT_EQ(namesOf(dialog.selectedChanges.back().items), QStringList({"z", "x", "y"}));
    EXPECT_EQ(dialog.selectedChanges.back().fixNumber, 1);
    EXPECT_TRUE(list->sortItems().first()->isFixed());

    // The row buttons only report; a column that may not be hidden offers no remove. Rows: x,
    // the separator (one fixed column), kept.
    list->setSortItems({std::make_shared<TestColumn>(QStringLiteral("x")),
                        std::make_shared<TestColumn>(QStringLiteral("kept"), false, false)});
    host(dialog);
    QListView *table = list->tableView();
    dialog.selectedChanges.clear();
    const QRect row1 = table->visualRect(list->tableModel()->index(2, 0)); // after the separator
    const QImage pin = QXImages::pinToTopNormalImage(), remove = QXImages::deleteNormalImage();
    const auto centreOf = [](const QRect &row, const QSize &top, const QSize &del, bool wantTop) {
        const auto f = QXFixSortTableRules::buttonFrames(row, top, del);
        return (wantTop ? f.top : f.remove).center();
    };
    const QSize pinSize = (QSizeF(pin.size()) / std::max<qreal>(1, pin.devicePixelRatio())).toSize();
    const QSize removeSize = (QSizeF(remove.size()) / std::max<qreal>(1, remove.devicePixelRatio())).toSize();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      centreOf(row1, pinSize, removeSize, true));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      centreOf(row1, pinSize, removeSize, false));
    const QRect row0 = table->visualRect(list->tableModel()->index(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      centreOf(row0, pinSize, removeSize, false));
    ASSERT_EQ(dialog.selectedChanges.size(), 2u);
    EXPECT_EQ(dialog.selectedChanges.at(0).kind, QXFixSortTableViewOper::Kind::setTop);
    EXPECT_EQ(dialog.selectedChanges.at(0).item->name(), QStringLiteral("kept"));
    EXPECT_EQ(dialog.selectedChanges.at(1).kind, QXFixSortTableViewOper::Kind::remove);
    EXPECT_EQ(dialog.selectedChanges.at(1).item->name(), QStringLiteral("x"));
    EXPECT_EQ(namesOf(list->sortItems()), QStringList({"x", "kept"})); // the owner decides
}

TEST(QXFixSortTableRules, RowButtonFrames) {
    const auto f = QXFixSortTableRules::buttonFrames(QRect(0, 0, 270, 30), QSize(12, 12), QSize(10, 10));
    EXPECT_EQ(f.remove, QRect(238, 10, 10, 10)); // box right 260, 12 inside
    EXPECT_EQ(f.top, QRect(211, 9, 12, 12));     // 15 before the remove button
}

TEST(QXFixSortTableRules, DropsAroundTheSeparator) {
    struct Case {
        const char *name;
        QStringList names;
        qint64 fixed;
        qsizetype source, target;
        QStringList order;
        QString moved;
        bool movedFixed;
    };
    // Rows: the fixed items, the separator (when 0 < fixed < count), the others.
    const std::vector<Case> cases = {
        {"last above row 0 becomes fixed", {"a", "b", "c"}, 1, 3, 0, {"c", "a", "b"}, "c", true},
        {"first just below the separator keeps its flag",
         {"a", "b", "c", "d"},
         2,
         0,
         3,
         {"b", "a", "c", "d"},
         "a",
         true},
        {"last just above the separator keeps its flag",
         {"a", "b", "c", "d"},
         2,
         4,
         2,
         {"a", "b", "d", "c"},
         "d",
         false},
        {"onto its own place keeps the order", {"a", "b", "c"}, 0, 1, 1, {"a", "b", "c"}, "b", false},
        {"to the end without fixed items", {"a", "b", "c"}, 0, 0, 3, {"b", "c", "a"}, "a", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QXFixSortTableItem> items = columns(c.names, c.fixed);
        ASSERT_TRUE(QXFixSortTableRules::acceptDrop(items, c.fixed, c.source, c.target));
        EXPECT_EQ(namesOf(items), c.order);
        for (const QXFixSortTableItem &item : items)
            if (item->name() == c.moved) {
                EXPECT_EQ(item->isFixed(), c.movedFixed);
            }
    }
    EXPECT_EQ(QXFixSortTableRules::rowCount(3, 3), 3); // all fixed: no separator
    EXPECT_EQ(QXFixSortTableRules::itemIndexForRow(1, 3, 1), std::nullopt);
    QList<QXFixSortTableItem> items = columns({"a", "b"});
    EXPECT_FALSE(QXFixSortTableRules::acceptDrop(items, 0, 5, 0)); // a stale row moves nothing
    EXPECT_FALSE(QXFixSortTableRules::acceptDrop(items, 0, 0, 9));
    EXPECT_EQ(namesOf(items), QStringList({"a", "b"}));
}

TEST_F(FieldSettingDialogTest, FixedCountAboveTheMaximumShowsUnclampedUntilTheFirstStep) {
    TestDialog dialog;
    dialog.fixedCount = 15;
    dialog.maxCount = 12;
    dialog.minCount = 2;
    dialog.view();
    EXPECT_EQ(dialog.popButton()->inputTextField()->text(), QStringLiteral("15"));
    EXPECT_TRUE(dialog.countChanges.empty());
    dialog.popButton()->upButton()->click();
    EXPECT_EQ(dialog.countChanges, (std::vector<qint64>{12, 12}));
    dialog.popButton()->downButton()->click();
    EXPECT_EQ(dialog.popButton()->inputTextField()->text(), QStringLiteral("11"));
}

TEST_F(FieldSettingDialogTest, RestoreDefaultsOnlyWhenConfirmed) {
    TestDialog dialog;
    dialog.fixedCount = 3;
    host(dialog);
    dialog.popButton()->upButton()->click(); // 4
    dialog.countChanges.clear();
    const int reloads = dialog.reloads;

    answerReset(dialog, false);
    EXPECT_TRUE(dialog.countChanges.empty());
    EXPECT_EQ(dialog.reloads, reloads);
    EXPECT_EQ(dialog.popButton()->currentVal(), 4);

    dialog.fixedCount = 30; // the subclass's default, clamped by the stepper
    dialog.fields = {std::make_shared<TestField>(QStringLiteral("new"))};
    answerReset(dialog, true);
    EXPECT_EQ(dialog.countChanges, std::vector<qint64>{10});
    EXPECT_EQ(dialog.reloads, reloads + 1);
    EXPECT_EQ(dialog.selectViewController()->dataArray().first().members().size(), 1);
    EXPECT_TRUE(window->isVisible());

    // Unchanged counts are reported too.
    dialog.countChanges.clear();
    answerReset(dialog, true);
    EXPECT_EQ(dialog.countChanges, std::vector<qint64>{10});
}

TEST_F(FieldSettingDialogTest, SaveAndCancelBothReloadAndCloseTheWindow) {
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "cancel");
        TestDialog dialog;
        QWidget *shown = host(dialog);
        const int reloads = dialog.reloads;
        dialog.fields = {std::make_shared<TestField>(QStringLiteral("late"))};
        (save ? dialog.saveButton() : dialog.cancelButton())->click();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(dialog.reloads, reloads + 1);
        EXPECT_EQ(dialog.selectViewController()->dataArray().first().members().size(), 1);
    }
}

TEST_F(FieldSettingDialogTest, TipShowsOnHoverAndClosesAfterTheDelay) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    TestDialog dialog;
    dialog.tip = QStringLiteral("Fields <a href=\"https://example.com/help\">help</a>");
    host(dialog);
    ASSERT_TRUE(qx::test::waitUntil([&] { return window->isVisible(); }));
    EXPECT_FALSE(dialog.optionFieldLabelDesImage()->isHidden());

    dialog.showTooltip();
    ASSERT_TRUE(dialog.isTooltipShown());
    auto *label = dialog.tooltipPopOver()->findChild<QXXHTMLLabel *>();
    ASSERT_TRUE(label);
    label->clickedOnLink(QUrl(QStringLiteral("https://example.com/help")), 0);
    EXPECT_EQ(dialog.links, std::vector<QUrl>{QUrl(QStringLiteral("https://example.com/help"))});

    dialog.hideTooltip();
    clock.advanceMs(199);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(dialog.isTooltipShown());
    clock.advanceMs(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(dialog.isTooltipShown());
}

} // namespace
