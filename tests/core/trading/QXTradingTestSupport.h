// Shared fixtures of the trading models' tests: JSON dictionaries, a fixed interface language and
// grouping. Tests replace the trading hooks for their own scope (QXHook::override).
#pragma once

#include "core/trading/QXTradingHooks.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormat.h"
#include "platform/json.h"

#include <QVariantMap>

#include <gtest/gtest.h>

inline QVariantMap QXTradingJSON(const char *text) {
    const std::optional<qx::Value> value = qx::parseJson(QByteArray(text));
    return value ? value->toMap() : QVariantMap();
}

class QXTradingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_language = QXLanguageUtil::currentAPPLanguageType();
        m_grouping = QXNumberFormat::isGroupingEnabled();
        QXNumberFormat::setGroupingEnabled(true);
        useLanguage(QXLanguageTypeEnglish);
    }
    void TearDown() override {
        QXLanguageUtil::resetAPPLanguageTypeForTesting(m_language);
        QXNumberFormat::setGroupingEnabled(m_grouping);
    }
    static void useLanguage(QXLanguageType language) {
        QXLanguageUtil::resetAPPLanguageTypeForTesting(language);
    }

private:
    QXLanguageType m_language = QXLanguageTypeEnglish;
    bool m_grouping = true;
};
