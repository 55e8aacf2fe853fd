// What the HTTP layer needs from the layers above it, filled in at start-up.
//
// The application core (the shell) installs a QXHTTPApplication; through it the HTTP layer
// reaches the signed-in user's information and tokens (the sign-in core implements
// QXHTTPUserInfo). The hooks carry single services of other subsystems: the server-corrected
// clock, the screen size, analytics start and the web bridge. Until something is installed
// the fallbacks answer: no application (so no user, no token ready), the wall clock, a zero
// screen, and no-ops.
#pragma once

#include "core/persistence/QXI18nModel.h"
#include "core/utilities/QXHook.h"
#include "platform/value.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// The licence and legal entity of one of the user's trading accounts.
struct QXHTTPActualAccount {
    QString license;
    QString entityId;
};

// The signed-in user's information, as the sign-in core holds it. Any thread.
class QXHTTPUserInfo {
public:
    virtual ~QXHTTPUserInfo() = default;

    virtual QString uuid() const = 0;
    virtual QString access_token() const = 0;
    virtual QString tradeToken() const = 0;
    virtual QString permVersion() const = 0;
    // The user's regional configuration; null until loaded.
    virtual std::shared_ptr<const QXI18nModel> i18nConfigModel() const = 0;
    // The entity of the user's current account; a null text when unknown.
    virtual QString currentAccountEntityId() const = 0;
    // The omnibus ("bs") account with this id (and no customer id); nothing when the user has none.
    virtual std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &accountID) const = 0;
    // The token work's handling of an unauthorised answer (refresh or sign out). Called on
    // the main thread.
    virtual void handleUnauthorized() = 0;
};

// The application core. Any thread.
class QXHTTPApplication {
public:
    virtual ~QXHTTPApplication() = default;

    virtual bool isAccessTokenReady() const = 0;
    // The stored user id; may be empty.
    virtual QString userID() const = 0;
    // The device's regional configuration from device initialisation; null before it.
    virtual std::shared_ptr<const QXI18nModel> defaultDeviceModel() const = 0;
    // Whether a user core exists (someone is signing in or signed in).
    virtual bool hasUserCore() const = 0;
    // The user core's user information; null without a user core or before it is loaded.
    virtual std::shared_ptr<QXHTTPUserInfo> userInfo() const = 0;
};

class QXHTTPProviders {
public:
    static void setApplication(std::shared_ptr<QXHTTPApplication> application);
    static std::shared_ptr<QXHTTPApplication> application();

    // Shortcuts through the application; null, false or empty without one.
    static std::shared_ptr<QXHTTPUserInfo> userInfo();
    static bool isAccessTokenReady();
    static std::shared_ptr<const QXI18nModel> userI18nModel();

    // Server-corrected time in milliseconds since 1970 (the time manager); the wall clock of
    // qx::Clock::current() by default.
    static QXHook<double()> &serverTimestamp();
    // The main screen's size in points; 0 x 0 without a screen (the default).
    static QXHook<QSize()> &mainScreenSize();
    // Starts the analytics tracking (only the first call counts there); nothing by default.
    static QXHook<void()> &startTracking();
    // Sends parameters to the web pages registered under a bridge name; nothing by default.
    static QXHook<void(const QString &bridgeName, const qx::Value &params)> &respondForBridge();
    // Shows a modal alert without title or close button: the message, one button, `width`
    // points wide (the popups layer installs it; nothing by default). Called on the main thread.
    static QXHook<void(const QString &message, const QString &buttonTitle, int width)> &showModalAlert();
};
