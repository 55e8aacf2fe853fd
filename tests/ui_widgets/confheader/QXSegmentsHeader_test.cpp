// The account segments strip: the selection kept valid as the account changes (a lost segment
// gives way to the first held one, SEC when none, without a selection call), picks of held
// segments only, the item looks, the bottom line's room, and the weak registration with a real
// account core.
#include "ui/tables/QXSegmentsHeader.h"

#include "data/accounts/QXAccountContext.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXLoop.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/power_events.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <memory>

namespace qx_segments_header_test {

namespace {

// Mouse events sent straight to a widget (position in its coordinates).
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
void clickOn(QWidget *widget, const QPoint &at) {
    sendMouse(widget, QEvent::MouseButtonPress, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}

constexpr quint64 SEC = QXAccountSegmentSEC, FUT = QXAccountSegmentFUT, DIGI = QXAccountSegmentDIGI,
                  FUND = QXAccountSegmentFUND;

class Owner : public QObject, public QXSegmentHeaderDelegate {
public:
    QStringList heard;
    void segmentsHeaderSelectionChanged(QXSegmentsHeader *header) override {
        heard.append(QStringLiteral("selected:%1").arg(header->selectedSegment()));
    }
    void segmentsHeader(QXSegmentsHeader *header, const std::shared_ptr<QXAccountContext> &,
                        const std::optional<QString> &to, const std::optional<QString> &pre) override {
        heard.append(QStringLiteral("account:%1->%2 at %3")
                         .arg(pre.value_or(QStringLiteral("-")), to.value_or(QStringLiteral("-")))
                         .arg(header->selectedSegment()));
    }
};

class NoReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

// A signed-in user whose account holds the segments the test sets, and that user's account core.
class QXSegmentsHeaderTest : public testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    QXLoop loop{qx::mainExecutor(), clock};
    qx::PowerEvents power;
    std::shared_ptr<QXApplication> application;
    std::shared_ptr<QXAccountUserRecord> user = std::make_shared<QXAccountUserRecord>();
    std::shared_ptr<QXAccountCore> core;
    Owner owner;

    void SetUp() override {
        QXLoop::setShared(&loop);
        QXAccountCore::setEnvironment(QXAccountCore::Environment{[] { return nullptr; }, [](auto, auto) {}});
        application = QXApplication::create(std::make_unique<NoReachability>(), power, loop);
        QXApplication::setSharedApplication(application);
        QXAccountUserInfo::setCurrent(user);
        core = QXAccountCore::accountCoreOfUserCore(application->activateUserCoreWithUUID(QStringLiteral("u1")));
    }
    void TearDown() override {
        core.reset();
        QXAccountUserInfo::setCurrent(nullptr);
        QXApplication::setSharedApplication(nullptr);
        application.reset();
        QXAccountCore::setEnvironment(std::nullopt);
        QXLoop::setShared(nullptr);
    }

    // The account changes to one holding `segments`, as the core reports it.
    void switchAccount(QList<qint64> segments, const QString &to, const QString &pre) {
        user->segments = std::move(segments);
        core->defaultContext()->callbackWithChangedAccount(to, pre, std::nullopt);
    }

    static QList<quint64> shown(const QXSegmentsHeader &header) {
        QList<quint64> result;
        for (QXAccountSegment segment : QXAccountSegmentAllCases())
            if (!header.segmentItem(segment)->isHidden()) result.append(segment);
        return result;
    }
};

} // namespace

TEST(QXSegmentsSelection, FallbackAndPicks) {
    struct Reload {
        QList<quint64> held;
        quint64 selected, expected;
    };
    const QList<Reload> reloads{
        {{SEC, FUND}, FUND, FUND},    // still held
        {{SEC, FUND}, FUT, SEC},      // lost: the first held
        {{FUND, DIGI}, FUT, FUND},    // the account's own order
        {{}, FUT, SEC},               // nothing held: SEC
        {{}, SEC, SEC},
    };
    for (const Reload &r : reloads)
        EXPECT_EQ(QXSegmentsSelection::segmentAfterReload(r.held, r.selected), r.expected) << r.selected;

    EXPECT_TRUE(QXSegmentsSelection::acceptsPick({SEC, FUT}, SEC, FUT));
    EXPECT_FALSE(QXSegmentsSelection::acceptsPick({SEC, FUT}, SEC, SEC));  // already selected
    EXPECT_FALSE(QXSegmentsSelection::acceptsPick({SEC, FUT}, SEC, DIGI)); // not held
}

TEST(QXSegmentItemLook, PerState) {
    struct Case {
        bool selected, hovered;
        APPColor color;
        QFont::Weight weight;
        bool indicator;
    };
    const QList<Case> cases{
        {false, false, QXPalette::C103(), QFont::Normal, false},
        {false, true, QXPalette::C102(), QFont::Normal, false},
        {true, false, QXPalette::C102(), QFont::Medium, true},
        {true, true, QXPalette::C102(), QFont::Medium, true},
    };
    for (const Case &c : cases) {
        const QXSegmentItemLook look = QXSegmentItemLook::lookFor(c.selected, c.hovered);
        EXPECT_EQ(look.titleColor, c.color) << c.selected << c.hovered;
        EXPECT_EQ(look.font.weight(), c.weight);
        EXPECT_EQ(look.font.pixelSize(), 12);
        EXPECT_EQ(look.indicatorVisible, c.indicator);
    }
    EXPECT_EQ(QXAccountSegmentTitle(7), QString());
}

TEST_F(QXSegmentsHeaderTest, AccountChangesKeepTheSelectionValidWithoutASelectionCall) {
    user->segments = {SEC, FUT, FUND};
    QXSegmentsHeader header(&owner, core);
    EXPECT_EQ(shown(header), (QList<quint64>{SEC, FUT, FUND}));
    EXPECT_EQ(header.selectedSegment(), SEC);
    EXPECT_TRUE(header.segmentItem(SEC)->isSelected());

    header.selectSegment(FUT);
    EXPECT_EQ(owner.heard, QStringList{"selected:2"});
    EXPECT_TRUE(header.segmentItem(FUT)->isSelected());
    EXPECT_FALSE(header.segmentItem(FUT)->indicator()->isHidden());
    EXPECT_TRUE(header.segmentItem(SEC)->indicator()->isHidden());

    // The new account lacks futures: its first segment is selected, the owner hears only of the
    // account.
    owner.heard.clear();
    switchAccount({FUND, SEC}, QStringLiteral("U2"), QStringLiteral("U1"));
    EXPECT_EQ(shown(header), (QList<quint64>{SEC, FUND}));
    EXPECT_EQ(header.selectedSegment(), FUND);
    EXPECT_TRUE(header.segmentItem(FUND)->isSelected());
    EXPECT_FALSE(header.segmentItem(FUT)->isSelected());
    EXPECT_EQ(owner.heard, QStringList{"account:U1->U2 at 8"});

    // A failed change leaves everything alone.
    owner.heard.clear();
    user->segments = {};
    core->defaultContext()->callbackAccountChangedError(qx::Error{QStringLiteral("test"), 1, QStringLiteral("no"), {}});
    EXPECT_EQ(header.selectedSegment(), FUND);
    EXPECT_TRUE(owner.heard.isEmpty());

    // No segments at all: nothing shows, SEC is selected.
    switchAccount({}, QStringLiteral("U3"), QStringLiteral("U2"));
    EXPECT_TRUE(shown(header).isEmpty());
    EXPECT_EQ(header.selectedSegment(), SEC);
    EXPECT_EQ(owner.heard, QStringList{"account:U2->U3 at 1"});
}

TEST_F(QXSegmentsHeaderTest, ClicksOnlyPickHeldSegmentsOtherThanTheSelectedOne) {
    user->segments = {SEC, FUT, DIGI, FUND};
    QXSegmentsHeader header(&owner, core);
    header.resize(400, 30);
    header.show();
    clickOn(header.segmentItem(SEC), QPoint(3, 3));
    EXPECT_TRUE(owner.heard.isEmpty()); // already selected
    clickOn(header.segmentItem(DIGI), QPoint(3, 3));
    EXPECT_EQ(owner.heard, QStringList{"selected:4"});

    // An item still shown for a segment the account no longer holds is ignored.
    user->segments = {SEC};
    clickOn(header.segmentItem(FUND), QPoint(3, 3));
    EXPECT_EQ(header.selectedSegment(), DIGI);
    EXPECT_EQ(owner.heard.size(), 1);

    // Hover shows C102 on an item that is not selected only.
    user->segments = {SEC, FUT, DIGI, FUND};
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(header.segmentItem(FUT), &enter);
    EXPECT_TRUE(header.segmentItem(FUT)->isHovered());
    EXPECT_FALSE(header.segmentItem(FUT)->isSelected());

    // Assigning the selection only stores it.
    header.setSelectedSegment(FUND);
    EXPECT_TRUE(header.segmentItem(DIGI)->isSelected());
    EXPECT_EQ(owner.heard.size(), 1);
}

TEST_F(QXSegmentsHeaderTest, TheBottomLineAndItsRoom) {
    QXSegmentsHeader header(&owner, core);
    header.resize(300, 30);
    header.show();
    EXPECT_EQ(header.bottomSpacing(), 1);
    EXPECT_EQ(header.stackView()->geometry(), QRect(0, 0, 300, 29));
    EXPECT_EQ(header.separator()->geometry(), QRect(0, 29, 300, 1));

    header.setIsSeparatorVisible(false);
    EXPECT_EQ(header.bottomSpacing(), 0);
    EXPECT_EQ(header.stackView()->geometry(), QRect(0, 0, 300, 30));
    // A new height while hidden still sets the room.
    header.setSeparatorHeight(2);
    EXPECT_EQ(header.bottomSpacing(), 2);
    header.setIsSeparatorVisible(true);
    EXPECT_EQ(header.bottomSpacing(), 2);
    EXPECT_EQ(header.separator()->geometry(), QRect(0, 28, 300, 2));

    header.setLeftInset(12);
    EXPECT_EQ(header.stackView()->geometry(), QRect(12, 0, 288, 28));
}

TEST_F(QXSegmentsHeaderTest, TheCoreHoldsTheHeaderWeakly) {
    auto header = std::make_unique<QXSegmentsHeader>(&owner, core);
    EXPECT_EQ(core->defaultContext()->stateMonitors.count(), 1u);
    header.reset();
    EXPECT_EQ(core->defaultContext()->stateMonitors.count(), 0u);
    switchAccount({FUT}, QStringLiteral("U2"), QStringLiteral("U1")); // nobody left to hear it
    EXPECT_TRUE(owner.heard.isEmpty());

    // The owner goes first: the header carries on without calls.
    auto other = std::make_unique<Owner>();
    QXSegmentsHeader orphan(other.get(), core);
    other.reset();
    switchAccount({SEC, FUT}, QStringLiteral("U3"), QStringLiteral("U2"));
    EXPECT_EQ(orphan.selectedSegment(), FUT);
}

} // namespace qx_segments_header_test
