// Split views and their dividers, the drag handle, the tag strip, the list layout, the tracking
// list and the picture of a dragged security.
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXBox.h"
#include "ui/views/QXCollectionViewFlowLayout.h"
#include "ui/views/QXFlowLayout.h"
#include "ui/views/QXMovableView.h"
#include "ui/views/QXSecurityDrag.h"
#include "ui/views/QXSplitView.h"
#include "ui/views/QXTrackingCollectionView.h"
#include "ui/views/QXView.h"

#include <QEnterEvent>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QStandardItemModel>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

QWidget *collectionsPane(const QString &text, const APPColor &fill) {
    auto *pane = QXView::instanceWithFrame(QRect(0, 0, 160, 160));
    setApp_backgroundColor(pane, fill);
    auto *label = new QLabel(text, pane);
    setApp_textColor(label, QXPalette::C101());
    label->setGeometry(12, 12, 136, 20);
    return pane;
}

const Registration gallerySplitView{
    {QStringLiteral("split_view"),
     {QStringLiteral("two_panes"), QStringLiteral("divider_pane"), QStringLiteral("collapsed_pane")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *split = new QXSplitView(Qt::Horizontal);
         split->setQx_dividerThickness(1);
         auto *left = new QXSplitViewItem(collectionsPane(QStringLiteral("List"), QXPalette::C004()), split);
         if (context.state != u"two_panes") {
             auto *divider =
                 QXDividerSplitViewItem::dividerWithOrientation(QXLayoutOrientation::vertical, split);
             divider->setAlignStartSide(true);
             divider->bindToSplitItem(left);
             divider->setOpen(true);
             if (context.state == u"collapsed_pane") divider->dividerContainer()->toggleAction();
         }
         new QXSplitViewItem(collectionsPane(QStringLiteral("Detail"), QXPalette::C001()), split);
         split->setFixedSize(360, 160);
         split->setSizes(context.state == u"two_panes" ? QList<int>{140, 220} : QList<int>{140, 8, 212});
         return onBackdrop({split});
     }}};

const Registration gallerySplitDivider{
    {QStringLiteral("split_divider"),
     {QStringLiteral("vertical_open"), QStringLiteral("vertical_closed"), QStringLiteral("horizontal_open"),
      QStringLiteral("horizontal_closed"), QStringLiteral("hover"), QStringLiteral("top_background")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const bool horizontal = context.state.startsWith(u"horizontal");
         auto *divider = new QXSplitDividerView(
             horizontal ? QXLayoutOrientation::horizontal : QXLayoutOrientation::vertical, true);
         divider->setFixedSize(horizontal ? QSize(200, 12) : QSize(12, 160));
         if (context.state.endsWith(u"closed")) divider->setOpen(false);
         if (context.state == u"hover") setApp_fillColor(divider->arrowContainer(), QXPalette::C013());
         if (context.state == u"top_background") divider->setShowTopBackground(true);
         return onBackdrop({divider}, true);
     }}};

const Registration galleryMovableView{
    {QStringLiteral("movable_view"), {QStringLiteral("normal")}, [](Context &) -> std::unique_ptr<QWidget> {
         auto *parent = new QXBox();
         parent->setFixedSize(300, 140);
         auto *container = new QXCustomBox(parent);
         container->setGeometry(20, 20, 140, 60);
         auto *handle = new QXMovableView(container);
         handle->setGeometry(0, 0, 140, 16);
         setApp_backgroundColor(handle, QXPalette::C013());
         auto *label = new QLabel(QStringLiteral("Toolbar"), container);
         setApp_textColor(label, QXPalette::C101());
         label->setGeometry(12, 24, 120, 20);
         return onBackdrop({parent});
     }}};

const Registration galleryTagStrip{
    {QStringLiteral("tag_strip"),
     {QStringLiteral("setting_button"), QStringLiteral("no_setting_button")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *strip = new QXBox();
         setApp_fillColor(strip, QXPalette::C004());
         strip->setFixedWidth(300);
         auto *layout = new QXCollectionViewFlowLayout(strip);
         layout->setHideSettingButton(context.state == u"no_setting_button");
         if (context.state == u"setting_button") {
             // The owner draws its button in the space the layout keeps free.
             auto *button = new QXBox(strip);
             setApp_fillColor(button, QXPalette::C013());
             button->setGeometry(4, 2, 16, 16);
         }
         for (const char *name : {"All", "US", "Hong Kong", "Options", "Watch", "ETF"}) {
             auto *tag = new QLabel(QString::fromLatin1(name));
             tag->setAlignment(Qt::AlignCenter);
             setApp_textColor(tag, QXPalette::C101());
             setApp_backgroundColor(tag, QXPalette::C013());
             tag->setAutoFillBackground(true);
             tag->setFixedSize(name[0] == 'H' || name[0] == 'O' ? 80 : 50, 20);
             layout->addWidget(tag);
         }
         strip->setFixedHeight(layout->heightForWidth(300));
         return onBackdrop({strip});
     }}};

const Registration galleryListLayout{
    {QStringLiteral("list_layout"),
     {QStringLiteral("rows_of_varying_height")},
     [](Context &) -> std::unique_ptr<QWidget> {
         auto *list = new QListView();
         auto *model = new QStandardItemModel(4, 1, list);
         const QList<qreal> heights = {20, 30, 40, 24};
         for (int row = 0; row < 4; ++row)
             model->setItem(row,
                            new QStandardItem(QStringLiteral("Row %1 (%2 pt)").arg(row).arg(heights[row])));
         list->setModel(model);
         list->setItemDelegate(
             new Quarn_Trade::ItemDelegate([heights](qint64 item) { return heights.value(item, 30); }, list));
         list->setFrameShape(QFrame::NoFrame);
         setApp_backgroundColor(list, QXPalette::C004());
         setApp_textColor(list, QXPalette::C101());
         list->setFixedSize(220, 130);
         return onBackdrop({list});
     }}};

const Registration galleryTrackingList{
    {QStringLiteral("tracking_list"),
     {QStringLiteral("resting"), QStringLiteral("hover"), QStringLiteral("selected"),
      QStringLiteral("selected_hover"), QStringLiteral("resting_colour_and_border")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *list = new QXTrackingCollectionView();
         auto *model = new QStandardItemModel(4, 1, list);
         for (int row = 0; row < 4; ++row)
             model->setItem(row, new QStandardItem(QStringLiteral("AAPL %1").arg(row)));
         list->setModel(model);
         list->setFrameShape(QFrame::NoFrame);
         setApp_backgroundColor(list, QXPalette::C001());
         setApp_textColor(list, QXPalette::C101());
         list->setFixedSize(220, 120);
         const QString &state = context.state;
         if (state.startsWith(u"selected")) list->setCurrentIndex(model->index(1, 0));
         if (state.endsWith(u"hover")) list->mouseMovedTo(list->visualRect(model->index(1, 0)).center());
         if (state == u"resting_colour_and_border") {
             for (int row = 0; row < 4; ++row) {
                 QXTrackingCollectionViewItem *item = list->trackingItemForIndex(model->index(row, 0));
                 item->setBackgroundColor(QXPalette::C004());
                 item->setCornerRadius(4);
                 item->setBorderWidth(1);
                 item->setBorderColor(QXPalette::C013());
             }
             list->mouseMovedTo(list->visualRect(model->index(2, 0)).center());
         }
         return onBackdrop({list});
     }}};

const Registration gallerySecurityDragImage{
    {QStringLiteral("security_drag_image"),
     {QStringLiteral("stock"), QStringLiteral("no_values")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         // The picture is drawn once, at the start of a drag: it does not follow a switch.
         context.followsThemeSwitch = false;
         QXSecurityDragImageContent content;
         if (context.state == u"stock") {
             content.firstLine = QStringLiteral("AAPL");
             content.secondLine = QStringLiteral("Apple Inc.");
             content.lastPrice = QStringLiteral("227.52");
             content.changeRate = QStringLiteral("+1.36%");
             content.lastPriceColor = QXPalette::riseColor();
             content.changeRateColor = QXPalette::riseColor();
         } else {
             content.firstLine = QStringLiteral("00700");
             content.secondLine = QStringLiteral("Tencent Holdings");
             content.lastPriceColor = QXPalette::C101();
             content.changeRateColor = QXPalette::C101();
         }
         auto *label = new QLabel();
         label->setPixmap(QPixmap::fromImage(context.uses(QXSecurityDragImage::drawContent(content))));
         return onBackdrop({label}, true);
     }}};

} // namespace
