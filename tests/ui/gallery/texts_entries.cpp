// Text inputs and text views: the multi-line input box, the HTML label, the rotated text field,
// the placeholder text view, the (empty) segmented control family and the banned mask.
#include "gallery.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXMultiLineInputView.h"
#include "ui/controls/QXRotatedTextField.h"
#include "ui/controls/QXSegmentedControl.h"
#include "ui/controls/QXTextView.h"
#include "ui/controls/QXXHTMLLabel.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <QTextCursor>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

// The rationale box of the advanced ticket in each state.
const Registration galleryMultiLineInput{
    {QStringLiteral("multi_line_input"),
     {QStringLiteral("placeholder"), QStringLiteral("typed"), QStringLiteral("over_limit"),
      QStringLiteral("hover"), QStringLiteral("read_only")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *input = new QXMultiLineInputView;
         input->setFixedSize(320, 110);
         input->setFilterOptions({QXMultiLineTextFilterOptions::nonBMPCharacters});
         if (context.state == u"typed" || context.state == u"hover" || context.state == u"read_only")
             input->setText(QStringLiteral("Breakout above the 20-day high; 突破二十日高点"));
         if (context.state == u"over_limit")
             input->setText(QString(QStringLiteral("Earnings beat and guidance raised. ")).repeated(3) +
                            QStringLiteral("财报超预期"));
         // Set after the text: the placeholder follows the text only when it is set.
         input->setPlaceholder(
             localizedString(QStringLiteral("desktop_comm_common_rationale_hint"), "最多100个字符"));
         if (context.state == u"hover") {
             QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
             QApplication::sendEvent(input, &enter);
         }
         if (context.state == u"read_only") input->setEditable(false);
         return onBackdrop({input}, true);
     }}};

// Agreement lines: literal text with link tags, an HTML snippet, and a wrapped line.
const Registration galleryHTMLLabel{
    {QStringLiteral("html_label"),
     {QStringLiteral("links"), QStringLiteral("html"), QStringLiteral("wrapped")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *label = new QXXHTMLLabel;
         label->setFont(QXDigitFont(12));
         setApp_textColor(label, QXPalette::C101());
         if (context.state == u"links") {
             label->setCustomizedHTMLString(
                 QStringLiteral("I have read the <a href=\"https://example.test/terms\">terms"
                                "</a> and the <a href='https://example.test/risk'>risk "
                                "disclosure</a> <b>(literal)</b>"));
         } else if (context.state == u"html") {
             label->setHTMLString(QStringLiteral("<p>Quotes are <b>delayed</b> 15 minutes. <a "
                                                 "href=\"https://example.test/l2\">Upgrade</a></p>"));
         } else {
             label->setTextContainerWidth(220);
             label->setCustomizedHTMLString(
                 QStringLiteral("Trading in this security carries a higher risk; read "
                                "the <a href=\"https://example.test/r\">notice</a> "
                                "before you place an order. 风险提示"),
                 QXDigitFont(12));
         }
         label->resize(label->sizeHint());
         label->setFixedSize(label->sizeHint());
         return onBackdrop({label});
     }}};

// The caption beside a chart: flat and turned upright.
const Registration galleryRotatedTextField{{QStringLiteral("rotated_text_field"),
                                            {QStringLiteral("flat"), QStringLiteral("vertical")},
                                            [](Context &context) -> std::unique_ptr<QWidget> {
                                                auto *field = new QXRotatedTextField(
                                                    QStringLiteral("Implied volatility 隐含波动率"));
                                                field->setFont(QXDigitFont(12));
                                                setApp_textColor(field, QXPalette::C101());
                                                field->setWordWrap(true);
                                                if (context.state == u"vertical") {
                                                    field->setAngle(-90);
                                                    field->setFixedSize(24, 220);
                                                } else {
                                                    field->setFixedSize(220, 24);
                                                }
                                                return onBackdrop({field}, true);
                                            }}};

// The rating window's input: empty with its placeholder, and with text.
const Registration galleryTextView{
    {QStringLiteral("text_view"),
     {QStringLiteral("placeholder"), QStringLiteral("text")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *view = new QXTextView;
         view->setFixedSize(440, 56);
         view->setFont(QXDigitFont(12));
         setApp_textColor(view, QXPalette::C101());
         setApp_backgroundColor(view, QXPalette::C003());
         view->setTextContainerInset(QSizeF(4, 6));
         view->setPlaceholderString(QStringLiteral("Tell us what we could do better 请输入您的建议"));
         view->setPlaceholderColor(QXPalette::C120().correctParam());
         context.followsThemeSwitch = false; // the placeholder colour is a plain one
         if (context.state == u"text")
             view->setPlainText(QStringLiteral("Faster charts, please.\n图表再快一点"));
         return onBackdrop({view});
     }}};

// The family draws nothing: its 200 × 30 area is outlined so it can be seen; beside it, a
// panel under a banned mask (which is invisible, so the panel looks as it always does).
const Registration gallerySegmentedAndMask{{QStringLiteral("segmented_and_mask"),
                                            {QStringLiteral("normal")},
                                            [](Context &) -> std::unique_ptr<QWidget> {
                                                auto *outline = QXView::make<QXView>();
                                                setApp_borderColor(outline, QXPalette::C013());
                                                outline->qxLayer().borderWidth = 1;
                                                outline->setFixedSize(202, 32);
                                                QXSegmentedControl *control = QXSegmentedControl::main(0);
                                                control->setParent(outline);
                                                control->move(1, 1);

                                                auto *panel = QXView::make<QXView>();
                                                setApp_backgroundColor(panel, QXPalette::C003());
                                                panel->setFixedSize(160, 50);
                                                auto *caption = new QXXLabel(panel);
                                                caption->setText(QStringLiteral("masked panel"));
                                                setApp_textColor(caption, QXPalette::C103());
                                                caption->setFont(QXDigitFont(12));
                                                caption->setGeometry(10, 15, 140, 20);
                                                new QXBannedMask(panel->rect(), panel);
                                                return onBackdrop({outline, panel});
                                            }}};

} // namespace
