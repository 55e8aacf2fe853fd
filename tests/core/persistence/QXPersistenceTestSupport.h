// Temporary folders for the persistence tests: documents and caches point into one
// temporary directory for the life of the fixture, and nobody is signed in.
#pragma once

#include "core/persistence/QXFileManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace qx::test {

class TempLocations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QXFileManager::setDocumentRoot(m_dir.filePath(QStringLiteral("Documents")));
        QXFileManager::setCacheRoot(m_dir.filePath(QStringLiteral("Caches")));
        QXFileManager::setCurrentUserIDProvider({});
    }
    void TearDown() override {
        QXFileManager::setCurrentUserIDProvider({});
        QXFileManager::setDocumentRoot({});
        QXFileManager::setCacheRoot({});
    }

    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    void signIn(const QString &userID) {
        QXFileManager::setCurrentUserIDProvider([userID] { return userID; });
    }

private:
    QTemporaryDir m_dir;
};

} // namespace qx::test
