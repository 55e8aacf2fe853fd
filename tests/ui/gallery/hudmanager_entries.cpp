// The HUD window manager's views: the notice text with its clickable phrase, and the stand-in
// page a standalone window shows until its feature registers the real one.
#include "gallery.h"
#include "ui/popups/QXHUDTextView.h"
#include "ui/popups/QXPopUpHUDWindowPages.h"

namespace {

const qx::gallery::Registration galleryHUDTextView{{
    QStringLiteral("hud_text_view"), {QStringLiteral("linked"), QStringLiteral("plain")},
    [](qx::gallery::Context &context) -> std::unique_ptr<QWidget> {
        auto view = std::make_unique<QXHUDTextView>();
        const QString phrase =
            context.state == u"linked" ? QStringLiteral("account information") : QStringLiteral("absent phrase");
        view->addConentString(
            QStringLiteral("This account cannot trade now. Check your account information."), phrase, {});
        view->resize(300, 50);
        return view;
    }}};

const qx::gallery::Registration galleryHUDStandInPage{{
    QStringLiteral("hud_stand_in_page"), {QStringLiteral("settings")},
    [](qx::gallery::Context &) -> std::unique_ptr<QWidget> {
        std::unique_ptr<QWidget> page(QXPopUpHUDWindowPages::makePage(QXPopUpHUDWindowPages::kSettings, {}));
        page->resize(375, 270);
        return page;
    }}};

} // namespace
