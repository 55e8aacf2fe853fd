#include "terminal/diagnostics/QXHotUpdateStateViewController.h"

#include "core/persistence/QXMultTarget.h"
#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/patch/QXHotfixManager.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXButton.h"
#include "ui/popups/QXProgressView.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

std::function<bool()> &hotUpdateMainWindowQuery() {
    static std::function<bool()> query;
    return query;
}

std::function<void()> &hotUpdateQuitAction() {
    static std::function<void()> action = [] { QCoreApplication::quit(); };
    return action;
}

QFont hotUpdateFont(int pixelSize) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

// ---- the gate -----------------------------------------------------------------------------------

void QXHotUpdateStateViewController::setMainWindowHasAppearedQuery(std::function<bool()> query) {
    hotUpdateMainWindowQuery() = std::move(query);
}

bool QXHotUpdateStateViewController::mainWindowHasAppeared() {
    const auto &query = hotUpdateMainWindowQuery();
    return query && query();
}

void QXHotUpdateStateViewController::setQuitAction(std::function<void()> action) {
    hotUpdateQuitAction() = action ? std::move(action) : [] { QCoreApplication::quit(); };
}

void QXHotUpdateStateViewController::hotFixCheckWithCompleteAction(CompleteAction action) {
    hotFixCheckWithCompleteAction(std::move(action), {});
}

void QXHotUpdateStateViewController::hotFixCheckWithCompleteAction(CompleteAction action, GateOptions options) {
    const bool network = options.isQueryNetwork ? options.isQueryNetwork()
                                                : QXHotfixManager::shared()->isQueryNetwork();
    if (!network) {
        if (action) action();
        return;
    }
    const qx::Signal<QXSparkleUpdateItemPtr> items = options.initialUpdateItems
                                                         ? options.initialUpdateItems()
                                                         : QXSparkleManger::shared().initialUpdateItemSignal();
    auto showBlocking = options.showBlocking;
    if (!showBlocking)
        showBlocking = [](const QXSparkleUpdateItemPtr &item, CompleteAction done) {
            auto *controller = new QXHotUpdateStateViewController(item, std::move(done), true);
            controller->showInModal(true);
        };
    // D runs once, whichever way the wait ends.
    auto once = std::make_shared<CompleteAction>(std::move(action));
    const auto runD = [once] {
        if (CompleteAction d = std::exchange(*once, nullptr)) d();
    };
    items.take(1)
        .timeout(options.wait)
        .subscribe(
            [once, runD, showBlocking](const QXSparkleUpdateItemPtr &item) {
                const QXSettingUpgradeModelPtr record = item ? item->updateModel() : nullptr;
                if (record && record->canUpgrade() && record->needBlock && !mainWindowHasAppeared()) {
                    showBlocking(item, std::exchange(*once, nullptr));
                    return;
                }
                runD();
            },
            [runD](const qx::Error &) { runD(); });
}

// ---- the window ---------------------------------------------------------------------------------

QXHotUpdateStateViewController::QXHotUpdateStateViewController(QXSparkleUpdateItemPtr item,
                                                               CompleteAction completeAction, bool needProgress,
                                                               QObject *parent)
    : QXViewController(QRectF(0, 0, 400, 150), parent)
    , m_updateItem(std::move(item))
    , m_completeAction(std::move(completeAction))
    , m_needProgress(needProgress) {
    buildLayout();
    freshRelateColor();
    observeItem();
}

QXHotUpdateStateViewController::~QXHotUpdateStateViewController() {
    m_giveUp.cancel();
    if (m_updateItem) m_updateItem->changed = nullptr;
}

const QString &QXHotUpdateStateViewController::windowIdentifier() {
    static const QString identifier = QStringLiteral("com.iquarn.sparkle.install.prepareFinish.identifier");
    return identifier;
}

QLabel *QXHotUpdateStateViewController::titleLabel() {
    if (!m_titleLabel) {
        m_titleLabel = new QLabel(localizedString(QStringLiteral("desktop_comm_common_version_update_detected"),
                                                  "检测到版本更新"));
        m_titleLabel->setWordWrap(true);
        m_titleLabel->setTextFormat(Qt::PlainText);
        m_titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
        m_titleLabel->setFont(hotUpdateFont(14));
    }
    return m_titleLabel;
}

QLabel *QXHotUpdateStateViewController::contentLabel() {
    if (!m_contentLabel) {
        const QString key = QStringLiteral("desktop_comm_common_please_quit_and_restart");
        QString text = localizedString(key, {{QStringLiteral("name"), QXMultTarget::displayAPPName()}},
                                       "请退出并重新启动{name}以完成更新");
        if (text.isEmpty()) text = key;
        m_contentLabel = new QLabel(text);
        m_contentLabel->setWordWrap(true);
        m_contentLabel->setTextFormat(Qt::PlainText);
        m_contentLabel->setTextInteractionFlags(Qt::NoTextInteraction);
        m_contentLabel->setFont(hotUpdateFont(12));
    }
    return m_contentLabel;
}

QXProgressView *QXHotUpdateStateViewController::progressView() {
    if (!m_progressView) m_progressView = new QXProgressView();
    return m_progressView;
}

QXXButton *QXHotUpdateStateViewController::confirmButton() {
    if (!m_confirmButton) {
        QPointer<QXHotUpdateStateViewController> self(this);
        m_confirmButton = QXXButton::buttonWithTitle(
            localizedString(QStringLiteral("desktop_comm_common_exit_immediately"), "立即退出"), this, [self] {
                if (self) self->confirmAction();
            });
        QFont font = m_confirmButton->font();
        font.setPixelSize(12);
        m_confirmButton->setFont(font);
        m_confirmButton->qxLayer().cornerRadius = 2;
    }
    return m_confirmButton;
}

void QXHotUpdateStateViewController::buildLayout() {
    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    layout->addWidget(titleLabel());
    layout->addSpacing(16);
    layout->addWidget(contentLabel());
    layout->addSpacing(m_needProgress ? 20 : 0);
    progressView()->setFixedHeight(m_needProgress ? 6 : 0);
    layout->addWidget(progressView());
    layout->addSpacing(20);
    layout->addStretch(1);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    confirmButton()->setFixedSize(buttonWidthForLanguage(QXLanguageUtil::currentAPPLanguageType()), 20);
    row->addWidget(confirmButton());
    layout->addLayout(row);
}

QXHotUpdateStateViewController::Colors QXHotUpdateStateViewController::colorsFor(bool themed) {
    if (themed)
        return {QXPalette::C001(), QXPalette::C101(), QXPalette::C103(), QXPalette::C521(),
                QXPalette::C522(), QXPalette::C106(), QXPalette::C042(), QXPalette::C002()};
    return {QColor(0xFFFFFF), QColor(0x0A0B0D), QColor(0x4E5157), QColor(0xFFE100),
            QColor(0xFEF4A5), QColor(0x232C37), QColor(0xDCE1E6), QColor(0xFFE100)};
}

void QXHotUpdateStateViewController::freshRelateColor() {
    const Colors colors = colorsFor(needMultipleTheme());
    setApp_backgroundColor(view(), colors.background);
    setApp_textColor(titleLabel(), colors.title);
    setApp_textColor(contentLabel(), colors.content);
    confirmButton()->setBackgroundColor(colors.buttonNormal, QXXButtonState::normal);
    confirmButton()->setBackgroundColor(colors.buttonDisabled, QXXButtonState::disabled);
    confirmButton()->setTitleColor(colors.buttonTitle, QXXButtonState::normal);
    confirmButton()->setTitleColor(colors.buttonTitle, QXXButtonState::disabled);
    progressView()->setTrackColor(colors.track);
    progressView()->setBarColor(colors.bar);
}

void QXHotUpdateStateViewController::observeItem() {
    const bool finished = !m_updateItem || m_updateItem->isLoadFinish();
    if (m_updateItem) progressView()->setProgress(m_updateItem->progress());
    if (!m_needProgress) {
        confirmButton()->setEnabled(true);
    } else {
        confirmButton()->setEnabled(finished);
        m_waiting = !finished;
        if (m_waiting) {
            // Given up after 120 s: D, then the window closes on the main queue.
            QPointer<QXHotUpdateStateViewController> self(this);
            m_giveUp = qx::dispatch::runOnMainAfter(std::chrono::duration_cast<qx::Clock::Duration>(kGiveUpAfter),
                                                    [self] {
                                                        if (!self || !self->m_waiting) return;
                                                        self->m_waiting = false;
                                                        if (CompleteAction d = std::exchange(self->m_completeAction,
                                                                                             nullptr))
                                                            d();
                                                        qx::dispatch::postToMain([self] {
                                                            if (!self) return;
                                                            if (self->m_window) self->m_window->close();
                                                            emit self->closeRequested();
                                                        });
                                                    });
        }
    }
    if (m_updateItem) {
        QPointer<QXHotUpdateStateViewController> self(this);
        m_updateItem->changed = [self] {
            if (self) self->itemChanged();
        };
    }
}

void QXHotUpdateStateViewController::itemChanged() {
    if (!m_updateItem) return;
    progressView()->setProgress(m_updateItem->progress());
    if (m_waiting && m_updateItem->isLoadFinish()) {
        m_waiting = false;
        m_giveUp.cancel();
        confirmButton()->setEnabled(true);
    }
}

QXXWindow *QXHotUpdateStateViewController::showInModal(bool modal) {
    if (!m_window) {
        m_window = QXXWindow::windowWithContentViewController(this, QXWindowStyleMaskTitled |
                                                                        QXWindowStyleMaskFullSizeContentView);
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->setTitle(localizedString(QStringLiteral("desktop_comm_common_version_update_detected"),
                                           "检测到版本更新"));
        m_window->setFixedSize(400, 150);
        if (m_window->titleView()) m_window->titleView()->hide();
        qx_setWindowIdentifier(m_window, windowIdentifier());
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            m_window->move(area.center() - QPoint(200, 75));
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (modal) qx_saftyRunModalForWindow(m_window);
    return m_window;
}

void QXHotUpdateStateViewController::confirmAction() {
    if (const auto &quit = hotUpdateQuitAction()) quit();
}
