// User guides: short walk-throughs that point at a control when a feature is new, one step after
// another, each step a card in a popover anchored at its control.
//
// QXUserGuides::shared() is the process-wide manager. When it is made it registers the built-in
// guides still due for the user signed in at that moment (not yet seen, inside their release
// window or login condition). Features then tell it where each step's control is:
//
//     auto &guides = QXUserGuides::shared();
//     if (guides.isActive(QXUserGuides::GuideID::updateUserIdentity))
//         guides.registerStep(QXUserGuides::GuideID::updateUserIdentity, 0, avatarButton, {},
//         QStringLiteral("tabbar"));
//
// and the manager shows the current step as soon as its control is visible in a shown window.
// Finishing, closing or stepping through a guide marks it seen ("com.iquarn.userGuides.confirmed."
// + its raw value), after which it is never registered again. optionChain, overnightChart and
// overnightList keep that mark in the user defaults (every user of this computer account), the
// others in the signed-in user's store.
//
// The manager does not draw: a Presenter shows a step and closes it (the default one shows the
// guide card, QXUserGuideContent, in a popover). A step may carry a route, opened through the
// openRoute() hook, which the shell points at its router. Main thread only.
#pragma once

#include "core/utilities/QXHook.h"
#include "ui/popups/QXCustomPopover.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QXBannedMask;

class QXUserGuides : public QObject {
    Q_OBJECT
public:
    // The order counts: the built-in tables follow it. The raw value is the case name.
    enum class GuideID : int {
        unknown = 0,
        optionChain,
        protofolio,
        drawLineConditionTips,
        tradeLimitPriceFollowTips,
        tradeStopPriceRatioTips,
        overnightChart,
        overnightList,
        technicalIndex,
        assetTips,
        accountInfoTips,
        presetButtons,
        instiGroupHKFractionalShares,
        updateUserIdentity,
        watchlistMiniTrend,
        tradeHistoryExportFeeBreakdown,
    };

    static QString rawValue(GuideID id);
    // None for a text that names no guide.
    static std::optional<GuideID> guideIDFromRawValue(const QString &raw);
    // "com.iquarn.userGuides.confirmed." + the raw value; empty for unknown.
    static QString confirmKey(GuideID id);
    // Where the seen mark lives: false the user defaults, true the signed-in user's store; none
    // for unknown.
    static std::optional<bool> isPerUser(GuideID id);
    // Whether the last step offers to start again; none for unknown.
    static std::optional<bool> canRepeat(GuideID id);
    // Whether anything is stored under the confirm key; unknown is never confirmed.
    static bool isConfirmed(GuideID id);
    // True stores "confirmed", false removes the key; the store is flushed. Ignored for unknown.
    static void setConfirmed(GuideID id, bool confirmed);

    // One step of a guide. The anchor is held weakly; no rectangle means the anchor's bounds.
    struct Step {
        QString header;
        QString content; // empty hides the body
        QString confirmTitle;
        QXRectEdge preferredEdge = QXRectEdge::minY; // y-up sides: minY below, maxY above
        std::optional<QString> path;                 // a route opened when the user moves on
        QPointer<QWidget> view;
        std::optional<QRect> rect;
    };

    struct StepRange {
        int min = 0;
        int max = 0;
    };

    // Puts steps on screen for the manager.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        // Whether a step can point at the anchor now: it is in a shown window and some of it is
        // visible.
        virtual bool isAnchorShowable(const QWidget *anchor) const;
        // Shows `step` (index `index` of `count`) next to its anchor; answers an id for what is
        // shown, 0 when nothing could be shown.
        virtual quint64 present(GuideID id, const Step &step, int index, int count,
                                const std::optional<QString> &moduleName) = 0;
        virtual bool isShown(quint64 shown) const = 0;
        // Closes what is shown without telling the manager about a choice.
        virtual void close(quint64 shown) = 0;
        // Presses the confirm button of what is shown when it shows step `index`.
        virtual void performComplete(quint64 shown, int index) = 0;
    };

    // The default presenter shows the guide card in a popover. The built-in guides are
    // registered at once.
    explicit QXUserGuides(std::unique_ptr<Presenter> presenter = nullptr, QObject *parent = nullptr);
    ~QXUserGuides() override;

    // The process-wide manager, made on first use and kept for the life of the process.
    static QXUserGuides &shared();
    // Tests: puts `guides` in place of the shared manager (null: the next shared() makes a new
    // one) and hands back the one it replaces.
    static std::unique_ptr<QXUserGuides> replaceShared(std::unique_ptr<QXUserGuides> guides);

    // Opens a route ("route/main/account"); the shell installs its router. Nothing until then.
    static QXHook<void(const QString &path)> &openRoute();
    // Whether the current sign-in is the user's first (the stored sign-in count was 0 before
    // it); the sign-in installs it. False until then.
    static QXHook<bool()> &currentUserIsFirstLogin();

    // Whether `days` is strictly more than the whole days from `date` ("yyyyMMdd") to now; a
    // date still to come passes, a text that is no date fails.
    static bool isWithin(int days, const QString &date);

    // ---- by identifier (each does nothing for a guide that is not registered) ---------------

    // An active guide takes the anchor of step `step` (from 0, below the step count); the guide's
    // module name becomes `moduleName` (also when none); when that step is the current one and
    // the anchor can be pointed at, the guide shows.
    void registerStep(GuideID id, int step, QWidget *anchor, std::optional<QRect> rect = std::nullopt,
                      std::optional<QString> moduleName = std::nullopt);
    void showGuide(GuideID id);
    // Closes the shown step of an active guide; it stays registered and can show again.
    void hideGuide(GuideID id);
    // False when the guide is not registered.
    bool isActive(GuideID id) const;
    // A mask the feature has placed over a control, removed when the active guide ends.
    void addMask(QXBannedMask *mask, GuideID id, StepRange stepRange);
    // Presses the confirm button of the shown card when it shows `step`.
    void confirmStep(GuideID id, int step);
    // What the card's buttons do.
    void closeGuide(GuideID id);
    void nextStep(GuideID id);
    void repeatGuide(GuideID id);
    void completeGuide(GuideID id);
    // The card went away without a button: completes a guide the user has already acted on.
    void completeIfStarted(GuideID id);

    // The same for callers holding the raw value; a text naming no guide is ignored.
    void oc_showGuide(const QString &raw);
    void oc_hideGuide(const QString &raw);
    bool oc_isActiveOf(const QString &raw) const;
    void oc_register(const QString &raw, int step, QWidget *anchor,
                     std::optional<QString> moduleName = std::nullopt);

    // ---- state ------------------------------------------------------------------------------

    bool isRegistered(GuideID id) const;
    // The step shown or to be shown; none when not registered.
    std::optional<int> currentStepOf(GuideID id) const;
    // The steps of a built-in guide with their texts in the current language (no anchors).
    static std::vector<Step> builtInSteps(GuideID id);
    Presenter &presenter() const { return *m_presenter; }

private:
    class Guide;
    friend class Guide;

    std::shared_ptr<Guide> guide(GuideID id) const;
    void registerBuiltInGuides();
    void remove(GuideID id);

    std::unique_ptr<Presenter> m_presenter;
    std::map<GuideID, std::shared_ptr<Guide>> m_guides;
};
