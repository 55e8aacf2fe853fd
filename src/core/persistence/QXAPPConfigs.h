// The application-wide configuration objects that several windows share: the test
// configuration, the quick-trade (flash order) configuration, the quote side panel's tab
// configuration and the allocation field helper. The application object makes one on first
// use (QXApplication::configs()) and keeps it for its lifetime; its members are made with it,
// in that order, and never replaced by the program.
//
// The quick-trade, side-panel and allocation types belong to their features, above this
// layer: each feature installs the maker of its member at start-up. A member whose maker is
// not installed is null.
#pragma once

#include "core/utilities/QXHook.h"

#include <memory>
#include <mutex>

class QXFlashOrderConfigs;
class QXQuoteSideTabConfigs;
class QXAllocationFieldHelper;

// The test configuration: no state.
class QXTestConfig {
public:
    QXTestConfig() = default;
};

class QXAPPConfigs {
public:
    // The shared quick-trade configuration (sharing on, tracking from the quick-trade panel;
    // it reads its persisted visibility settings when made).
    static QXHook<std::shared_ptr<QXFlashOrderConfigs>()> &flashOrderConfigsMaker();
    static QXHook<std::shared_ptr<QXQuoteSideTabConfigs>()> &quoteSideTabConfigsMaker();
    static QXHook<std::shared_ptr<QXAllocationFieldHelper>()> &allocationFieldHelperMaker();

    QXAPPConfigs();
    QXAPPConfigs(const QXAPPConfigs &) = delete;
    QXAPPConfigs &operator=(const QXAPPConfigs &) = delete;

    std::shared_ptr<QXTestConfig> testConfig() const;
    void setTestConfig(std::shared_ptr<QXTestConfig> config);
    std::shared_ptr<QXFlashOrderConfigs> flashOrderConfigs() const;
    void setFlashOrderConfigs(std::shared_ptr<QXFlashOrderConfigs> configs);
    std::shared_ptr<QXQuoteSideTabConfigs> quoteSide() const;
    void setQuoteSide(std::shared_ptr<QXQuoteSideTabConfigs> configs);
    std::shared_ptr<QXAllocationFieldHelper> allocationField() const;
    void setAllocationField(std::shared_ptr<QXAllocationFieldHelper> helper);

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<QXTestConfig> m_testConfig;
    std::shared_ptr<QXFlashOrderConfigs> m_flashOrderConfigs;
    std::shared_ptr<QXQuoteSideTabConfigs> m_quoteSide;
    std::shared_ptr<QXAllocationFieldHelper> m_allocationField;
};
