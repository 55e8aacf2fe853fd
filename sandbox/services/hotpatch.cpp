// The upgrade service's script patches (hot patches).
//
//   GET /upgrade/hotpatch/<name>.zip
//        the package, with "Content-Disposition: attachment; filename=\"<name>.zip\"": a zip
//        archive protected with the package password (ZipCrypto; the sandbox's copy of the
//        terminal's setting "hotfix.unzipPassword") holding "<name>/manifest.json" and
//        "<name>/scripts/demo.js", each with its detached signature "<file>.sig" (DER ECDSA
//        P-256 over the SHA-256 of the stored bytes). The script is the Base64 text of its
//        AES-128-ECB ciphertext under the copy of "hotfix.scriptDecryptKey". The manifest lists
//        the script for the tests' version 9.3.2 and for the program's own 0.1.0.
//
// Packages, chosen with the hot check's scenarios of the upgrade service ("/_sandbox/upgrade/
// scenario" {"hot": ...}):
//   "patchSigned"           QuarnTrade-hotfix-signed: the demo patch, everything signed; it
//                           replaces the greeting of the engine's demo hook point;
//   "patchUnsigned"         QuarnTrade-hotfix-unsigned: no signatures at all;
//   "patchTampered"         QuarnTrade-hotfix-tampered: the script changed after signing;
//   "patchManifestUnsigned" QuarnTrade-hotfix-manifest-unsigned: signed script, unsigned manifest;
//   "patchTraversal"        QuarnTrade-hotfix-traversal: signed, plus an entry
//                           "<name>/../../escaped.js" that tries to leave the folder.
//
// The signing key pair is made when the sandbox starts and lives in memory only; its public
// half goes into the settings overlay as "hotfix.scriptPublicKey" and is told by
// GET "/_sandbox/hotpatch" ({"publicKey", "packages": {scenario: name}}).
#include "sandbox.h"

#include "diagnostics/patch/QXPatchPackageFormat.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace sandbox {
namespace {

// The sandbox's copies of the terminal's settings (resources/config/settings.json).
constexpr const char *kHotPatchPassword = "Pz8Qn3Xk6Rv1Tm5Jw2";
constexpr const char *kHotPatchScriptKey = "Hf4Tq9Zr2Lm7Wc3K";

// The demo patch: the greeting of the demo hook point gets a prefix.
constexpr const char *kHotPatchDemoScript =
    "defineClass(\"QXPatchDemo\", {\n"
    "    greeting: function () { return \"Patched: \" + self.qtgreeting(); }\n"
    "}, {});\n"
    "QXLog(\"demo patch applied\");\n";

struct HotPatchVariant {
    const char *scenario;
    const char *name;
    bool signManifest;
    bool signScript;
    bool tamper;
    bool traversal;
};

const std::vector<HotPatchVariant> &hotPatchVariants() {
    static const std::vector<HotPatchVariant> variants = {
        {"patchSigned", "QuarnTrade-hotfix-signed", true, true, false, false},
        {"patchUnsigned", "QuarnTrade-hotfix-unsigned", false, false, false, false},
        {"patchTampered", "QuarnTrade-hotfix-tampered", true, true, true, false},
        {"patchManifestUnsigned", "QuarnTrade-hotfix-manifest-unsigned", false, true, false, false},
        {"patchTraversal", "QuarnTrade-hotfix-traversal", true, true, false, true},
    };
    return variants;
}

qx_patch_format::Signer &hotPatchSigner() {
    static qx_patch_format::Signer signer;
    return signer;
}

std::mutex g_hotPatchMutex;
std::map<std::string, std::string> g_hotPatchBytes; // name -> package

// The package bytes of a variant, made once; empty on failure.
std::string hotPatchPackage(const HotPatchVariant &variant) {
    std::lock_guard lock(g_hotPatchMutex);
    std::string &cached = g_hotPatchBytes[variant.name];
    if (!cached.empty()) return cached;
    const std::string folder = std::string(variant.name) + "/";
    const std::string manifest = R"({"9.3.2":["demo.js"],"0.1.0":["demo.js"]})";
    const std::string script = qx_patch_format::encryptScript(kHotPatchDemoScript, kHotPatchScriptKey);
    std::vector<qx_patch_format::Entry> entries = {{folder + "manifest.json", manifest}};
    if (variant.signManifest) entries.push_back({folder + "manifest.json.sig", hotPatchSigner().sign(manifest)});
    entries.push_back({folder + "scripts/demo.js", variant.tamper ? script + "AAAA" : script});
    if (variant.signScript) entries.push_back({folder + "scripts/demo.js.sig", hotPatchSigner().sign(script)});
    if (variant.traversal) entries.push_back({folder + "../../escaped.js", "QXLog(\"escaped\");"});

    static std::atomic<int> counter{0};
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("quarntrade-sandbox-hotpatch-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".zip");
    if (qx_patch_format::writeZip(file.string(), entries, kHotPatchPassword)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        cached = bytes.str();
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return cached;
}

void installHotPatches(Context &ctx) {
    auto &s = ctx.server;
    hotPatchSigner(); // the key pair exists before the settings overlay is written
    s.Get(R"(/upgrade/hotpatch/([A-Za-z0-9_-]+)\.zip)", [](const httplib::Request &req, httplib::Response &res) {
        const std::string name = req.matches[1];
        for (const HotPatchVariant &variant : hotPatchVariants()) {
            if (name != variant.name) continue;
            const std::string bytes = hotPatchPackage(variant);
            if (bytes.empty())
                return sendJson(res, {{"status", "ERROR"}, {"message", "cannot pack"}, {"code", 50001}}, 500);
            res.set_header("Content-Disposition", "attachment; filename=\"" + name + ".zip\"");
            return res.set_content(bytes, "application/zip");
        }
        // Never 404: the terminal takes that for a dead host.
        sendJson(res, {{"status", "BAD_REQUEST"}, {"message", "no such package"}, {"code", 40002}}, 400);
    });
    s.Get("/_sandbox/hotpatch", [](const httplib::Request &, httplib::Response &res) {
        json packages = json::object();
        for (const HotPatchVariant &variant : hotPatchVariants())
            packages[variant.scenario] = variant.name;
        sendJson(res, {{"publicKey", hotPatchSigner().publicPem()}, {"packages", packages}});
    });
}

const RegisterRoutes registeredHotPatches("hotpatch", installHotPatches);

} // namespace

std::string hotPatchPublicKeyPem() {
    return hotPatchSigner().publicPem();
}

std::string hotPatchPackageUrl(const Context &ctx, const std::string &scenario) {
    for (const HotPatchVariant &variant : hotPatchVariants())
        if (scenario == variant.scenario)
            return ctx.serviceUrl("upgrade") + "/hotpatch/" + variant.name + ".zip";
    return {};
}

} // namespace sandbox
