// Scoped overrides: each guard puts back what answered before it, whatever the order.
#include "core/utilities/QXHook.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

QXHook<int()> &scopedTestHook() {
    static QXHook<int()> hook([] { return 0; }); // 0: the fallback
    return hook;
}

class QXHookTest : public ::testing::Test {
protected:
    void SetUp() override { scopedTestHook().set([] { return 1; }); }
    void TearDown() override { scopedTestHook().reset(); }
    static int answer() { return scopedTestHook()(); }
};

TEST_F(QXHookTest, NestedOverridesRestoreTheEnclosingOneThenTheInstalledFunction) {
    {
        const QXHookOverride outer = scopedTestHook().override([] { return 2; });
        EXPECT_EQ(answer(), 2);
        {
            const QXHookOverride inner = scopedTestHook().override([] { return 3; });
            EXPECT_EQ(answer(), 3);
        }
        EXPECT_EQ(answer(), 2);
    }
    EXPECT_EQ(answer(), 1); // the earlier install, not the fallback
    EXPECT_TRUE(scopedTestHook().isSet());
}

TEST_F(QXHookTest, GuardsEndingOutOfOrderLeaveTheNewestLiveOverride) {
    // Each row ends the guards in the given order; after each end the newest live one answers.
    struct Case {
        int endOrder[3];
        int answersAfter[3];
    };
    const Case cases[] = {
        {{2, 1, 0}, {3, 2, 1}}, // last in, first out
        {{0, 1, 2}, {4, 4, 1}}, // first in, first out
        {{1, 2, 0}, {4, 2, 1}},
    };
    for (const Case &c : cases) {
        QXHookOverride guards[3] = {scopedTestHook().override([] { return 2; }), scopedTestHook().override([] { return 3; }),
                                    scopedTestHook().override([] { return 4; })};
        EXPECT_EQ(answer(), 4);
        for (int step = 0; step < 3; ++step) {
            guards[c.endOrder[step]].release();
            EXPECT_EQ(answer(), c.answersAfter[step]) << "step " << step << " of " << c.endOrder[0] << c.endOrder[1]
                                                      << c.endOrder[2];
        }
    }
}

TEST_F(QXHookTest, AnEmptyOverrideLetsTheFallbackAnswerForItsScope) {
    {
        const QXHookOverride plain = scopedTestHook().override({});
        EXPECT_EQ(answer(), 0);
        EXPECT_FALSE(scopedTestHook().isSet());
    }
    EXPECT_EQ(answer(), 1);
}

TEST_F(QXHookTest, AnInstallDuringAnOverrideAnswersOnceTheOverrideEnds) {
    {
        const QXHookOverride guard = scopedTestHook().override([] { return 2; });
        scopedTestHook().set([] { return 5; });
        EXPECT_EQ(answer(), 2);
    }
    EXPECT_EQ(answer(), 5);
}

TEST_F(QXHookTest, MovedGuardsEndOnceAndOnlyFromTheirLastOwner) {
    std::optional<QXHookOverride> moved;
    {
        QXHookOverride guard = scopedTestHook().override([] { return 2; });
        moved.emplace(std::move(guard));
    } // the moved-from guard ends nothing
    EXPECT_EQ(answer(), 2);

    QXHookOverride other = scopedTestHook().override([] { return 3; });
    EXPECT_EQ(answer(), 3);
    other = std::move(*moved); // ends the override `other` held, takes over the first one
    EXPECT_EQ(answer(), 2);
    moved.reset();
    EXPECT_EQ(answer(), 2);
    other.release();
    EXPECT_EQ(answer(), 1);
    other.release(); // a second release is harmless
    EXPECT_EQ(answer(), 1);
}

TEST_F(QXHookTest, AFunctionMayOverrideItsOwnHookWhileItRuns) {
    // Calls run outside the hook's lock: this would deadlock otherwise.
    std::optional<QXHookOverride> nested;
    const QXHookOverride guard = scopedTestHook().override([&nested] {
        if (!nested) nested.emplace(scopedTestHook().override([] { return 7; }));
        return 6;
    });
    EXPECT_EQ(answer(), 6);
    EXPECT_EQ(answer(), 7);
    nested.reset();
    EXPECT_EQ(answer(), 6);
}

} // namespace
