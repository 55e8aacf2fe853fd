// The satisfaction rating's score page in its popover form. The main tab bar, its items and its
// action buttons live in the terminal library, which the sheet does not link.
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/popups/QXRateScoreViewController.h"

namespace {

// Keeps the controller alive with its view.
class RateScoreHost : public QWidget {
public:
    RateScoreHost() {
        m_controller = new QXRateScoreViewController(this);
        QWidget *page = m_controller->view();
        page->setParent(this);
        page->adjustSize();
        resize(page->size());
    }

private:
    QXRateScoreViewController *m_controller = nullptr;
};

const qx::gallery::Registration galleryRateScorePopover{
    {QStringLiteral("tabbar_rate_score_popover"),
     {QStringLiteral("normal")},
     [](qx::gallery::Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::closeNormalImage());
         context.followsThemeSwitch = false; // the close image is set as a plain icon
         return std::make_unique<RateScoreHost>();
     }}};

} // namespace
