#include "net/http/QXRequestParam.h"

#include "core/persistence/QXConstants.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXXApp.h"
#include "core/utilities/QXXDevice.h"
#include "net/http/QXHTTPProviders.h"

namespace qx_http_params {

// The application's name towards the back-end.
const QString kRequestAppName = QStringLiteral("QuarnTrade");

QString orEmpty(const QString &text) {
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace qx_http_params

QXRequestParam &QXRequestParam::shared() {
    static QXRequestParam instance;
    return instance;
}

QXRequestParam::QXRequestParam()
    : m_defaultParams(makeDefaultParams()) {}

qx::ValueMap QXRequestParam::makeDefaultParams() {
    using qx_http_params::orEmpty;
    const QString version = orEmpty(QXXApp::appVersion());
    const QSize screen = QXHTTPProviders::mainScreenSize()();
    return {
        {QStringLiteral("appVer"), version},
        {QStringLiteral("channel"), QStringLiteral("PC")},
        {QStringLiteral("device"), QStringLiteral("Apple")},
        {QStringLiteral("deviceId"), orEmpty(QXXDevice::shared().platformUUID())},
        {QStringLiteral("keyform"), QStringLiteral("PC")},
        {QStringLiteral("version"), version},
        {QStringLiteral("osVer"), orEmpty(QXXDevice::shared().systemVersion())},
        {QStringLiteral("os"), QStringLiteral("Mac")},
        {QStringLiteral("platform"), QStringLiteral("desktop-mac")},
        {QStringLiteral("appName"), qx_http_params::kRequestAppName},
        {QStringLiteral("screenH"), qint64(screen.height())},
        {QStringLiteral("screenW"), qint64(screen.width())},
        {QStringLiteral("vendor"), QStringLiteral("PC")},
        {QStringLiteral("tenantId"), QXConstants::tenantID()},
        {QStringLiteral("lang"), orEmpty(QXLanguageUtil::currentLanguageAbbreviationForWeb())},
    };
}

void QXRequestParam::resetForTesting() {
    const qx::ValueMap fresh = makeDefaultParams();
    std::lock_guard lock(m_mutex);
    m_defaultParams = fresh;
    m_publicParams.clear();
    m_hadI18n = false;
}

qx::ValueMap QXRequestParam::instanceDefaultParams() {
    std::lock_guard lock(m_mutex);
    return m_defaultParams;
}

qx::ValueMap QXRequestParam::instancePublicParams() {
    bool merged = false;
    {
        std::lock_guard lock(m_mutex);
        merged = m_hadI18n;
    }
    // The user's model is read outside the lock: the provider may take locks of its own.
    QMap<QString, QString> regional;
    if (!merged) {
        const auto model = QXHTTPProviders::userI18nModel();
        if (model) regional = model->configParams();
    }
    std::lock_guard lock(m_mutex);
    if (!m_hadI18n) {
        if (!regional.isEmpty()) {
            qx::ValueMap withRegional = m_defaultParams;
            for (auto it = regional.constBegin(); it != regional.constEnd(); ++it)
                withRegional.insert(it.key(), it.value());
            m_publicParams = withRegional;
            m_hadI18n = true;
        }
    }
    return m_publicParams.isEmpty() ? m_defaultParams : m_publicParams;
}

qx::ValueMap QXRequestParam::defaultParams() {
    return shared().instanceDefaultParams();
}

qx::ValueMap QXRequestParam::publicParams() {
    return shared().instancePublicParams();
}

qx::ValueMap QXRequestParam::publicParamsAppend(const qx::ValueMap &extra) {
    qx::ValueMap params = publicParams();
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        params.insert(it.key(), it.value());
    return params;
}

void QXRequestParam::resetI18nParams() {
    QXRequestParam &self = shared();
    std::lock_guard lock(self.m_mutex);
    self.m_hadI18n = false;
}

void QXRequestParam::updateParamsWhenLoginSucceed() {
    const auto info = QXHTTPProviders::userInfo();
    const QString uuid = info ? info->uuid() : QString();
    if (uuid.isEmpty()) return;
    QXRequestParam &self = shared();
    std::lock_guard lock(self.m_mutex);
    self.m_defaultParams.insert(QStringLiteral("uuid"), uuid);
    if (!self.m_publicParams.isEmpty()) self.m_publicParams.insert(QStringLiteral("uuid"), uuid);
}

void QXRequestParam::updateParamsWhenLogout() {
    QXRequestParam &self = shared();
    std::lock_guard lock(self.m_mutex);
    self.m_defaultParams.remove(QStringLiteral("uuid"));
    self.m_publicParams.remove(QStringLiteral("uuid"));
}
