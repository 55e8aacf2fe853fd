// The upgrade service ("/upgrade/..."), its installer packages and their detached signatures.
//
//   GET /upgrade/app/upgrade, /app/upgrade/stable, /app/upgrade/hot ?platform=darwin&os=Mac[&target][&uuid]
//        answer the record of the scenario set for that check (the terminal runs as 9.3.2 in
//        the tests): {"upgrade", "isHotFix", "updatePeriod", "versionCode", "version",
//        "changelog", "downloadUrl", "serverTime", "ret"}. A request without platform "darwin"
//        and os "Mac" answers 400 {"status", "message", "code"}; the web pages' check
//        ("/app/upgrade" with platform "desktopWeb") always answers no upgrade.
//   GET /upgrade/packages/<name>, /upgrade/packages/<name>.sig
//        the package bytes (deterministic) and the DER signature over their SHA-256 digest.
//
// Scenarios: "none" (no upgrade), "newer" (9.4.0, signed), "forced" (9.4.0, isHotFix),
// "older" (9.2.0, signed), "same" (9.3.2), "unsigned" (9.4.1, no signature served),
// "badSignature" (9.4.2, a signature over other bytes), "hotPatch" (a ".zip" script patch),
// "hotInstaller" (9.4.0 with the changelog {"des", "block": true}), "fail" (503 with the
// failure body). The default is "none" for every check.
//
// The signing key pair is made when the sandbox starts and lives in memory only; its public
// half goes into the settings overlay as "updates.packagePublicKey".
//
// Test helpers: POST "/_sandbox/upgrade/scenario" {"ordinary"|"stable"|"hot": scenario, ...};
// GET "/_sandbox/upgrade" tells the scenarios and the requests received ("requests": [{"path",
// "query"}]); POST "/_sandbox/upgrade/reset".
#include "sandbox.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/sha256.h>

#include <map>
#include <mutex>

namespace sandbox {
namespace {

struct UpgradeSigner {
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_pk_context key;
    std::string publicPem;
    bool ready = false;

    UpgradeSigner() {
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&drbg);
        mbedtls_pk_init(&key);
        static const char personal[] = "quarntrade-sandbox-upgrade";
        if (mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy,
                                  reinterpret_cast<const unsigned char *>(personal),
                                  sizeof personal - 1) != 0)
            return;
        if (mbedtls_pk_setup(&key, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)) != 0) return;
        if (mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(key), mbedtls_ctr_drbg_random,
                                &drbg) != 0)
            return;
        unsigned char pem[1024] = {};
        if (mbedtls_pk_write_pubkey_pem(&key, pem, sizeof pem) != 0) return;
        publicPem = reinterpret_cast<const char *>(pem);
        ready = true;
    }
    ~UpgradeSigner() {
        mbedtls_pk_free(&key);
        mbedtls_ctr_drbg_free(&drbg);
        mbedtls_entropy_free(&entropy);
    }

    std::string sign(const std::string &data) {
        if (!ready) return {};
        unsigned char hash[32];
        if (mbedtls_sha256_ret(reinterpret_cast<const unsigned char *>(data.data()), data.size(), hash, 0) !=
            0)
            return {};
        unsigned char signature[MBEDTLS_PK_SIGNATURE_MAX_SIZE];
        size_t length = 0;
        if (mbedtls_pk_sign(&key, MBEDTLS_MD_SHA256, hash, sizeof hash, signature, &length,
                            mbedtls_ctr_drbg_random, &drbg) != 0)
            return {};
        return std::string(reinterpret_cast<const char *>(signature), length);
    }
};

std::mutex g_upgradeMutex;
std::map<std::string, std::string> g_upgradeScenarios;      // check -> scenario
std::map<std::string, std::string> g_upgradeSignatureCache; // package -> signature
json g_upgradeRequests = json::array();

UpgradeSigner &upgradeSigner() {
    static UpgradeSigner signer;
    return signer;
}

// The bytes of a package: 48 KiB that depend on its name.
std::string upgradePackageBytes(const std::string &name) {
    std::string bytes(48 * 1024, '\0');
    std::uint32_t state = 2166136261u;
    for (const char c : name)
        state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
    for (char &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

struct UpgradePackage {
    const char *name;
    bool signedPackage;
    bool badSignature;
};

const std::vector<UpgradePackage> &upgradePackages() {
    static const std::vector<UpgradePackage> packages = {
        {"QuarnTrade-9.4.0.dmg", true, false},       {"QuarnTrade-9.2.0.dmg", true, false},
        {"QuarnTrade-9.3.2.dmg", true, false},       {"QuarnTrade-9.4.1-unsigned.dmg", false, false},
        {"QuarnTrade-9.4.2-badsig.dmg", true, true}, {"QuarnTrade-patch-9.3.2.zip", true, false},
    };
    return packages;
}

const UpgradePackage *upgradePackageNamed(const std::string &name) {
    for (const UpgradePackage &package : upgradePackages())
        if (name == package.name) return &package;
    return nullptr;
}

json upgradeRecord(const Context &ctx, const std::string &scenario) {
    const std::string packages = ctx.serviceUrl("upgrade") + "/packages/";
    json record = {{"upgrade", true},
                   {"isHotFix", false},
                   {"updatePeriod", 7},
                   {"versionCode", 940},
                   {"version", "9.4.0"},
                   {"changelog", "Faster quotes\nNew order ticket"},
                   {"downloadUrl", packages + "QuarnTrade-9.4.0.dmg"},
                   {"serverTime", "Thu, 17 Dec 2026 09:00:00 +0800"},
                   {"ret", 0}};
    if (scenario == "none") {
        record["upgrade"] = false;
        record["version"] = "9.3.2";
        record["downloadUrl"] = "";
    } else if (scenario == "forced") {
        record["isHotFix"] = true;
    } else if (scenario == "older") {
        record["version"] = "9.2.0";
        record["downloadUrl"] = packages + "QuarnTrade-9.2.0.dmg";
    } else if (scenario == "same") {
        record["version"] = "9.3.2";
        record["downloadUrl"] = packages + "QuarnTrade-9.3.2.dmg";
    } else if (scenario == "unsigned") {
        record["version"] = "9.4.1";
        record["downloadUrl"] = packages + "QuarnTrade-9.4.1-unsigned.dmg";
    } else if (scenario == "badSignature") {
        record["version"] = "9.4.2";
        record["downloadUrl"] = packages + "QuarnTrade-9.4.2-badsig.dmg";
    } else if (scenario == "hotPatch") {
        record["version"] = "9.3.2";
        record["downloadUrl"] = packages + "QuarnTrade-patch-9.3.2.zip";
    } else if (scenario == "hotInstaller") {
        record["changelog"] = json({{"des", "Faster quotes\nNew order ticket"}, {"block", true}}).dump();
    } else if (const std::string patch = hotPatchPackageUrl(ctx, scenario); !patch.empty()) {
        record["version"] = "9.3.2";
        record["changelog"] = json({{"des", "Script patch"}}).dump();
        record["downloadUrl"] = patch; // services/hotpatch.cpp
    }
    return record;
}

bool upgradeKnownScenario(const std::string &scenario) {
    for (const char *known : {"none", "newer", "forced", "older", "same", "unsigned", "badSignature",
                              "hotPatch", "hotInstaller", "fail", "patchSigned", "patchUnsigned", "patchTampered",
                              "patchManifestUnsigned", "patchTraversal"})
        if (scenario == known) return true;
    return false;
}

void installUpgrades(Context &ctx) {
    auto &s = ctx.server;
    upgradeSigner(); // the key pair exists before the settings overlay is written
    const auto check = [&ctx](const std::string &which) {
        return [&ctx, which](const httplib::Request &req, httplib::Response &res) {
            std::string scenario;
            {
                std::lock_guard lock(g_upgradeMutex);
                json query = json::object();
                for (const auto &[key, value] : req.params)
                    query[key] = value;
                g_upgradeRequests.push_back({{"path", req.path}, {"query", query}});
                const auto found = g_upgradeScenarios.find(which);
                scenario = found == g_upgradeScenarios.end() ? "none" : found->second;
            }
            // The embedded web pages ask the ordinary path with their own platform: nothing new for them.
            if (which == "ordinary" && req.get_param_value("platform") == "desktopWeb" &&
                req.get_param_value("os") == "Mac")
                return sendJson(res, upgradeRecord(ctx, "none"));
            if (req.get_param_value("platform") != "darwin" || req.get_param_value("os") != "Mac")
                return sendJson(
                    res, {{"status", "BAD_REQUEST"}, {"message", "unknown platform"}, {"code", 40001}}, 400);
            if (scenario == "fail")
                return sendJson(
                    res,
                    {{"status", "UNAVAILABLE"}, {"message", "upgrade service unavailable"}, {"code", 50301}},
                    503);
            sendJson(res, upgradeRecord(ctx, scenario));
        };
    };
    s.Get("/upgrade/app/upgrade", check("ordinary"));
    s.Get("/upgrade/app/upgrade/stable", check("stable"));
    s.Get("/upgrade/app/upgrade/hot", check("hot"));
    s.Get(R"(/upgrade/packages/([A-Za-z0-9._-]+))", [](const httplib::Request &req, httplib::Response &res) {
        std::string name = req.matches[1];
        const bool wantsSignature = name.size() > 4 && name.compare(name.size() - 4, 4, ".sig") == 0;
        if (wantsSignature) name.resize(name.size() - 4);
        const UpgradePackage *package = upgradePackageNamed(name);
        if (!package || (wantsSignature && !package->signedPackage))
            return sendJson(res, {{"status", "NOT_FOUND"}, {"message", "no such file"}, {"code", 40401}},
                            404);
        if (!wantsSignature) {
            res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
            return res.set_content(upgradePackageBytes(name), "application/octet-stream");
        }
        std::string signature;
        {
            std::lock_guard lock(g_upgradeMutex);
            std::string &cached = g_upgradeSignatureCache[name];
            if (cached.empty())
                cached = upgradeSigner().sign(package->badSignature ? upgradePackageBytes(name + "-other")
                                                                    : upgradePackageBytes(name));
            signature = cached;
        }
        if (signature.empty())
            return sendJson(res, {{"status", "ERROR"}, {"message", "cannot sign"}, {"code", 50001}}, 500);
        res.set_content(signature, "application/octet-stream");
    });
    s.Post("/_sandbox/upgrade/scenario", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return sendJson(res, {{"error", "the body needs {\"ordinary\"|\"stable\"|\"hot\": scenario}"}},
                            400);
        for (const auto &[which, value] : body.items()) {
            if ((which != "ordinary" && which != "stable" && which != "hot") || !value.is_string() ||
                !upgradeKnownScenario(value.get<std::string>()))
                return sendJson(res, {{"error", "unknown check or scenario: " + which}}, 400);
        }
        std::lock_guard lock(g_upgradeMutex);
        for (const auto &[which, value] : body.items())
            g_upgradeScenarios[which] = value.get<std::string>();
        sendJson(res, {{"ok", true}});
    });
    s.Get("/_sandbox/upgrade", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_upgradeMutex);
        json scenarios = json::object();
        for (const auto &[which, scenario] : g_upgradeScenarios)
            scenarios[which] = scenario;
        sendJson(res, {{"scenarios", scenarios}, {"requests", g_upgradeRequests}});
    });
    s.Post("/_sandbox/upgrade/reset", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_upgradeMutex);
        g_upgradeScenarios.clear();
        g_upgradeRequests = json::array();
        sendJson(res, {{"ok", true}});
    });
}

const RegisterRoutes registeredUpgrades("upgrades", installUpgrades);

} // namespace

std::string upgradePublicKeyPem() {
    return upgradeSigner().publicPem;
}

} // namespace sandbox
