// The decisions of the main view's start-up sequence, as plain functions over the answers of
// the services: the layout of the frame, which pop-up materials to show, whether the tab bar
// offers the AI assistant, and whether the release-notes page is due. No widgets, no requests.
#pragma once

#include "core/utilities/QXLanguageType.h"
#include "platform/value.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

namespace qx::mainview {

// ---- layout ---------------------------------------------------------------------------------

// The tab bar column: 50 in simplified or traditional Chinese, 70 in any other language (the
// width the bar lays its items out at).
int tabbarWidth(QXLanguageType language);

inline constexpr int topSeparatorHeight = 2;
inline constexpr int gap = 2;
inline constexpr int statusBarHeight = 30;

struct Frames {
    QRect topSeparator;
    QRect tabbar;
    QRect rightSide;
    QRect statusBar;
    bool operator==(const Frames &) const = default;
};

// The frames of the main view's four parts in a view of `size` (top-left origin): the separator
// along the top (2 high), the tab bar down the left edge, the right side 2 right of the bar and
// 2 below the top, the status bar 30 high under the right side. Sizes never go negative.
Frames frames(QSize size, int tabbarWidth);

// ---- pop-up materials -----------------------------------------------------------------------

// The open-screen advertisement of a "pcPopup" group: its material list and, when the group's
// "popupSettings" is a record, its "region" (as it came).
struct Advertisement {
    qx::ValueList materialList;
    qx::Value region;
};

struct CompliancePopup {
    QString text; // HTML
    QString materialId;
};

struct PopupDecision {
    enum class Action {
        Nothing,        // failed request, no answer, "groupTypeList" missing or not a list
        Advertisement,  // hand `advertisement` (possibly none) to the presenter
        Compliance,     // ask about `compliance`; on Agree forbid it, then the advertisement
    };
    Action action = Action::Nothing;
    std::optional<Advertisement> advertisement;
    std::optional<CompliancePopup> compliance;
};

inline const QString &appLoadedPopupGroup() {
    static const QString s = QStringLiteral("appLoadedPopup");
    return s;
}
inline const QString &pcPopupGroup() {
    static const QString s = QStringLiteral("pcPopup");
    return s;
}

// Walks the groups in order: the last "pcPopup" group with materials gives the advertisement,
// the first complete "compliancePopup" material of an "appLoadedPopup" group the notice.
PopupDecision decidePopups(bool succeeded, const qx::Value &answer);

// Links of the compliance notice open only when they are http or https addresses.
bool isOpenableComplianceLink(const QUrl &url);

// The notice's scroll view: 300 wide, as high as the text needs capped at 240, plus 10.
inline constexpr int complianceWidth = 300;
int complianceHeight(qreal textHeight);

// ---- AI assistant -----------------------------------------------------------------------------

struct GptDecision {
    // None: the answer decides nothing and the button stays as it was.
    std::optional<bool> authorized;
    // The assistant's page address, when the answer carried one.
    std::optional<QString> link;
};

// With a text "quarnGptLink" and a list "quarnGpt" in a successful answer: an entry that is no
// record or has no "name" turns the assistant off, "pcPage" with "visible" true turns it on,
// others change nothing; the last deciding entry wins. Otherwise the assistant is off.
GptDecision decideGpt(bool succeeded, const qx::Value &answer);

// ---- release notes ----------------------------------------------------------------------------

inline const QString &packIdKey() {
    static const QString s = QStringLiteral("com.iquarn.upgrade.packIdKey");
    return s;
}

// The pack is asked for only at the first start of a new version: a previous version is known
// and differs from the running one.
bool releaseNotesDue(const QString &previousVersion, const QString &currentVersion);

// The pack id to store and show, or none: the answer is a non-empty record with "popPackId"
// and nothing is stored yet or the stored id differs.
std::optional<QString> releasePackToShow(bool succeeded, const qx::Value &answer, const qx::Value &storedPackId);

// Whole seconds the release page was open.
qint64 releasePageSeconds(double openedMs, double closedMs);

} // namespace qx::mainview
