// The stepper, the lower segment control and the compact date-range picker.
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/controls/QXDateRangePicker.h"
#include "ui/controls/QXLowerSegmentControl.h"
#include "ui/controls/QXStepperControl.h"

#include <QApplication>
#include <QEnterEvent>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

void controls2Enter(QWidget *widget) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &enter);
}

// The stepper in a price cell: 120 points wide, or 39 with the buttons hidden by the owner.
const Registration galleryStepper{
    {QStringLiteral("stepper"),
     {QStringLiteral("value_only"), QStringLiteral("buttons"), QStringLiteral("prefix_suffix"),
      QStringLiteral("cut"), QStringLiteral("hover_plus"), QStringLiteral("minus_disabled"),
      QStringLiteral("narrow_without_buttons")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         for (const QImage &image :
              {QXImages::orderQuickAddNormalImage(), QXImages::orderQuickAddHoverImage(),
               QXImages::orderQuickSubNormalImage(), QXImages::orderQuickSubDisabledImage()})
             context.uses(image);
         const QString &state = context.state;
         auto *stepper = new QXStepperControl(Qt::AlignRight, QSize(16, 16), 4);
         // Narrow cells show the value only: an owner that wants buttons there gets nothing.
         stepper->setButtonsHiddenByPolicy(state == u"value_only" || state == u"narrow_without_buttons");
         if (state == u"prefix_suffix")
             stepper->setText(QStringLiteral("≈"), QStringLiteral("10.05"), QStringLiteral(" USD"));
         else if (state == u"cut")
             stepper->setText(QStringLiteral("Limit "), QStringLiteral("123456789.12345"),
                              QStringLiteral(" USD"));
         else
             stepper->setValue(QStringLiteral("10.05"));
         stepper->setFixedSize(state == u"narrow_without_buttons" ? 39 : 120, 24);
         if (state == u"minus_disabled")
             stepper->setStepButtonEnabled(false, QXStepperControl::Button::minus);
         if (state == u"hover_plus") {
             context.followsThemeSwitch = false;
             controls2Enter(stepper->plusButton());
         }
         return onBackdrop({stepper}, true);
     }}};

const Registration galleryLowerSegmentControl{
    {QStringLiteral("lower_segment_control"),
     {QStringLiteral("first_selected"), QStringLiteral("second_selected"), QStringLiteral("hover_other"),
      QStringLiteral("with_icon"), QStringLiteral("vertical")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         using Markets = QXLowerSegmentControl<int>;
         QList<Markets::SegmentItem> items{{0, QStringLiteral("All"), std::nullopt, {}},
                                           {1, QStringLiteral("HK"), std::nullopt, {}},
                                           {2, QStringLiteral("US"), std::nullopt, {}}};
         if (context.state == u"with_icon")
             items[1].image = QXImages::appImage(context.uses(QXImages::calendarNormalImage()));
         auto *control =
             new Markets(items, context.state == u"second_selected" ? std::optional<int>(1) : std::nullopt);
         if (context.state == u"vertical") control->setOrientation(Qt::Vertical);
         control->adjustSize();
         if (context.state == u"hover_other") {
             context.followsThemeSwitch = false;
             controls2Enter(control->items()[2]);
         }
         return onBackdrop({control}, true);
     }}};

// Options over fixed days, so the sheet looks the same whenever it is drawn.
class Controls2Option : public QXDateRangePickerOption {
public:
    Controls2Option(QString title, bool custom)
        : m_title(std::move(title))
        , m_custom(custom) {}
    QString title() const override { return m_title; }
    bool isCustom() const override { return m_custom; }
    std::optional<QXDateInterval> interval() const override {
        if (m_custom) return std::nullopt;
        return QXDateInterval(QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                              QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
    }

private:
    QString m_title;
    bool m_custom;
};

const Registration galleryDateRangePicker{
    {QStringLiteral("date_range_picker"),
     {QStringLiteral("bordered"), QStringLiteral("dropdown"), QStringLiteral("bordered_custom"),
      QStringLiteral("dropdown_custom"), QStringLiteral("bordered_hover")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         for (const QImage &image : {QXImages::calendarNormalImage(), QXImages::calendarHoverImage(),
                                     QXImages::triangleDownNormalImage()})
             context.uses(image);
         const bool dropdown = context.state.startsWith(u"dropdown");
         auto *picker = new QXDateRangePicker(dropdown ? QXDateRangePicker::Style::dropdown
                                                       : QXDateRangePicker::Style::bordered);
         const auto week = std::make_shared<Controls2Option>(QStringLiteral("Last 7 days"), false);
         const auto custom = std::make_shared<Controls2Option>(QStringLiteral("Custom"), true);
         const bool showCustom = context.state.endsWith(u"_custom");
         picker->configure({week, custom}, showCustom ? custom : nullptr,
                           QXDateInterval(QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                                          QDateTime(QDate(2024, 3, 7), QTime(0, 0))));
         picker->adjustSize();
         if (context.state == u"bordered_hover") {
             context.followsThemeSwitch = false;
             controls2Enter(picker->optionButton());
         }
         return onBackdrop({picker}, true);
     }}};

} // namespace
