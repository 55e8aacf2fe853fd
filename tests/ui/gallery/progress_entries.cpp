// Contact sheet: the step-timeline base and the opacity slider at 0, 50 and 100 %, and the
// load-failed overlay with the default and a given message, narrow and wide.
#include "gallery.h"

#include "ui/popups/QXLoadFailedRetryView.h"
#include "ui/popups/QXProgressIndicator.h"

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

qreal progressGalleryPercent(const QString &state) {
    return state.startsWith(u"100") ? 100 : state.startsWith(u"50") ? 50 : 0;
}

const Registration galleryProgressBaseView{
    {QStringLiteral("progress_base_view"),
     {QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("100")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *view = new QXProgressBaseView;
         view->updateProgress(progressGalleryPercent(context.state) / 100);
         return onBackdrop({view});
     }}};

const Registration galleryProgressIndicator{
    {QStringLiteral("progress_indicator"),
     {QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("50_multicolor"),
      QStringLiteral("50_disabled")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *indicator = new QXProgressIndicator;
         indicator->setFixedSize(200, 24);
         indicator->setBgColor(QColor(0x21, 0x8D, 0xF2));
         indicator->setIsMultiColorMode(context.state.endsWith(u"multicolor"));
         indicator->setIsEnabled(!context.state.endsWith(u"disabled"));
         indicator->setValue(progressGalleryPercent(context.state));
         return onBackdrop({indicator});
     }}};

const Registration galleryLoadFailedRetryView{
    {QStringLiteral("load_failed_retry_view"),
     {QStringLiteral("default_wide"), QStringLiteral("default_narrow"), QStringLiteral("message_wide"),
      QStringLiteral("message_narrow")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const bool narrow = context.state.endsWith(u"narrow");
         auto view = std::make_unique<QXLoadFailedRetryView>(QRect(0, 0, narrow ? 140 : 600, 160));
         view->setFixedSize(narrow ? 140 : 600, 160);
         if (context.state.startsWith(u"default"))
             view->showDefaultFailure();
         else
             view->showMessage(QStringLiteral("The trade report could not be loaded because the service did "
                                              "not answer in time. <a href=\"qx-retry\">Try again</a>"));
         return view;
     }}};

} // namespace
