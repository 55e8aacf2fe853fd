// The user guide card: a first step with its body and Next, a middle step, the last step of a
// guide that repeats (Repeat before Done) and a one-step tip without counter. The card is white
// with fixed dark texts in both themes; only the backdrop follows the theme.
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/popups/QXUserGuideContent.h"
#include "ui/popups/QXUserGuides.h"

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;
using GuideID = QXUserGuides::GuideID;

const Registration galleryUserGuideCard{
    {QStringLiteral("user_guide_card"),
     {QStringLiteral("first_step"), QStringLiteral("middle_step"), QStringLiteral("last_step_repeat"),
      QStringLiteral("single_step")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::safeImageNamed(QStringLiteral("light_close_n")));
         GuideID id = GuideID::optionChain;
         int step = 0;
         if (context.state == u"middle_step") {
             id = GuideID::protofolio;
             step = 2;
         } else if (context.state == u"last_step_repeat") {
             id = GuideID::assetTips;
             step = 2;
         } else if (context.state == u"single_step") {
             id = GuideID::presetButtons;
         }
         const std::vector<QXUserGuides::Step> steps = QXUserGuides::builtInSteps(id);
         const QXUserGuides::Step &shown = steps[std::size_t(step)];
         auto *card =
             new QXUserGuideContent(id, shown, step, int(steps.size()), std::nullopt, shown.confirmTitle);
         std::unique_ptr<QWidget> backdrop = onBackdrop({card->view()});
         card->setParent(backdrop.get());
         return backdrop;
     }}};

} // namespace
