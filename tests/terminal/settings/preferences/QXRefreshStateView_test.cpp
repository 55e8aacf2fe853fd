// The price-flash settings row: the switch shows the stored preference, and a click stores the
// new choice (posting the change once) and queues it for analytics as "PCRefEffect".
#include "core/persistence/QXFileManager.h"
#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreference.h"
#include "core/persistence/QXPreferencesChanges.h"
#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/analytics/QXTracking.h"
#include "diagnostics/analytics/analytics_sink.h"
#include "platform/notification_center.h"
#include "terminal/settings/preferences/QXRefreshStateView.h"
#include "ui/controls/QXLabel.h"
#include "ui/popups/QXSwitch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace refresh_state_view_test {

class SilentSDK final : public qx::AnalyticsSDK {
public:
    void start(const QString &) override {}
    void registerSuperProperties(const qx::ValueMap &) override {}
    void enableLog(bool) override {}
    void track(const QString &, const qx::ValueMap &) override {}
    void login(const QString &) override {}
    void logout() override {}
    void set(const QString &, const qx::Value &) override {}
    void set(const qx::ValueMap &) override {}
};

class QXRefreshStateViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QXFileManager::setDocumentRoot(dir.filePath(QStringLiteral("Documents")));
        QXFileManager::setCacheRoot(dir.filePath(QStringLiteral("Caches")));
        QXPersistence::setupDefaultPersistencePath(dir.filePath(QStringLiteral("Documents/User")));
        store = std::make_unique<QXPersistence>();
        store->registerWithUserIdentifierRelatedPath(QStringLiteral("u1"), QStringLiteral("u1"));
        store->setObjectsInGroup({{QStringLiteral("refreshAnimation"), false}},
                                 QXPreference::userPreferenceGroup());
        preference = std::make_unique<QXPreference>(*store);
        QXTracking::setSharedInstance(
            std::make_shared<QXTracking>(sdk, dir.filePath(QStringLiteral("firstDay.plist"))));
        token = qx::NotificationCenter::defaultCenter().observe(
            QXPreferencesChanges::notificationName(),
            [this](const qx::Notification &n) { posted << QXPreferencesChanges::changedNames(n).values(); });
    }
    void TearDown() override {
        qx::NotificationCenter::defaultCenter().removeObserver(token);
        QXTracking::setSharedInstance(nullptr);
        preference.reset();
        QXPersistence::waitForPendingWrites();
        store.reset();
        QXPersistence::clearDefaultPersistencePath();
        QXFileManager::setDocumentRoot({});
        QXFileManager::setCacheRoot({});
    }

    QTemporaryDir dir;
    SilentSDK sdk;
    std::unique_ptr<QXPersistence> store;
    std::unique_ptr<QXPreference> preference;
    qx::NotificationCenter::Token token = 0;
    QStringList posted;
};

TEST_F(QXRefreshStateViewTest, switchShowsAndStoresThePreference) {
    QXRefreshStateView row(*preference);
    EXPECT_EQ(row.freshButton()->state(), 0);
    EXPECT_EQ(row.titleDes()->text(),
              localizedString(QStringLiteral("desktop_comm_common_price_refresh_blink_effect"),
                              "价格刷新闪烁动效"));

    row.freshButton()->click();
    EXPECT_EQ(row.freshButton()->state(), 1);
    EXPECT_TRUE(preference->refreshAnimation());
    EXPECT_EQ(
        store->objectsInGroup(QXPreference::userPreferenceGroup()).value(QStringLiteral("refreshAnimation")),
        qx::Value(true));
    EXPECT_EQ(posted, QStringList{QStringLiteral("com.iquarn.refreshAnimation")});
    EXPECT_EQ(QXTracking::sharedInstance().cachedCount(), 1); // "PCRefEffect", queued until analytics starts

    // a second row over the stored value starts on
    QXRefreshStateView again(*preference);
    EXPECT_EQ(again.freshButton()->state(), 1);
}

TEST(QXSwitchTest, thumbPlacement) {
    EXPECT_EQ(QXSwitch::thumbRect(QSizeF(34, 18), false), QRectF(2, 2, 14, 14));
    EXPECT_EQ(QXSwitch::thumbRect(QSizeF(34, 18), true), QRectF(18, 2, 14, 14));
    EXPECT_EQ(QXSwitch::thumbRect(QSizeF(6, 6), true), QRectF(0, 0, 8, 8)); // never below 8
}

} // namespace refresh_state_view_test
