#include "ui/views/QXDatePickerItems.h"
#include "ui/views/QXEmptyDataView.h"
#include "ui/views/QXRowDataFilterManager.h"

#include "core/models/QXCorporatesModel.h"
#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXCalendarPicker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

namespace {

// ---- row filters -----------------------------------------------------------------------------

TEST(QXRowDataFilterManager, ActiveFilterDecidesAndInputStaysUnchanged) {
    QXRowDataFilterManager<int> manager;
    const QList<int> rows{5, 1, 4, 2, 3};
    EXPECT_TRUE(manager.filterObjects(std::nullopt).isEmpty());
    EXPECT_TRUE(manager.filterObjects(QList<int>{}).isEmpty());
    EXPECT_EQ(manager.filterObjects(rows), rows); // nothing active

    QString id = QStringLiteral("even");
    manager.setActiveFilterID(id);
    EXPECT_EQ(manager.filterObjects(rows), rows); // active, but nothing stored under it
    EXPECT_FALSE(manager.activeFilter());

    manager.setFilter([](const int &row) { return row % 2 == 0; }, QStringLiteral("even"));
    EXPECT_EQ(manager.filterObjects(rows), (QList<int>{4, 2}));
    // A new filter under the active identifier applies at once.
    manager.setFilter([](const int &row) { return row > 2; }, QStringLiteral("even"));
    EXPECT_EQ(manager.filterObjects(rows), (QList<int>{5, 4, 3}));
    manager.setFilter([](const int &) { return false; }, QStringLiteral("even"));
    EXPECT_TRUE(manager.filterObjects(rows).isEmpty());

    // The identifier was copied: changing the caller's text changes nothing.
    id[0] = u'o';
    EXPECT_EQ(*manager.activeFilterID(), QStringLiteral("even"));
    EXPECT_EQ(rows, (QList<int>{5, 1, 4, 2, 3}));
}

// ---- sliding date entries ----------------------------------------------------------------------

std::shared_ptr<QXDatePickerMineMdoel> corporateEntry(double timeStamp, const QStringList &reportTimes) {
    auto entry = std::make_shared<QXDatePickerMineMdoel>();
    entry->setTimeStamp(timeStamp);
    QList<std::shared_ptr<QXChartInfoMineModel>> marks;
    for (const QString &reportTime : reportTimes) {
        auto corporate = std::make_shared<QXCorporatesModel>();
        corporate->setReportTimeType(reportTime);
        auto mark = std::make_shared<QXChartInfoMineModel>();
        mark->setData(corporate);
        marks.append(mark);
    }
    entry->setModelList(marks);
    return entry;
}

// An expiry entry as the option chain's model is: a date text at a time.
struct PickerExpiryEntry : QXDatePickerItemProtocol {
    explicit PickerExpiryEntry(double time)
        : time(time) {}
    QString displayText() const override { return QStringLiteral("06/21"); }
    bool isCorporateItem() const override { return false; }
    double positionTime() const override { return time; }
    bool isEqualTo(const QXDatePickerItemProtocol &other) const override {
        return time == static_cast<const PickerExpiryEntry &>(other).time;
    }
    double time;
};

TEST(QXDatePickerItems, CorporateEntriesSitAnHourBeforeOrAfterTheirDay) {
    const double t = 1718928000000;
    struct Case {
        QStringList reportTimes;
        double position;
    } cases[] = {
        {{QStringLiteral("PRE")}, t - 3600000},
        {{QStringLiteral("pre"), QStringLiteral("post")}, t - 3600000},
        {{QStringLiteral("post"), QStringLiteral("pre")}, t + 3600000}, // only the first mark counts
        {{}, t + 3600000},
        {{QString()}, t + 3600000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(corporateEntry(t, c.reportTimes)->positionTime(), c.position)
            << c.reportTimes.join(',').toStdString();

    // A mark carrying some other record counts as "after".
    auto other = std::make_shared<QXDatePickerMineMdoel>();
    other->setTimeStamp(t);
    auto mark = std::make_shared<QXChartInfoMineModel>();
    mark->setData(QStringLiteral("pre"));
    other->setModelList({mark});
    EXPECT_EQ(other->positionTime(), t + 3600000);
}

TEST(QXDatePickerItems, SameItemNeedsSameTypeTextPositionAndEquality) {
    const double t = 1718928000000;
    const auto a = corporateEntry(t, {QStringLiteral("post")});
    const auto b = corporateEntry(t, {QStringLiteral("post"), QStringLiteral("x")});
    EXPECT_TRUE(a->isSameItem(*b));
    EXPECT_EQ((QXAnySlideItemModel{a, QXDatePickerType::corporate}),
              (QXAnySlideItemModel{b, QXDatePickerType::corporate}));
    EXPECT_FALSE((QXAnySlideItemModel{a, QXDatePickerType::corporate}) ==
                 (QXAnySlideItemModel{b, QXDatePickerType::date}));

    // Equal time stamps but different positions ("pre" against "post") are different items.
    EXPECT_FALSE(a->isSameItem(*corporateEntry(t, {QStringLiteral("pre")})));
    EXPECT_TRUE(*a == *corporateEntry(t, {QStringLiteral("pre")}));

    // An expiry placed where the corporate entry sits is still another kind of item.
    const auto expiry = std::make_shared<PickerExpiryEntry>(a->positionTime());
    EXPECT_FALSE(a->isSameItem(*expiry));
    EXPECT_FALSE(expiry->isSameItem(*a));
    EXPECT_TRUE(expiry->isSameItem(PickerExpiryEntry(a->positionTime())));
    EXPECT_TRUE((QXAnySlideItemModel{nullptr, QXDatePickerType::date}) ==
                (QXAnySlideItemModel{nullptr, QXDatePickerType::date}));
    EXPECT_FALSE((QXAnySlideItemModel{expiry, QXDatePickerType::date}) ==
                 (QXAnySlideItemModel{nullptr, QXDatePickerType::date}));
}

// ---- empty-data view -----------------------------------------------------------------------------

TEST(QXEmptyDataView, TipTextsAndPlaceholders) {
    std::unique_ptr<QXEmptyDataView> common(QXEmptyDataView::commonEmptyView());
    EXPECT_EQ(common->tipsLabel()->text(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.market.noDataNameKey")));
    EXPECT_FALSE(app_image(common->imageView()).isNull());
    common->setTipString(QString());
    EXPECT_EQ(common->tipsLabel()->text(), QStringLiteral("--"));

    std::unique_ptr<QXEmptyDataView> group(QXEmptyDataView::notSupportInstitutionGroup());
    EXPECT_TRUE(group->isHidden());
    EXPECT_EQ(group->tipsLabel()->text(),
              localizedString(QStringLiteral("desktop_comm_common_the_component_not_support_group")));
    EXPECT_NE(group->tipsLabel()->text(),
              QStringLiteral("desktop_comm_common_the_component_not_support_group"));
    EXPECT_EQ(app_textColor(group->tipsLabel()), QXPalette::C103().color);

    EXPECT_EQ(QXEmptyDataView::tipFontWeightForScale(1), QFont::Thin);
    EXPECT_EQ(QXEmptyDataView::tipFontWeightForScale(1.5), QFont::Thin);
    EXPECT_EQ(QXEmptyDataView::tipFontWeightForScale(2), QFont::Normal);
    EXPECT_EQ(QXEmptyDataView::tipFontWeightForScale(3), QFont::Normal);
}

TEST(QXEmptyDataView, LongTipsWrapInsideTheViewWidth) {
    QXEmptyDataView view(QXImages::noDataNormalImage(), QString(40, u'W'));
    view.resize(120, 300);
    view.show();
    QApplication::processEvents();
    EXPECT_LE(view.tipsLabel()->width(), 120);
    EXPECT_GT(view.tipsLabel()->height(), 2 * view.tipsLabel()->fontMetrics().height());
}

// A button under the placeholder counts the clicks that reach it.
TEST(QXEmptyDataView, MouseGoesThroughUntilClicksAreAllowed) {
    QWidget window;
    window.resize(200, 200);
    auto *behind = new QPushButton(&window);
    behind->setGeometry(0, 0, 200, 200);
    int behindClicks = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++behindClicks; });
    auto *view = QXEmptyDataView::commonEmptyView();
    view->setParent(&window);
    view->setGeometry(0, 0, 200, 200);
    auto *extra = new QPushButton(QStringLiteral("Retry"));
    int extraClicks = 0;
    QObject::connect(extra, &QPushButton::clicked, [&] { ++extraClicks; });
    view->setExtraTipsView(extra);
    EXPECT_EQ(view->extraTipsView(), extra);
    window.show();
    QApplication::processEvents();

    const auto clickAt = [&](QPoint windowPoint) {
        QWidget *target = window.childAt(windowPoint);
        if (!target) return;
        const QPointF local = target->mapFrom(&window, windowPoint);
        QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton, {},
                            {});
        QApplication::sendEvent(target, &release);
    };
    const QPoint overExtra = extra->mapTo(&window, extra->rect().center());
    EXPECT_EQ(window.childAt(overExtra), behind);
    clickAt(overExtra);
    EXPECT_EQ(behindClicks, 1);
    EXPECT_EQ(extraClicks, 0);

    view->setAllowedClick(true);
    EXPECT_EQ(window.childAt(overExtra), extra);
    clickAt(overExtra);
    EXPECT_EQ(extraClicks, 1);
    EXPECT_EQ(behindClicks, 1);
}

// ---- calendar ----------------------------------------------------------------------------------

TEST(QXCalendarPicker, LocaleFollowsTheInterfaceLanguage) {
    struct Case {
        QXLanguageType type;
        QLocale::Language language;
        QLocale::Script script;
    } cases[] = {
        {QXLanguageTypeSimplifiedChinese, QLocale::Chinese, QLocale::SimplifiedHanScript},
        {QXLanguageTypeTraditionalChinese, QLocale::Chinese, QLocale::TraditionalHanScript},
        {QXLanguageTypeEnglish, QLocale::English, QLocale::LatinScript},
    };
    for (const Case &c : cases) {
        const QLocale locale = QXCalendarPicker::calendarLocal(c.type);
        EXPECT_EQ(locale.language(), c.language) << int(c.type);
        EXPECT_EQ(locale.script(), c.script) << int(c.type);
    }
    EXPECT_EQ(QXCalendarPicker::calendarLocal(QXLanguageTypeNone), QLocale::system());
    EXPECT_EQ(QXCalendarPicker::calendarLocal(QXLanguageTypeEnglish).monthName(3), QStringLiteral("March"));
}

} // namespace
