#include "ui/popups/QXUserGuides.h"

#include "core/persistence/QXPersistence.h"
#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/user_defaults.h"
#include "ui/controls/QXSegmentedControl.h"
#include "ui/popups/QXUserGuideContent.h"

#include <QDate>
#include <QDateTime>
#include <QRegion>

#include <array>
#include <utility>

namespace {

constexpr std::array<const char *, 16> kUserGuideRawValues = {
    "unknown",
    "optionChain",
    "protofolio",
    "drawLineConditionTips",
    "tradeLimitPriceFollowTips",
    "tradeStopPriceRatioTips",
    "overnightChart",
    "overnightList",
    "technicalIndex",
    "assetTips",
    "accountInfoTips",
    "presetButtons",
    "instiGroupHKFractionalShares",
    "updateUserIdentity",
    "watchlistMiniTrend",
    "tradeHistoryExportFeeBreakdown",
};

using UserGuideID = QXUserGuides::GuideID;

std::unique_ptr<QXUserGuides> &userGuidesSharedSlot() {
    static std::unique_ptr<QXUserGuides> shared;
    return shared;
}

// The steps' texts: key, default (as the translators' note; the string tables hold the texts).
struct UserGuideStepText {
    const char *titleKey;
    const char *titleDefault;
    const char *bodyKey;
    const char *bodyDefault;
    QXRectEdge edge;
};

QXUserGuides::Step userGuideStep(const UserGuideStepText &text, const QString &confirmTitle,
                                 std::optional<QString> path = std::nullopt) {
    QXUserGuides::Step step;
    step.header = localizedString(QString::fromLatin1(text.titleKey), text.titleDefault);
    if (text.bodyKey) step.content = localizedString(QString::fromLatin1(text.bodyKey), text.bodyDefault);
    step.confirmTitle = confirmTitle;
    step.preferredEdge = text.edge;
    step.path = std::move(path);
    return step;
}

} // namespace

// ---- identifiers ------------------------------------------------------------------------------

QString QXUserGuides::rawValue(GuideID id) {
    const auto index = static_cast<std::size_t>(id);
    return index < kUserGuideRawValues.size() ? QString::fromLatin1(kUserGuideRawValues[index]) : QString();
}

std::optional<QXUserGuides::GuideID> QXUserGuides::guideIDFromRawValue(const QString &raw) {
    for (std::size_t i = 0; i < kUserGuideRawValues.size(); ++i)
        if (raw == QLatin1String(kUserGuideRawValues[i])) return static_cast<GuideID>(i);
    return std::nullopt;
}

QString QXUserGuides::confirmKey(GuideID id) {
    if (id == GuideID::unknown) return {};
    return QStringLiteral("com.iquarn.userGuides.confirmed.") + rawValue(id);
}

std::optional<bool> QXUserGuides::isPerUser(GuideID id) {
    switch (id) {
    case GuideID::unknown:
        return std::nullopt;
    case GuideID::optionChain:
    case GuideID::overnightChart:
    case GuideID::overnightList:
        return false;
    default:
        return true;
    }
}

std::optional<bool> QXUserGuides::canRepeat(GuideID id) {
    if (id == GuideID::unknown) return std::nullopt;
    return id == GuideID::optionChain || id == GuideID::assetTips;
}

bool QXUserGuides::isConfirmed(GuideID id) {
    const QString key = confirmKey(id);
    if (key.isEmpty()) return false;
    if (isPerUser(id).value_or(false)) return !QXPersistence::sharedPersistence().objectForKey(key).isNull();
    return qx::UserDefaults::standard().contains(key);
}

void QXUserGuides::setConfirmed(GuideID id, bool confirmed) {
    const QString key = confirmKey(id);
    if (key.isEmpty()) return;
    if (isPerUser(id).value_or(false)) {
        QXPersistence &store = QXPersistence::sharedPersistence();
        if (confirmed)
            store.setObjectForKey(QStringLiteral("confirmed"), key);
        else
            store.removeObjectForKey(key);
        store.synchronize();
        return;
    }
    qx::UserDefaults &defaults = qx::UserDefaults::standard();
    if (confirmed)
        defaults.setValue(key, QStringLiteral("confirmed"));
    else
        defaults.remove(key);
    defaults.synchronize();
}

bool QXUserGuides::isWithin(int days, const QString &date) {
    const QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    if (!day.isValid()) return false;
    const QDateTime start(day, QTime(0, 0), Qt::LocalTime);
    const double seconds = double(qx::Clock::current().wallMs() - start.toMSecsSinceEpoch()) / 1000.0;
    return double(days) > seconds / 24.0 / 60.0 / 60.0;
}

// ---- one guide --------------------------------------------------------------------------------

class QXUserGuides::Guide : public std::enable_shared_from_this<QXUserGuides::Guide> {
public:
    struct MaskCache {
        QPointer<QXBannedMask> maskView;
        StepRange stepRange;
    };

    Guide(QXUserGuides &owner, GuideID id, std::vector<Step> steps)
        : owner(&owner)
        , guideID(id)
        , steps(std::move(steps)) {}

    QXUserGuides *owner;
    GuideID guideID;
    int currentStep = 0;
    bool isActive = true;
    std::vector<Step> steps;
    std::vector<MaskCache> maskCaches;
    std::optional<QString> moduleName;
    quint64 shown = 0; // what the presenter shows for this guide; 0 none

    int count() const { return int(steps.size()); }
    bool isShown() const { return shown != 0 && owner->presenter().isShown(shown); }

    void show() {
        if (!isActive || isShown()) return;
        present(currentStep);
    }

    void present(int index) {
        if (index < 0 || index >= count()) return;
        const Step &step = steps[std::size_t(index)];
        if (!step.view || !owner->presenter().isAnchorShowable(step.view)) {
            next();
            return;
        }
        shown = owner->presenter().present(guideID, step, index, count(), moduleName);
    }

    void next() {
        const auto self = shared_from_this();
        shown = 0;
        isActive = false;
        QXUserGuides::setConfirmed(guideID, true);
        ++currentStep;
        if (currentStep >= count()) {
            complete();
            return;
        }
        if (!steps[std::size_t(currentStep)].view) {
            next();
            return;
        }
        const std::optional<QString> &route = steps[std::size_t(currentStep - 1)].path;
        if (route) {
            QXUserGuides::openRoute()(*route);
            const std::weak_ptr<Guide> weak = self;
            qx::dispatch::runOnMainAfter(100, [weak] {
                if (const auto guide = weak.lock()) guide->present(guide->currentStep);
            });
            return;
        }
        present(currentStep);
    }

    void close() {
        const auto self = shared_from_this();
        isActive = false;
        QXUserGuides::setConfirmed(guideID, true);
        cleanUp();
        closeShown();
    }

    void repeat() {
        isActive = false;
        QXUserGuides::setConfirmed(guideID, true);
        if (!QXUserGuides::canRepeat(guideID).value_or(false)) return;
        currentStep = 0;
        present(0);
    }

    void complete() {
        const auto self = shared_from_this();
        isActive = false;
        QXUserGuides::setConfirmed(guideID, true);
        closeShown();
        cleanUp();
        if (currentStep == count() - 1 && steps.back().path) QXUserGuides::openRoute()(*steps.back().path);
    }

    void cleanUp() {
        for (MaskCache &cache : maskCaches)
            if (cache.maskView) {
                cache.maskView->hide();
                cache.maskView->deleteLater();
            }
        maskCaches.clear();
        owner->remove(guideID);
    }

    void closeShown() {
        const quint64 wasShown = std::exchange(shown, 0);
        if (wasShown != 0 && owner->presenter().isShown(wasShown)) owner->presenter().close(wasShown);
    }
};

// ---- the presenter's default check ------------------------------------------------------------

bool QXUserGuides::Presenter::isAnchorShowable(const QWidget *anchor) const {
    if (!anchor || !anchor->window() || !anchor->window()->isVisible() || !anchor->isVisible()) return false;
    return !anchor->visibleRegion().isEmpty();
}

// ---- the manager ------------------------------------------------------------------------------

QXUserGuides::QXUserGuides(std::unique_ptr<Presenter> presenter, QObject *parent)
    : QObject(parent)
    , m_presenter(presenter ? std::move(presenter) : std::make_unique<QXUserGuideCardPresenter>()) {
    registerBuiltInGuides();
}

QXUserGuides::~QXUserGuides() = default;

QXUserGuides &QXUserGuides::shared() {
    auto &slot = userGuidesSharedSlot();
    if (!slot) slot = std::make_unique<QXUserGuides>();
    return *slot;
}

std::unique_ptr<QXUserGuides> QXUserGuides::replaceShared(std::unique_ptr<QXUserGuides> guides) {
    return std::exchange(userGuidesSharedSlot(), std::move(guides));
}

QXHook<void(const QString &)> &QXUserGuides::openRoute() {
    static QXHook<void(const QString &)> hook([](const QString &) {});
    return hook;
}

QXHook<bool()> &QXUserGuides::currentUserIsFirstLogin() {
    static QXHook<bool()> hook([] { return false; });
    return hook;
}

std::vector<QXUserGuides::Step> QXUserGuides::builtInSteps(GuideID id) {
    const QString done = localizedString(QStringLiteral("desktop_comm_common_done"), "Done");
    const QString gotIt = localizedString(QStringLiteral("desktop_comm_common_tips_got_it"), "知道了");
    using E = QXRectEdge;
    const auto one = [&](const char *key, const char *text, E edge, const QString &confirm,
                         std::optional<QString> path = std::nullopt) {
        return std::vector<Step>{
            userGuideStep({key, text, nullptr, nullptr, edge}, confirm, std::move(path))};
    };
    switch (id) {
    case GuideID::unknown:
        return {};
    case GuideID::optionChain:
        return {
            userGuideStep({"desktop_comm_common_switching_option_trading_mode", "组合期权模式切换",
                           "desktop_comm_common_click_to_switch_tip", "点击这里切换单腿期权交易和组合交易",
                           E::minY},
                          done),
            userGuideStep({"desktop_comm_common_select_buy_or_sell_option", "选择买卖期权",
                           "desktop_comm_common_click_to_buy_sell_tip",
                           "点击买价列卖出期权，点击卖价列买入期权", E::maxY},
                          done),
            userGuideStep({"desktop_comm_common_adjust_option_legs", "调整期权",
                           "desktop_comm_common_click_to_adjust_option_tip",
                           "点击操作栏对选中的所有期权整体进行调整", E::maxY},
                          done),
            userGuideStep({"desktop_comm_common_simulated_analysis_title", "模拟分析",
                           "desktop_comm_common_simulated_analysis_tip",
                           "选择期权后可以在模拟分析中分析盈亏曲线和其他风险值随股价或日期的变动情况",
                           E::maxY},
                          done),
        };
    case GuideID::protofolio:
        return {
            userGuideStep({"desktop_comm_common_click_here_to_switch", "点击切换持仓分类方式",
                           "desktop_comm_common_manage_portfolio_by", "按照品种、多空方向或标的查看持仓。",
                           E::maxY},
                          done),
            userGuideStep({"desktop_comm_common_create_order", "创建订单",
                           "desktop_comm_common_click_on_the_price",
                           "点击卖一列、买一列中的价格,创建该价格的买/卖单", E::maxY},
                          done),
            userGuideStep({"desktop_comm_common_view_order", "查看订单",
                           "desktop_comm_common_show_all_current_order", "展示当前所有订单", E::maxY},
                          done),
            userGuideStep({"desktop_comm_common_customize_page", "自定义页面",
                           "desktop_comm_common_you_can_customize_the_stocks",
                           "可自定义页面中的标的,可自由添加或删除。双击股票代码列更改标的。", E::maxY},
                          done),
        };
    case GuideID::drawLineConditionTips:
        return one("desktop_comm_common_cond_hint",
                   "悬浮在订单线上可上下拖动订单线，勾选条件单时画线价格为条件单的触发价格，不勾选时画线价格"
                   "为限价价格",
                   E::maxY, gotIt);
    case GuideID::tradeLimitPriceFollowTips:
        return one("desktop_comm_common_follow_new_hint", "跟价功能已支持按价格、百分比或步长浮动", E::maxY,
                   gotIt);
    case GuideID::tradeStopPriceRatioTips:
        return one("desktop_comm_common_quick_stp_new_hint", "点击快速选择止损比例", E::maxY, gotIt);
    case GuideID::overnightChart:
        return one("desktop_comm_common_click_switch_24h_tip", "点击此为止可切换至夜盘分时图", E::maxY, done);
    case GuideID::overnightList:
        return one("desktop_comm_common_view_24h_stock_list_tip", "点击此位置查看夜盘榜单", E::maxY, done);
    case GuideID::technicalIndex:
        return one("desktop_comm_common_Add_indicators_and_volume_distribution_tip",
                   "添加指标和筹码分布都在这里", E::minY, done);
    case GuideID::assetTips:
        return {
            userGuideStep(
                {"desktop_comm_common_account_structure_optimization_guidelines_1",
                 "总资产、今日盈亏数据更新为证券、期货、基金等账户的合计总资产、合计总今日盈亏数据。",
                 nullptr, nullptr, E::maxY},
                done, QStringLiteral("route/main/stock/order")),
            userGuideStep({"desktop_comm_common_account_structure_optimization_guidelines_3",
                           "证券、基金、期货等账户的订单合并在同一个列表中展示。", nullptr, nullptr, E::minY},
                          done),
            userGuideStep({"desktop_comm_common_account_structure_optimization_guidelines_4",
                           "账户分析全面升级，支持实时资产走势图。快来体验吧！", nullptr, nullptr, E::maxX},
                          done),
        };
    case GuideID::accountInfoTips:
        return one("desktop_comm_common_scroll_down_see_more_features", "向下滚动查看更多功能", E::minY,
                   gotIt);
    case GuideID::presetButtons:
        return one("desktop_comm_common_preset_buttons_hint", "一键提问QuarnAI，快速查询订单和持仓", E::minY,
                   gotIt);
    case GuideID::instiGroupHKFractionalShares:
        return one(
            "desktop_comm_common_allow_odd_lot_allocation_info",
            "勾选以允许碎股分配，请注意分配数据最大的账户将会向上圆整使总数量为整手，如需变更请手动调整",
            E::minY, gotIt);
    case GuideID::updateUserIdentity:
        return one("desktop_comm_common_Identity_information_can_updated", nullptr, E::maxX, gotIt,
                   QStringLiteral("route/main/account"));
    case GuideID::watchlistMiniTrend:
        return one("desktop_comm_common_widen_list_timeline_chart", "拉宽列表即可显示分时图", E::maxX, gotIt);
    case GuideID::tradeHistoryExportFeeBreakdown:
        return one("desktop_trade_history_export_fee_breakdown", "导出后，支持查看每笔订单费用明细。",
                   E::maxY, gotIt);
    }
    return {};
}

void QXUserGuides::registerBuiltInGuides() {
    m_guides.clear();
    const auto loginNumber = [] {
        bool ok = false;
        const qint64 number = QXPersistence::sharedPersistence()
                                  .objectForKey(QStringLiteral("com.iquarn.loginNumber"))
                                  .toLongLong(&ok);
        return ok ? number : 0;
    };
    const auto condition = [&](GuideID id) -> bool {
        switch (id) {
        case GuideID::optionChain:
            return isWithin(60, QStringLiteral("20230508"));
        case GuideID::drawLineConditionTips:
            return isWithin(90, QStringLiteral("20260512"));
        case GuideID::tradeLimitPriceFollowTips:
        case GuideID::tradeStopPriceRatioTips:
            return isWithin(60, QStringLiteral("20260126"));
        case GuideID::overnightChart:
        case GuideID::overnightList:
            return isWithin(60, QStringLiteral("20240808"));
        case GuideID::technicalIndex:
            return loginNumber() <= 1;
        case GuideID::assetTips:
        case GuideID::accountInfoTips:
            return isWithin(90, QStringLiteral("20250218"));
        case GuideID::updateUserIdentity:
            return isWithin(90, QStringLiteral("20260601"));
        case GuideID::watchlistMiniTrend:
            if (!currentUserIsFirstLogin()()) return true;
            setConfirmed(id, true);
            return false;
        case GuideID::tradeHistoryExportFeeBreakdown:
            return isWithin(90, QStringLiteral("20260810"));
        case GuideID::protofolio:
        case GuideID::presetButtons:
        case GuideID::instiGroupHKFractionalShares:
            return true;
        case GuideID::unknown:
            return false;
        }
        return false;
    };
    static constexpr std::array<int, 15> order = {1, 2, 6, 7, 9, 10, 8, 14, 11, 12, 3, 4, 5, 13, 15};
    for (const int number : order) {
        const auto id = static_cast<GuideID>(number);
        if (isConfirmed(id) || !condition(id)) continue;
        m_guides[id] = std::make_shared<Guide>(*this, id, builtInSteps(id));
    }
}

std::shared_ptr<QXUserGuides::Guide> QXUserGuides::guide(GuideID id) const {
    const auto it = m_guides.find(id);
    return it == m_guides.end() ? nullptr : it->second;
}

void QXUserGuides::remove(GuideID id) {
    m_guides.erase(id);
}

void QXUserGuides::registerStep(GuideID id, int step, QWidget *anchor, std::optional<QRect> rect,
                                std::optional<QString> moduleName) {
    const auto g = guide(id);
    if (!g || !g->isActive || step < 0 || step >= g->count()) return;
    g->moduleName = std::move(moduleName);
    Step &target = g->steps[std::size_t(step)];
    target.view = anchor;
    target.rect = rect;
    if (step == g->currentStep && m_presenter->isAnchorShowable(anchor)) g->show();
}

void QXUserGuides::showGuide(GuideID id) {
    if (const auto g = guide(id)) g->show();
}

void QXUserGuides::hideGuide(GuideID id) {
    const auto g = guide(id);
    if (g && g->isActive) g->closeShown();
}

bool QXUserGuides::isActive(GuideID id) const {
    const auto g = guide(id);
    return g && g->isActive;
}

void QXUserGuides::addMask(QXBannedMask *mask, GuideID id, StepRange stepRange) {
    const auto g = guide(id);
    if (g && g->isActive) g->maskCaches.push_back({mask, stepRange});
}

void QXUserGuides::confirmStep(GuideID id, int step) {
    const auto g = guide(id);
    if (g && g->isShown()) m_presenter->performComplete(g->shown, step);
}

void QXUserGuides::closeGuide(GuideID id) {
    if (const auto g = guide(id)) g->close();
}

void QXUserGuides::nextStep(GuideID id) {
    if (const auto g = guide(id)) g->next();
}

void QXUserGuides::repeatGuide(GuideID id) {
    if (const auto g = guide(id)) g->repeat();
}

void QXUserGuides::completeGuide(GuideID id) {
    if (const auto g = guide(id)) g->complete();
}

void QXUserGuides::completeIfStarted(GuideID id) {
    const auto g = guide(id);
    if (g && (!g->isActive || g->currentStep > 0)) g->complete();
}

void QXUserGuides::oc_showGuide(const QString &raw) {
    if (const auto id = guideIDFromRawValue(raw)) showGuide(*id);
}

void QXUserGuides::oc_hideGuide(const QString &raw) {
    if (const auto id = guideIDFromRawValue(raw)) hideGuide(*id);
}

bool QXUserGuides::oc_isActiveOf(const QString &raw) const {
    const auto id = guideIDFromRawValue(raw);
    return id && isActive(*id);
}

void QXUserGuides::oc_register(const QString &raw, int step, QWidget *anchor,
                               std::optional<QString> moduleName) {
    if (const auto id = guideIDFromRawValue(raw))
        registerStep(*id, step, anchor, std::nullopt, std::move(moduleName));
}

bool QXUserGuides::isRegistered(GuideID id) const {
    return m_guides.count(id) != 0;
}

std::optional<int> QXUserGuides::currentStepOf(GuideID id) const {
    const auto g = guide(id);
    return g ? std::optional<int>(g->currentStep) : std::nullopt;
}
