// The progress bar of the hot-update window: empty, half and full, in the window's themed
// colours (track C042, bar C002), at the window's width less its margins.
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/popups/QXProgressView.h"

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

const Registration galleryProgressView{
    {QStringLiteral("progress_view"),
     {QStringLiteral("empty"), QStringLiteral("half"), QStringLiteral("full")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *view = new QXProgressView;
         view->setTrackColor(QXPalette::C042());
         view->setBarColor(QXPalette::C002());
         view->setProgress(context.state == u"empty" ? 0.0 : context.state == u"half" ? 0.5 : 1.0);
         view->setFixedSize(360, 6);
         // On the window's colour: an empty or full bar alone is one colour.
         return qx::gallery::onBackdrop({view});
     }}};

} // namespace
