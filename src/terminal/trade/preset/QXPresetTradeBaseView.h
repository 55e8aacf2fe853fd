// The left part of the preset order editor: one view per order type, all made from the
// editor's draft model, and the process-wide registry that picks the view for a draft.
//
// registerLeftViews() stores the eleven built-in views once per process (later calls do
// nothing); leftView() makes a new view for the draft's order type, and a limit-order view
// for any type without one (also before registration). Both run on the main thread.
#pragma once

#include "terminal/trade/ticket_views/QXOrderInfoModel.h"
#include "ui/views/QXView.h"

#include <functional>
#include <memory>

class QXPresetTradeBaseView : public QXView {
    Q_OBJECT
public:
    // A new view for the draft; the caller owns it.
    using Factory =
        std::function<QXPresetTradeBaseView *(const std::shared_ptr<QXOrderInfoModel> &draftModel)>;

    explicit QXPresetTradeBaseView(std::shared_ptr<QXOrderInfoModel> draftModel, QWidget *parent = nullptr);

    const std::shared_ptr<QXOrderInfoModel> &draftModel() const { return m_draftModel; }

    static void registerLeftViews();
    static QXPresetTradeBaseView *leftView(const std::shared_ptr<QXOrderInfoModel> &draftModel);

    // The order types with a stored view (tests).
    static qsizetype registeredLeftViewCount();
    // Forgets the registrations and the flag (tests only).
    static void resetLeftViewsForTesting();

private:
    std::shared_ptr<QXOrderInfoModel> m_draftModel;
};

// The left views, one per built-in order type.
class QXPresetTradeLMTLeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
class QXPresetTradeALLeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
class QXPresetTradeMKTLeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
class QXPresetTradeAMLeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
class QXPresetTradeSTPLeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
class QXPresetTradeSTPLMTLeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
// The trailing-stop panel is the market-order panel under its own class.
class QXPresetTradeTRAILLeftView : public QXPresetTradeMKTLeftView {
    Q_OBJECT
public:
    using QXPresetTradeMKTLeftView::QXPresetTradeMKTLeftView;
};
class QXPresetTradeTRAILLMTLeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
class QXPresetTradeOCALeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
class QXPresetTradeMOOLeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
class QXPresetTradeMOCLeftView : public QXPresetTradeBaseView {
    Q_OBJECT
public:
    using QXPresetTradeBaseView::QXPresetTradeBaseView;
};
