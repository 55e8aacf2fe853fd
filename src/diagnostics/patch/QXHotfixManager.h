// The program's side of the hot-fix manager: gives QXPatch its configuration (the secrets
// and the script signing key from the settings), answers its periodic query with the upgrade
// service's hot check and hands the same answer to the silent-update path, so one query
// serves script patches (".zip") and full installers. The sign-in flow waits on
// finishedSignal() for the first cycle, or 3 seconds at most.
//
// Main thread.
#pragma once

#include "diagnostics/patch/QXPatch.h"
#include "diagnostics/updates/QXSettingUpgradeModel.h"
#include "platform/signal.h"

#include <functional>
#include <memory>

class QXHotfixManager final : public QXPatchProtocol, public std::enable_shared_from_this<QXHotfixManager> {
public:
    using Answer = std::function<void(const qx::Value &answer, const std::optional<qx::Error> &error)>;
    struct Options {
        // Runs the hot check; empty: the upgrade service's engine.
        std::function<void(Answer)> query;
        // Takes the hot-check record (or none); empty: the silent-update manager.
        std::function<void(const QXSettingUpgradeModelPtr &)> hotFix;
        QXPatch *patch = nullptr; // empty: QXPatch::shared()
    };

    static std::shared_ptr<QXHotfixManager> shared();
    static std::shared_ptr<QXHotfixManager> create(Options options);

    // Makes the manager the patch layer's delegate and starts it with the configuration.
    void setup();
    // Built once on first read.
    const QXPatchConfiguration &configuration();
    // The configuration's run mode is not 0.
    bool isQueryNetwork() { return configuration().runMode != 0; }
    QXPatch &patch() const;

    void queryServerPatchInfos(QueryCompletion completion) override;
    bool respondsToDebugLocalPatchScript() const override { return true; }
    // The shipped test script "_QL_TestScript.js" (the resources, else beside the executable).
    std::optional<QString> debugLocalPatchScript() override;

    // One value, then completion: at once when the patch layer has finished, else when it
    // finishes or after `wait`, whichever comes first.
    qx::Signal<qx::Unit> finishedSignal(qx::Clock::Duration wait = std::chrono::seconds(3));

private:
    explicit QXHotfixManager(Options options) : m_options(std::move(options)) {}

    Options m_options;
    std::optional<QXPatchConfiguration> m_configuration;
};
