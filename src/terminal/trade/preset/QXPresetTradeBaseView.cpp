#include "terminal/trade/preset/QXPresetTradeBaseView.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

using PresetLeftViewFactories = std::map<QXOrderType, QXPresetTradeBaseView::Factory>;

// Made once, on first use, whoever asks first.
PresetLeftViewFactories &presetLeftViewFactories() {
    static std::once_flag made;
    static PresetLeftViewFactories *factories = nullptr;
    std::call_once(made, [] { factories = new PresetLeftViewFactories(); });
    return *factories;
}

bool g_presetLeftViewsRegistered = false;

template <class View> QXPresetTradeBaseView::Factory presetLeftViewFactory() {
    return [](const std::shared_ptr<QXOrderInfoModel> &draftModel) -> QXPresetTradeBaseView * {
        return new View(draftModel);
    };
}

} // namespace

QXPresetTradeBaseView::QXPresetTradeBaseView(std::shared_ptr<QXOrderInfoModel> draftModel, QWidget *parent)
    : QXView(parent)
    , m_draftModel(std::move(draftModel)) {}

void QXPresetTradeBaseView::registerLeftViews() {
    if (g_presetLeftViewsRegistered) return;
    g_presetLeftViewsRegistered = true;
    PresetLeftViewFactories &factories = presetLeftViewFactories();
    const std::pair<QXOrderType, Factory> builtIn[] = {
        {QXOrderTypeLMT, presetLeftViewFactory<QXPresetTradeLMTLeftView>()},
        {QXOrderTypeAL, presetLeftViewFactory<QXPresetTradeALLeftView>()},
        {QXOrderTypeMKT, presetLeftViewFactory<QXPresetTradeMKTLeftView>()},
        {QXOrderTypeAM, presetLeftViewFactory<QXPresetTradeAMLeftView>()},
        {QXOrderTypeSTP, presetLeftViewFactory<QXPresetTradeSTPLeftView>()},
        {QXOrderTypeSTPLMT, presetLeftViewFactory<QXPresetTradeSTPLMTLeftView>()},
        {QXOrderTypeTRAIL, presetLeftViewFactory<QXPresetTradeTRAILLeftView>()},
        {QXOrderTypeTRAILLMT, presetLeftViewFactory<QXPresetTradeTRAILLMTLeftView>()},
        {QXOrderTypeOCA, presetLeftViewFactory<QXPresetTradeOCALeftView>()},
        {QXOrderTypeMOO, presetLeftViewFactory<QXPresetTradeMOOLeftView>()},
        {QXOrderTypeMOC, presetLeftViewFactory<QXPresetTradeMOCLeftView>()},
    };
    for (const auto &[type, factory] : builtIn)
        factories[type] = factory;
}

QXPresetTradeBaseView *QXPresetTradeBaseView::leftView(const std::shared_ptr<QXOrderInfoModel> &draftModel) {
    const PresetLeftViewFactories &factories = presetLeftViewFactories();
    // A missing draft has no order type: it gets the limit-order view like an unknown type.
    const auto found = draftModel ? factories.find(draftModel->orderType()) : factories.end();
    if (found != factories.end() && found->second) return found->second(draftModel);
    return new QXPresetTradeLMTLeftView(draftModel);
}

qsizetype QXPresetTradeBaseView::registeredLeftViewCount() {
    return qsizetype(presetLeftViewFactories().size());
}

void QXPresetTradeBaseView::resetLeftViewsForTesting() {
    presetLeftViewFactories().clear();
    g_presetLeftViewsRegistered = false;
}
