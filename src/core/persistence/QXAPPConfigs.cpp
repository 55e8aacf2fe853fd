#include "core/persistence/QXAPPConfigs.h"

QXHook<std::shared_ptr<QXFlashOrderConfigs>()> &QXAPPConfigs::flashOrderConfigsMaker() {
    static QXHook<std::shared_ptr<QXFlashOrderConfigs>()> hook(
        [] { return std::shared_ptr<QXFlashOrderConfigs>(); });
    return hook;
}

QXHook<std::shared_ptr<QXQuoteSideTabConfigs>()> &QXAPPConfigs::quoteSideTabConfigsMaker() {
    static QXHook<std::shared_ptr<QXQuoteSideTabConfigs>()> hook(
        [] { return std::shared_ptr<QXQuoteSideTabConfigs>(); });
    return hook;
}

QXHook<std::shared_ptr<QXAllocationFieldHelper>()> &QXAPPConfigs::allocationFieldHelperMaker() {
    static QXHook<std::shared_ptr<QXAllocationFieldHelper>()> hook(
        [] { return std::shared_ptr<QXAllocationFieldHelper>(); });
    return hook;
}

QXAPPConfigs::QXAPPConfigs()
    : m_testConfig(std::make_shared<QXTestConfig>())
    , m_flashOrderConfigs(flashOrderConfigsMaker()())
    , m_quoteSide(quoteSideTabConfigsMaker()())
    , m_allocationField(allocationFieldHelperMaker()()) {}

std::shared_ptr<QXTestConfig> QXAPPConfigs::testConfig() const {
    std::lock_guard lock(m_mutex);
    return m_testConfig;
}

void QXAPPConfigs::setTestConfig(std::shared_ptr<QXTestConfig> config) {
    std::lock_guard lock(m_mutex);
    m_testConfig = std::move(config);
}

std::shared_ptr<QXFlashOrderConfigs> QXAPPConfigs::flashOrderConfigs() const {
    std::lock_guard lock(m_mutex);
    return m_flashOrderConfigs;
}

void QXAPPConfigs::setFlashOrderConfigs(std::shared_ptr<QXFlashOrderConfigs> configs) {
    std::lock_guard lock(m_mutex);
    m_flashOrderConfigs = std::move(configs);
}

std::shared_ptr<QXQuoteSideTabConfigs> QXAPPConfigs::quoteSide() const {
    std::lock_guard lock(m_mutex);
    return m_quoteSide;
}

void QXAPPConfigs::setQuoteSide(std::shared_ptr<QXQuoteSideTabConfigs> configs) {
    std::lock_guard lock(m_mutex);
    m_quoteSide = std::move(configs);
}

std::shared_ptr<QXAllocationFieldHelper> QXAPPConfigs::allocationField() const {
    std::lock_guard lock(m_mutex);
    return m_allocationField;
}

void QXAPPConfigs::setAllocationField(std::shared_ptr<QXAllocationFieldHelper> helper) {
    std::lock_guard lock(m_mutex);
    m_allocationField = std::move(helper);
}
