// The rules of the pop-up HUD window manager that need no window: identifiers, which notice a
// period or an error code gives, the order of a text's arguments, the substitution of texts,
// the link of a HUD text and the frames and addresses of the standalone windows.
#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace QXPopUpHUDWindowRules {

// ---- window identifiers -------------------------------------------------------------------

inline const QString kHongKongStockRightsOccupiedWindowIdentifier =
    QStringLiteral("com.iquarn.toolbarIdentifier.hongKongStockRightsOccupiedWindowIdentifier");
inline const QString kHongKongStockQuotesLimitedWindowIdentifier =
    QStringLiteral("com.iquarn.windowIdentifier.hongkongStockQuotesLimitedTips");
inline const QString kTokenInvalidWindowIdentifier =
    QStringLiteral("com.iquarn.window.userChangePasswordAndTokenInvalidWindowIdentifier");
inline const QString kOtherDeviceWindowIdentifier =
    QStringLiteral("com.iquarn.multipleDevicesAccessIsCurrentlyNotSupportedWindowIdentifier");

inline const QString kStandardAccountUpgradeMarginAccountIdentifier =
    QStringLiteral("com.iquarn.setting.standardAccountUpgradeMarginAccountIdentifier");
inline const QString kSettingWindowIdentifier =
    QStringLiteral("com.iquarn.toolbarIdentifier.settingWindowIdentifier");
inline const QString kStockQuoteLevelWindowIdentifier =
    QStringLiteral("com.iquarn.stockQuoteLevelWindowIdentifier");
inline const QString kServiceWindowIdentifier =
    QStringLiteral("com.iquarn.server.mainPanelServiceWindowIdentifier");
inline const QString kGptWindowIdentifier = QStringLiteral("com.iquarn.server.mainPanelGptWindowIdentifier");
inline const QString kRateWindowIdentifier = QStringLiteral("com.iquarn.rateNPSWindowIdentifier");
inline const QString kIndexEditorWindowIdentifier = QStringLiteral("com.iquarn.indexEditorWindowIdentifier");
inline const QString kStockNoteWindowIdentifier = QStringLiteral("com.iquarn.stockNote.windowIdentifier");

// The default-group flag set once the fractional-share notice was confirmed.
inline const QString kFractionTradeNotificationKey =
    QStringLiteral("com.iquarn.fractionTradeNotificationIdentifier");
// The link value of the clickable phrase of a HUD text.
inline const QString kHUDTextCustomLink = QStringLiteral("com.iquarn.hudTextView.customPrivateLink");

// The stock note window of a user: the identifier, "_" and the user's id.
QString stockNoteWindowIdentifier(const QString &userId);

// ---- texts --------------------------------------------------------------------------------

// Fills "{0}", "{1}", ... with the arguments in one pass: text an argument brings in is never
// read again, and "%" signs are plain text (a text is never used as a printf format).
QString substitutePositional(const QString &text, const QStringList &arguments);
// Fills every "{name}" with `value` in one pass (the same guarantees).
QString substituteNamed(const QString &text, const QString &name, const QString &value);

// The key of the period word of the compare-stock notice: 1440 day, 10080 week, 43200 month;
// none for any other period (which shows nothing).
std::optional<QString> periodWordKey(int minutes);

// True when a failed account-status answer shows the token-invalid alert: codes 10501,
// 10502, 10503 and 10508, only with a non-blank description.
bool isTokenInvalidCode(qint64 code, const QString &description);

// The date pattern of the other-device notice: the user's date pattern (or "yyyy/MM/dd"
// when blank) followed by " HH:mm:ss".
QString signinTimePattern(const QString &userDateFormat);
// The two arguments of the other-device notice in their order: device then time in English
// (language type 3), time then device otherwise.
QStringList otherDeviceArguments(int languageType, const QString &device, const QString &time);

// The fractional-share notice is due: the account-open flags carry 2 and it was never confirmed.
bool isFractionalShareNoticeDue(qint64 accountOpenType, bool confirmed);

// The character range of the clickable phrase: its last occurrence in the content; none when
// the phrase is empty or absent. First: start, second: length.
std::optional<std::pair<qsizetype, qsizetype>> highlightedRange(const QString &content,
                                                                const QString &phrase);

// The three trade-permission alerts: message keys by sign-in kind and the page key confirm
// opens (over-the-counter trading opens its agreement, which depends on the sign-in kind).
enum class TradePermission { overTheCounter, australianStocks, digitalAssetFutures };
struct TradePermissionAlert {
    QString messageKey;
    QString pageKey;
};
TradePermissionAlert tradePermissionAlert(TradePermission permission, bool institutionLogin);

// ---- account context of an order ----------------------------------------------------------

// The account type an order's account context is switched with.
inline const QString kSwitchContextAccountType = QStringLiteral("bs");
// What the institution is asked for to switch to an order's account: a parent order of an
// allocation ("SUPER_ORDER") is looked up by its group id as a group, any other order by its
// account id. A missing id gives an empty one (the look-up then finds nothing).
struct SwitchContextLookup {
    QString underlyingId;
    bool isGroup = false;
};
SwitchContextLookup switchContextLookup(bool superOrder, std::optional<qint64> groupId,
                                        const std::optional<QString> &accountId);

// ---- quote level window -------------------------------------------------------------------

// The institution may buy advanced quotes: the permission answer's "permission" list holds a
// dictionary whose "permissionCode" is "quote:subscribe". None when the answer is no dictionary
// (which does nothing).
inline const QString kQuoteSubscribePermissionCode = QStringLiteral("quote:subscribe");
std::optional<bool> hasQuoteSubscribePermission(const QVariant &answer);
// The parameters of the quote level page: "market" and "secType", each when it is given (not
// empty). None of them: the page opens as it is.
QVariantMap quoteLevelParams(const QString &market, const QString &secType);

// ---- standalone windows -------------------------------------------------------------------

// Frames are in bottom-left, y-up screen terms (convert once through QXCoordinates).
struct Size {
    double width;
    double height;
};
inline constexpr Size kServiceWindowSize{410, 500};
inline constexpr Size kGptWindowSize{480, 560};
inline constexpr Size kGptMinimumSize{320, 240};
inline constexpr Size kSettingWindowSize{750, 540};
inline constexpr Size kIndexEditorSize{1000, 550};
inline constexpr Size kStockNoteSize{890, 690};
inline constexpr Size kStockNoteMinimumSize{855, 400};
inline constexpr Size kReleaseNotesSize{660, 700};
inline constexpr Size kStockQuoteLevelSize{660, 620};
inline constexpr Size kShortDisclosurePageSize{600, 680};

// A window of `size` against the main window's right edge, 30 above its bottom (the main
// frame is all zeros when there is no main window).
QRectF besideMainWindowFrame(const QRectF &mainFrame, Size size);
// The assistant window: `requested` unless it is the zero rectangle, else beside the main window.
QRectF gptWindowFrame(const QRectF &requested, const QRectF &mainFrame);
// The rating window moved so that its top is 100 below the top of the visible frame.
QRectF rateWindowFrame(const QRectF &frame, const QRectF &visibleFrame);

// Web windows load only https addresses, and http on the sandbox's loopback host; anything
// else (files, other schemes, http elsewhere, no address) gives none.
std::optional<QUrl> webWindowURL(const QString &text);
bool isAllowedWebWindowURL(const QUrl &url);

// The rating window's analytics.
struct RateEvent {
    QString model;
    QString type;
    QString name;
    QString sign;
    int requirement;
};
RateEvent rateCloseEvent();
// The exposure event, only for a negative score.
std::optional<RateEvent> rateExposureEvent(int score);

} // namespace QXPopUpHUDWindowRules
