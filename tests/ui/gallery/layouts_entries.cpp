// Layouts and list companions: the fixed-spacing flow strip, the grid label view with radio and
// checkbox tiles, the grid outline, the paged container and the pop-up list button with its menu.
// (The presenter registry draws nothing.)
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXPopUpButton.h"
#include "ui/tables/QXGridOutlineView.h"
#include "ui/views/QXBasePageController.h"
#include "ui/views/QXFixedSpacingFlowLayout.h"
#include "ui/views/QXGridLabelView.h"
#include "ui/views/QXView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

// ---- the fixed-spacing flow strip --------------------------------------------------------------

std::unique_ptr<QWidget> makeFlowStrip(Context &context) {
    auto strip = std::make_unique<QXView>();
    setApp_backgroundColor(strip.get(), QXPalette::C004());
    strip->setFixedWidth(context.state == u"one_row" ? 420 : 240);
    auto *flow = new QXFixedSpacingFlowLayout(strip.get());
    flow->setSectionInset(QMarginsF(10, 8, 10, 8));
    flow->setMinimumInteritemSpacing(8);
    flow->setMinimumLineSpacing(8);
    const QStringList titles = {QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1,000"),
                                QStringLiteral("5,000"), QStringLiteral("All")};
    for (const QString &title : titles) {
        auto *item = QXXButton::buttonWithTitle(title, nullptr, {});
        item->setTitleColor(QXPalette::C101(), QXXButtonState::normal);
        item->setBackgroundColor(QXPalette::C065(), QXXButtonState::normal);
        item->qxLayer().cornerRadius = 4;
        item->setFixedSize(item->sizeHint().width() + 24, 26);
        flow->addWidget(item);
    }
    strip->setFixedHeight(flow->heightForWidth(strip->width()));
    return strip;
}

const Registration galleryFlowStrip{{QStringLiteral("fixed_spacing_flow"),
                                     {QStringLiteral("one_row"), QStringLiteral("wrapped")},
                                     makeFlowStrip}};

// ---- the grid label view -------------------------------------------------------------------

QList<QXGridLabelViewItemPtr> surveyReasons(int count) {
    const QStringList titles = {QStringLiteral("Quotes were slow"),
                                QStringLiteral("Hard to find"),
                                QStringLiteral("Crashed"),
                                QStringLiteral("Charts unclear"),
                                QStringLiteral("Orders were rejected"),
                                QStringLiteral("Too many pop-ups"),
                                QStringLiteral("Other")};
    QList<QXGridLabelViewItemPtr> items;
    for (int i = 0; i < count && i < titles.size(); ++i)
        items.append(std::make_shared<QXGridLabelViewPlainItem>(i, titles[i]));
    return items;
}

std::unique_ptr<QWidget> makeGrid(QXGridLabelView *grid, const QList<QXGridLabelViewItemPtr> &items,
                                  const QList<int> &selected) {
    grid->reloadItems(items);
    for (int index : selected)
        grid->setSelected(true, items[index]);
    grid->setFixedWidth(420);
    auto backdrop = std::make_unique<QXView>();
    setApp_backgroundColor(backdrop.get(), QXPalette::C001());
    auto *column = new QVBoxLayout(backdrop.get());
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(grid);
    return backdrop;
}

const Registration galleryGridLabelRadio{
    {QStringLiteral("grid_label_radio"),
     // (An empty list shows nothing at all: the tests cover it.)
     {QStringLiteral("none_selected"), QStringLiteral("one_selected")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::radioButtonSelectedNormalImage());
         context.uses(QXImages::radioButtonUnselectedNormalImage());
         auto *grid = QXGridLabelView::gridWithConfig<QXGridLabelViewRadioItemView>(QXGridLabelConfig{});
         return makeGrid(grid, surveyReasons(7),
                         context.state == u"one_selected" ? QList<int>{1} : QList<int>{});
     }}};

const Registration galleryGridLabelCheckbox{
    {QStringLiteral("grid_label_checkbox"),
     {QStringLiteral("none_selected"), QStringLiteral("two_selected")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::safeImageNamed(QStringLiteral("selectedAlien_n")));
         auto *grid = QXGridLabelView::gridWithConfig<QXGridLabelViewCheckboxItemView>(
             QXGridLabelConfig{2, 12, {0, 0, 0, 0}});
         return makeGrid(grid, surveyReasons(5),
                         context.state == u"two_selected" ? QList<int>{0, 3} : QList<int>{});
     }}};

// ---- the grid outline -----------------------------------------------------------------------

const Registration galleryGridOutline{
    {QStringLiteral("grid_outline"),
     {QStringLiteral("rows"), QStringLiteral("selected_row")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *outline = new QXGridOutlineView;
         auto *model = new QStandardItemModel(5, 3, outline);
         model->setHorizontalHeaderLabels(
             {QStringLiteral("Symbol"), QStringLiteral("Quantity"), QStringLiteral("Price")});
         const QStringList symbols = {QStringLiteral("AAPL"), QStringLiteral("00700"), QStringLiteral("TSLA"),
                                      QStringLiteral("600519"), QStringLiteral("NVDA")};
         for (int row = 0; row < 5; ++row) {
             model->setItem(row, 0, new QStandardItem(symbols[row]));
             model->setItem(row, 1, new QStandardItem(QString::number((row + 1) * 100)));
             model->setItem(row, 2, new QStandardItem(QString::number(12.5 * (row + 3), 'f', 2)));
         }
         outline->setModel(model);
         outline->setGridStyleMask(2);
         outline->setFixedSize(320, 160);
         if (context.state == u"selected_row")
             outline->handleMouseDown(outline->visualRect(model->index(2, 0)).center());
         return onBackdrop({outline});
     }}};

// ---- the paged container --------------------------------------------------------------------

class GalleryPage : public QXViewController {
public:
    GalleryPage(const QString &text, QObject *parent)
        : QXViewController(parent)
        , m_text(text) {}

protected:
    void loadView() override {
        auto *label = new QLabel(m_text);
        label->setAlignment(Qt::AlignCenter);
        setApp_textColor(label, QXPalette::C103());
        setView(label);
    }

private:
    QString m_text;
};

const Registration galleryPagedContainer{
    {QStringLiteral("paged_container"),
     {QStringLiteral("one_page"), QStringLiteral("first_of_three"), QStringLiteral("last_of_three")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         for (const QImage &image : {QXImages::titleLeftNormalImage(), QXImages::titleLeftDisableImage(),
                                     QXImages::titleRightNormalImage(), QXImages::titleRightDisableImage()})
             context.uses(image);
         auto backdrop = std::make_unique<QXView>();
         setApp_backgroundColor(backdrop.get(), QXPalette::C001());
         const int count = context.state == u"one_page" ? 1 : 3;
         QList<QXViewController *> pages;
         for (int i = 0; i < count; ++i)
             pages.append(new GalleryPage(QStringLiteral("Page %1").arg(i + 1), backdrop.get()));
         auto *container = new QXBasePageController(pages, backdrop.get());
         container->setTitle(QStringLiteral("Top gainers"));
         container->setTitleOffset(10);
         container->setTitleBarColor(QXPalette::C004());
         if (context.state == u"last_of_three") container->setSelectedIndex(2);
         auto *column = new QVBoxLayout(backdrop.get());
         column->setContentsMargins(0, 0, 0, 0);
         column->addWidget(container->view());
         backdrop->setFixedSize(320, 140);
         return backdrop;
     }}};

// ---- the pop-up list button -----------------------------------------------------------------

class GalleryListOwner : public QObject, public QXXPopUpButtonProtocol {
public:
    using QObject::QObject;
    std::optional<QList<QXPopUpListOptionModelPtr>>
    getPopUpListTitlesForPopUpButton(QXXPopUpButton *) override {
        return options();
    }
    static QList<QXPopUpListOptionModelPtr> options() {
        return {QXPopUpListOptionModel::option(QStringLiteral("All markets")),
                QXPopUpListOptionModel::separator(),
                QXPopUpListOptionModel::option(QStringLiteral("Hong Kong")),
                QXPopUpListOptionModel::option(QStringLiteral("United States"), {},
                                               {QXPopUpListOptionModel::option(QStringLiteral("NASDAQ")),
                                                QXPopUpListOptionModel::option(QStringLiteral("NYSE"))})};
    }
};

const Registration galleryPopUpListButton{
    {QStringLiteral("popup_list_button"),
     {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("menu")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::triangleDownNormalImage());
         context.uses(QXImages::triangleDownHoverImage());
         auto *button = new QXXPopUpButton(QStringLiteral("Hong Kong"));
         auto *owner = new GalleryListOwner(button);
         button->setDelegate(owner);
         button->setupSelectedModel(QXPopUpListOptionModel::option(QStringLiteral("Hong Kong")));
         if (context.state == u"menu") {
             std::unique_ptr<QMenu> menu(button->listMenu(GalleryListOwner::options()));
             delete button;
             return menu;
         }
         if (context.state == u"hover") {
             QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
             QApplication::sendEvent(button, &enter);
         }
         button->setFixedSize(button->sizeHint() + QSize(4, 8));
         return onBackdrop({button});
     }}};

} // namespace
