#include "net/http/QXHTTPProviders.h"

#include "platform/clock.h"

#include <mutex>

namespace qx_http_providers {

std::mutex &applicationMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<QXHTTPApplication> &applicationSlot() {
    static std::shared_ptr<QXHTTPApplication> application;
    return application;
}

} // namespace qx_http_providers

void QXHTTPProviders::setApplication(std::shared_ptr<QXHTTPApplication> application) {
    std::lock_guard lock(qx_http_providers::applicationMutex());
    qx_http_providers::applicationSlot() = std::move(application);
}

std::shared_ptr<QXHTTPApplication> QXHTTPProviders::application() {
    std::lock_guard lock(qx_http_providers::applicationMutex());
    return qx_http_providers::applicationSlot();
}

std::shared_ptr<QXHTTPUserInfo> QXHTTPProviders::userInfo() {
    const auto app = application();
    return app ? app->userInfo() : nullptr;
}

bool QXHTTPProviders::isAccessTokenReady() {
    const auto app = application();
    return app && app->isAccessTokenReady();
}

std::shared_ptr<const QXI18nModel> QXHTTPProviders::userI18nModel() {
    const auto info = userInfo();
    return info ? info->i18nConfigModel() : nullptr;
}

QXHook<double()> &QXHTTPProviders::serverTimestamp() {
    static QXHook<double()> hook([] { return static_cast<double>(qx::Clock::current().wallMs()); });
    return hook;
}

QXHook<QSize()> &QXHTTPProviders::mainScreenSize() {
    static QXHook<QSize()> hook([] { return QSize(0, 0); });
    return hook;
}

QXHook<void()> &QXHTTPProviders::startTracking() {
    static QXHook<void()> hook([] {});
    return hook;
}

QXHook<void(const QString &, const qx::Value &)> &QXHTTPProviders::respondForBridge() {
    static QXHook<void(const QString &, const qx::Value &)> hook([](const QString &, const qx::Value &) {});
    return hook;
}

QXHook<void(const QString &, const QString &, int)> &QXHTTPProviders::showModalAlert() {
    static QXHook<void(const QString &, const QString &, int)> hook([](const QString &, const QString &, int) {});
    return hook;
}
