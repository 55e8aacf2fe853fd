// The public parameters every engine request carries in its URL query: device,
// application, tenant and language, the user's regional parameters once known, and the
// user id after sign-in.
#pragma once

#include "platform/value.h"

#include <mutex>

class QXRequestParam {
public:
    static QXRequestParam &shared();

    // Built once: "appVer", "channel", "device", "deviceId", "keyform", "version", "osVer",
    // "os", "platform", "appName", "screenH", "screenW", "vendor", "tenantId", "lang".
    static qx::ValueMap defaultParams();
    // The default parameters with the user's regional parameters merged in (regional entries
    // win) once they exist; the default parameters until then.
    static qx::ValueMap publicParams();
    // The public parameters with `extra` added (its entries win).
    static qx::ValueMap publicParamsAppend(const qx::ValueMap &extra);
    // The next read merges the regional parameters again (location, licence or entity changed).
    static void resetI18nParams();
    // Adds "uuid" with the signed-in user's id (when it is a non-empty text).
    static void updateParamsWhenLoginSucceed();
    // Removes "uuid" again: a signed-out terminal does not send the last user's id.
    static void updateParamsWhenLogout();

    // The default parameters as they are built from the current environment.
    static qx::ValueMap makeDefaultParams();
    // Rebuilds the default parameters and forgets everything else (tests).
    void resetForTesting();

private:
    QXRequestParam();

    qx::ValueMap instanceDefaultParams();
    qx::ValueMap instancePublicParams();

    std::mutex m_mutex;
    qx::ValueMap m_defaultParams;
    qx::ValueMap m_publicParams; // empty until the regional parameters are merged
    bool m_hadI18n = false;
};
