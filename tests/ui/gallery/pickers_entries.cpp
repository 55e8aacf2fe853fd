// The date pickers, the empty-data placeholder and the one-line stock view.
#include "gallery.h"

#include "core/models/QXBaseStock.h"
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "platform/decimal.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXDateRangePickerViewController.h"
#include "ui/views/QXCalendarPicker.h"
#include "ui/views/QXEmptyDataView.h"
#include "ui/views/QXRangeDatePicker.h"
#include "ui/views/QXStockNamePriceView.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

// Fixed days, so the sheet looks the same whenever it is drawn.
const QDateTime kPickersFrom(QDate(2024, 3, 1), QTime(10, 0));
const QDateTime kPickersEnd(QDate(2024, 3, 5), QTime(10, 0));

const Registration galleryCalendarPicker{{QStringLiteral("calendar_picker"),
                                          {QStringLiteral("normal")},
                                          [](Context &) -> std::unique_ptr<QWidget> {
                                              auto *picker = QXCalendarPicker::calendarPicker();
                                              picker->setMaxDate(kPickersEnd);
                                              picker->setDateValue(kPickersFrom);
                                              picker->setFixedSize(280, 200);
                                              return onBackdrop({picker});
                                          }}};

const Registration galleryDateRangeController{
    {QStringLiteral("date_range_picker_controller"),
     {QStringLiteral("week"), QStringLiteral("custom"), QStringLiteral("without_quick_ranges")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto holder = std::make_unique<QWidget>();
         auto *layout = new QVBoxLayout(holder.get());
         layout->setContentsMargins(0, 0, 0, 0);
         auto *controller =
             new QXDateRangePickerViewController(context.state == u"week" ? 1 : 4, holder.get());
         controller->setFromDate(kPickersFrom);
         controller->setEndDate(kPickersEnd);
         if (context.state == u"week") controller->labelForRangeType(1); // the highlighted quick range
         if (context.state == u"without_quick_ranges") controller->hideQuickSelectView();
         layout->addWidget(controller->view());
         return holder;
     }}};

QXRangeDatePickerServices pickersGalleryServices(bool broker) {
    QXRangeDatePickerServices services;
    services.currentAccount = [broker] {
        return QXRangeDatePickerAccount{
            false, broker ? QStringLiteral("ib_margin") : QStringLiteral("bs_cash"), QStringLiteral("1")};
    };
    services.fetchReportformPermission = [](QXRangeDatePickerServices::PermissionCompletion completion) {
        completion(true, qx::ValueMap{{QStringLiteral("ret"), 0}, {QStringLiteral("data"), true}});
    };
    return services;
}

const Registration galleryRangeDatePicker{
    {QStringLiteral("range_date_picker"),
     {QStringLiteral("week"), QStringLiteral("custom"), QStringLiteral("with_report_export")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *picker =
             new QXRangeDatePicker(nullptr, pickersGalleryServices(context.state == u"with_report_export"));
         if (context.state == u"custom") {
             picker->dateRangePickerViewController()->setFromDate(kPickersFrom);
             picker->dateRangePickerViewController()->setEndDate(kPickersEnd);
             picker->setCurrentSelectPickType(4);
         }
         for (const QImage &image : {QXImages::downloadNormalImage(), QXImages::triangleDownNormalImage(),
                                     QXImages::reportExportNormalImage()})
             context.uses(image);
         // The icons are plain images: the picker made in one theme keeps them.
         context.followsThemeSwitch = false;
         picker->setFixedSize(260, 24);
         return onBackdrop({picker});
     }}};

const Registration galleryEmptyDataView{
    {QStringLiteral("empty_data_view"),
     {QStringLiteral("common"), QStringLiteral("not_supported"), QStringLiteral("extra_view"),
      QStringLiteral("long_tip")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXEmptyDataView *view = nullptr;
         if (context.state == u"not_supported") {
             view = QXEmptyDataView::notSupportInstitutionGroup();
             view->show();
             context.uses(QXImages::notSupportNormalImage());
         } else {
             view = QXEmptyDataView::commonEmptyView();
             context.uses(QXImages::noDataNormalImage());
         }
         if (context.state == u"extra_view") {
             auto *retry = new QPushButton(QStringLiteral("Retry"));
             view->setExtraTipsView(retry);
         }
         if (context.state == u"long_tip")
             view->setTipString(QStringLiteral(
                 "暂无数据，请稍后再试。这一行提示很长，会在视图的宽度内按字符换行并保持居中。"));
         view->setFixedSize(240, 200);
         return onBackdrop({view});
     }}};

std::shared_ptr<QXSecurity> pickersGallerySecurity(const char *lastPrice, const char *preClose) {
    auto security = QXSecurity::securityWithStock(std::make_shared<QXStockModel>("US", "AAPL", "STK"));
    if (const auto &model = security->stockModel()) {
        model->setNameCN(QStringLiteral("Apple"));
        if (lastPrice) model->setLatestPrice(qx::Decimal::fromString(QString::fromLatin1(lastPrice)));
        if (preClose) model->setPreClose(qx::Decimal::fromString(QString::fromLatin1(preClose)));
    }
    return security;
}

const Registration galleryStockNamePriceView{
    {QStringLiteral("stock_name_price_view"),
     {QStringLiteral("no_price"), QStringLiteral("rise"), QStringLiteral("fall")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *view = new QXStockNamePriceView;
         // The price colours are resolved when the price is written, not on a theme switch.
         context.followsThemeSwitch = false;
         if (context.state == u"no_price")
             view->setSecurity(pickersGallerySecurity(nullptr, nullptr));
         else if (context.state == u"rise")
             view->setSecurity(pickersGallerySecurity("190.5", "185"));
         else
             view->setSecurity(pickersGallerySecurity("180.25", "185"));
         view->setFixedSize(260, 22);
         return onBackdrop({view});
     }}};

} // namespace
