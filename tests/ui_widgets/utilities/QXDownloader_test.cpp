#include "ui/utilities/QXDownloader.h"

#include "platform/log_capture.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace QXDownloaderTest {

using Status = QXDownloader::Status;
using Error = QXDownloader::DownLoadError;
using Kind = Error::ErrorKind;

// A small HTTP/1.1 responder on loopback: one canned answer per path, counted requests.
class Responder {
public:
    struct Answer {
        int status;
        QByteArray body;
    };

    Responder() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
    }

    void answer(const QByteArray &path, int status, const QByteArray &body) {
        m_answers[path] = {status, body};
    }
    QUrl url(const QString &path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    int requestCount() const { return m_requests; }

private:
    void serve(QTcpSocket *socket) {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n")) return;
        ++m_requests;
        const QByteArray path = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
        m_buffers.remove(socket);
        const Answer a = m_answers.value(path, Answer{200, QByteArray()});
        socket->write("HTTP/1.1 " + QByteArray::number(a.status) +
                      " Answer\r\nContent-Type: application/json\r\n" + "Content-Length: " +
                      QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QByteArray, Answer> m_answers;
    QMap<QTcpSocket *, QByteArray> m_buffers;
    int m_requests = 0;
};

class QXDownloaderFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        server.answer("/ok", 200, "statement body");
        server.answer("/399", 399, "still a body");
        server.answer("/404", 404, R"({"status":"not_found"})");
        server.answer("/404msg", 404, R"({"status":"not_found","msg":"gone"})");
        server.answer("/500", 500, R"({"msg":"","message":"boom"})");
        server.answer("/401", 401, R"({"error":"e","error_description":"described"})");
        server.answer("/403", 403, "<html><body>Forbidden</body></html>");
        server.answer("/array", 400, R"(["msg"])");
    }

    // The panel answers `chosen` (nothing: cancelled) and records what it was asked to show.
    QXHookOverride panelAnswering(std::optional<QString> chosen) {
        return QXDownloader::savePanelHook().override(
            [this, chosen](const QXDownloader::SavePanelOptions &options,
                           QXDownloader::SavePanelCompletion done) {
                shownOptions = options;
                done(chosen);
            });
    }

    // Runs one download to its report; the downloader is not held by the test.
    std::optional<Status> run(const QUrl &url, const QString &destination) {
        const QXHookOverride panel = panelAnswering(destination);
        std::optional<Status> outcome;
        int reports = 0;
        std::weak_ptr<QXDownloader> downloader =
            QXDownloader::download(QXURLRequest(url), QStringLiteral("statement.csv"), QStringList{"csv"},
                                   [&](const Status &status) {
                                       EXPECT_TRUE(QThread::currentThread() == qApp->thread());
                                       outcome = status;
                                       ++reports;
                                   });
        EXPECT_TRUE(qx::test::waitUntil([&] { return outcome.has_value(); }));
        // Released once it has reported, and reported once.
        EXPECT_TRUE(qx::test::waitUntil([&] { return downloader.expired(); }));
        EXPECT_EQ(reports, 1);
        return outcome;
    }

    static QByteArray contents(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    Responder server;
    std::optional<QXDownloader::SavePanelOptions> shownOptions;
    qx::test::ScopedMask mask{qx::log::level::All};
};

struct AnswerCase {
    const char *path;
    Status::Case statusCase;
    Kind kind;
    std::optional<int> statusCode;
    std::optional<QString> message;
    QByteArray saved;   // the destination afterwards
    const char *logged; // an info line that must appear, or nullptr
};

class QXDownloaderAnswers : public QXDownloaderFixture, public testing::WithParamInterface<AnswerCase> {};

TEST_P(QXDownloaderAnswers, ServerAnswersBecomeOutcomes) {
    const AnswerCase &c = GetParam();
    const qx::test::ScopedCapture log;
    const QString destination = dir.filePath(QStringLiteral("out.csv"));
    const std::optional<Status> outcome = run(server.url(QString::fromLatin1(c.path)), destination);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->statusCase(), c.statusCase);
    if (c.statusCase == Status::Case::failed) {
        ASSERT_TRUE(outcome->error());
        EXPECT_EQ(outcome->error()->kind, c.kind);
        EXPECT_EQ(outcome->error()->statusCode, c.statusCode);
        EXPECT_EQ(outcome->error()->message, c.message);
        EXPECT_FALSE(outcome->error()->underlyingDescription);
    } else {
        EXPECT_FALSE(outcome->error());
    }
    EXPECT_EQ(contents(destination), c.saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.saved == "<missing>" ? 0 : 1)
        << "no temporary file stays behind";
    if (c.logged) {
        EXPECT_EQ(log.messages().count(QString::fromUtf8(c.logged)), 1)
            << log.messages().join(u'\n').toStdString();
    }
    EXPECT_EQ(server.requestCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    QXDownloader, QXDownloaderAnswers,
    testing::Values(
        AnswerCase{"/ok", Status::Case::success, Kind::default_, {}, {}, "statement body", nullptr},
        AnswerCase{"/399", Status::Case::success, Kind::default_, {}, {}, "still a body", nullptr},
        AnswerCase{"/404", Status::Case::failed, Kind::dataEmpty, 404, {}, "<missing>", nullptr},
        AnswerCase{"/404msg", Status::Case::failed, Kind::dataEmpty, 404, {}, "<missing>", nullptr},
        AnswerCase{"/500", Status::Case::failed, Kind::serverMessage, 500, QStringLiteral("boom"),
                   "<missing>", nullptr},
        AnswerCase{"/401", Status::Case::failed, Kind::serverMessage, 401, QStringLiteral("described"),
                   "<missing>", nullptr},
        AnswerCase{"/403",
                   Status::Case::failed,
                   Kind::default_,
                   403,
                   {},
                   "<missing>",
                   "下载失败 HTTP 403，body 无可用 message"},
        AnswerCase{"/array",
                   Status::Case::failed,
                   Kind::default_,
                   400,
                   {},
                   "<missing>",
                   "下载失败 HTTP 400，body 无可用 message"}));

TEST_F(QXDownloaderFixture, NoNetworkFailsWithTheTransferError) {
    const qx::test::ScopedCapture log;
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();

    const QString destination = dir.filePath(QStringLiteral("out.csv"));
    const std::optional<Status> outcome =
        run(QUrl(QStringLiteral("http://127.0.0.1:%1/ok").arg(port)), destination);
    ASSERT_TRUE(outcome && outcome->error());
    EXPECT_EQ(outcome->statusCase(), Status::Case::failed);
    EXPECT_EQ(outcome->error()->kind, Kind::default_);
    EXPECT_FALSE(outcome->error()->statusCode);
    ASSERT_TRUE(outcome->error()->underlyingDescription);
    EXPECT_FALSE(outcome->error()->underlyingDescription->isEmpty());
    EXPECT_FALSE(QFile::exists(destination));
    EXPECT_EQ(log.messages().count(QStringLiteral("下载失败 ") + *outcome->error()->underlyingDescription),
              1);
}

TEST_F(QXDownloaderFixture, CancelledPanelReportsUserCancelAndSendsNothing) {
    const QXHookOverride panel = panelAnswering(std::nullopt);
    std::optional<Status> outcome;
    QXDownloader::download(QXURLRequest(server.url(QStringLiteral("/ok"))),
                           QStringLiteral("a/b/statement.pdf"), QStringList{"pdf", "csv"},
                           [&](const Status &status) { outcome = status; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, Status::userCancel());
    ASSERT_TRUE(shownOptions);
    EXPECT_EQ(shownOptions->fileName, QStringLiteral("a/b/statement.pdf"));
    EXPECT_EQ(shownOptions->fileTypes, QStringList({"pdf", "csv"}));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(QXDownloaderFixture, ConfirmedReplacementReplacesTheExistingFile) {
    const QString destination = dir.filePath(QStringLiteral("out.csv"));
    QFile old(destination);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old statement, longer than the new one");
    old.close();

    const std::optional<Status> outcome = run(server.url(QStringLiteral("/ok")), destination);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, Status::success());
    EXPECT_EQ(contents(destination), "statement body");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"out.csv"}));
}

TEST_F(QXDownloaderFixture, FailedMoveLeavesTheDestinationAsItWas) {
    // A folder where the file should go, and a folder that does not exist.
    const QString folder = dir.filePath(QStringLiteral("taken.csv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile inside(folder + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("kept");
    inside.close();

    for (const QString &destination : {folder, dir.filePath(QStringLiteral("missing/out.csv"))}) {
        SCOPED_TRACE(destination.toStdString());
        const qx::test::ScopedCapture log;
        const std::optional<Status> outcome = run(server.url(QStringLiteral("/ok")), destination);
        ASSERT_TRUE(outcome && outcome->error());
        EXPECT_EQ(outcome->statusCase(), Status::Case::moveFileFailed);
        EXPECT_EQ(*outcome->error(), (Error{Kind::moveFileFaild, {}, {}, {}}));
        EXPECT_EQ(log.messages().filter(QStringLiteral("移动文件失败 ")).size(), 1);
    }
    EXPECT_EQ(contents(folder + QStringLiteral("/keep.txt")), "kept");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.txt"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"taken.csv"}));
}

TEST(QXDownloaderStatus, FailuresCompareByKindAndMessage) {
    const Status a = Status::failed({Kind::serverMessage, 500, QStringLiteral("boom"), QStringLiteral("x")});
    EXPECT_EQ(a, Status::failed({Kind::serverMessage, 404, QStringLiteral("boom"), std::nullopt}));
    EXPECT_NE(a, Status::failed({Kind::serverMessage, 500, QStringLiteral("bang"), std::nullopt}));
    EXPECT_NE(a, Status::failed({Kind::default_, 500, QStringLiteral("boom"), std::nullopt}));
    EXPECT_NE(a, Status::moveFileFailed({Kind::serverMessage, 500, QStringLiteral("boom"), std::nullopt}));
    EXPECT_EQ(Status::success(), Status::success());
    EXPECT_NE(Status::success(), Status::userCancel());
}

// The real panel: a non-native save dialog, window-modal on the main window, proposing the
// default name with the allowed types as filters.
TEST_F(QXDownloaderFixture, SavePanelIsASheetOfTheMainWindow) {
    QMainWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(qx::test::waitUntil([&] { return window.isVisible(); }));

    for (const bool accept : {false, true}) {
        std::optional<Status> outcome;
        QXDownloader::download(QXURLRequest(server.url(QStringLiteral("/ok"))), QStringLiteral("statement"),
                               QStringList{".csv", "xlsx"}, [&](const Status &status) { outcome = status; });
        QPointer<QFileDialog> panel;
        ASSERT_TRUE(qx::test::waitUntil([&] {
            panel = window.findChild<QFileDialog *>(QStringLiteral("QXDownloaderSavePanel"));
            return panel && panel->isVisible();
        }));
        EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
        EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(panel->testOption(QFileDialog::ReadOnly)); // may create folders
        EXPECT_EQ(panel->nameFilters(), QStringList({"*.csv", "*.xlsx"}));
        EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("csv"));
        EXPECT_TRUE(panel->selectedFiles().value(0).endsWith(
            QStringLiteral("/statement.csv"))) // with the default suffix
            << panel->selectedFiles().value(0).toStdString();
        if (accept) {
            panel->setDirectory(dir.path());
            panel->selectFile(QStringLiteral("chosen"));
            static_cast<QDialog *>(panel.data())->accept(); // the dialog's own checks run
        } else {
            panel->reject();
        }
        ASSERT_TRUE(qx::test::waitUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, accept ? Status::success() : Status::userCancel());
        EXPECT_TRUE(qx::test::waitUntil([&] { return panel.isNull(); })); // closed and deleted
    }
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("chosen.csv"))), "statement body");
    EXPECT_EQ(server.requestCount(), 1);
}

} // namespace QXDownloaderTest
