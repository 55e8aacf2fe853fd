// Tabs: the tab header in its three looks, the tab view controller with its pages shown and
// hidden, the icon bar, a tab item and the draggable tab strip.
#include "gallery.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXTabViewController.h"
#include "ui/controls/QXTabsControl.h"
#include "ui/tables/QXTabHeaderView.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

// Keeps a controller as long as the widget that shows its view.
class TabsControllerHost : public QWidget {
public:
    // `keep` lives as long as the host (the models behind a bar).
    explicit TabsControllerHost(std::unique_ptr<QXViewController> controller, const QSize &size,
                                std::shared_ptr<const void> keep = {})
        : m_keep(std::move(keep))
        , m_controller(std::move(controller)) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_controller->view());
        setFixedSize(size);
    }

private:
    std::shared_ptr<const void> m_keep;
    std::unique_ptr<QXViewController> m_controller;
};

QLabel *tabsPageLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QXDigitFont(13));
    setApp_textColor(label, QXPalette::C103());
    return label;
}

// A strip tab with a title.
QXTabItemView *tabsTitledTab(const QString &title, bool selected) {
    auto *tab = new QXTabItemView;
    auto *label = new QLabel(title);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QXDigitFont(12));
    setApp_textColor(label, selected ? QXPalette::C101() : QXPalette::C103());
    tab->addSubview(label);
    label->setGeometry(0, 0, 138, 30);
    if (selected) tab->setBackgroundColor(QXPalette::C004());
    tab->setSelected(selected);
    return tab;
}

const Registration galleryTabHeader{
    {QStringLiteral("tab_header_view"),
     {QStringLiteral("level_0_leading"), QStringLiteral("level_1_centre"), QStringLiteral("level_2_trailing"),
      QStringLiteral("none_selected")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const quint64 level = context.state.startsWith(u"level_1")   ? 1
                               : context.state.startsWith(u"level_2") ? 2
                                                                      : 0;
         const quint64 position = context.state.endsWith(u"centre")     ? 1
                                  : context.state.endsWith(u"trailing") ? 2
                                                                        : 0;
         auto *header = QXTabHeaderView::viewWithItemPosition(position, level);
         for (const QString &title :
              {QStringLiteral("持仓"), QStringLiteral("Orders"), QStringLiteral("Deals")})
             header->addItemWithTitle(title);
         header->setCurrentSelectedIndex(context.state == u"none_selected" ? -1 : 1);
         header->setFixedSize(360, level == 2 ? 40 : 30);
         return onBackdrop({header});
     }}};

const Registration galleryTabViewController{
    {QStringLiteral("tab_view_controller"),
     {QStringLiteral("pages_shown"), QStringLiteral("pages_hidden"), QStringLiteral("level_2")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto controller = std::make_unique<QXTabViewController>(0, context.state == u"level_2" ? 2 : 0);
         controller->view();
         controller->addTabViewItemWithView(tabsPageLabel(QStringLiteral("Positions page")),
                                            QStringLiteral("Positions"));
         controller->addTabViewItemWithView(tabsPageLabel(QStringLiteral("Orders page")),
                                            QStringLiteral("Orders"));
         controller->setSelectedTabViewItemIndex(1);
         if (context.state == u"pages_hidden") controller->setTabViewHidden(true);
         const QSize size(360, context.state == u"pages_hidden" ? 30 : 140);
         return std::make_unique<TabsControllerHost>(std::move(controller), size);
     }}};

class TabsGalleryModel : public QXTabBarModel {
public:
    TabsGalleryModel(QString title, QImage normal, QImage highlighted)
        : m_title(std::move(title))
        , m_normal(std::move(normal))
        , m_highlighted(std::move(highlighted)) {
        m_page.view()->setWindowTitle(m_title);
    }
    QString title() const override { return m_title; }
    QXViewController *viewController() const override { return &m_page; }
    QImage normalImage() const override { return m_normal; }
    QImage highlightedImage() const override { return m_highlighted; }

private:
    QString m_title;
    QImage m_normal, m_highlighted;
    mutable QXViewController m_page;
};

const Registration galleryTabBar{
    {QStringLiteral("base_tab_bar"),
     {QStringLiteral("first_selected"), QStringLiteral("third_selected")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.followsThemeSwitch = false; // the items' images are taken once
         auto bar = std::make_unique<QXBaseTabBarViewController>();
         bar->setEnglishOverride(true);
         bar->view();
         auto models = std::make_shared<QList<QXTabBarModelPtr>>();
         const QList<QPair<QString, QPair<QImage, QImage>>> pages = {
             {QStringLiteral("Preferences"),
              {QXImages::newSettingPreferenceNormalImage(),
               QXImages::newSettingPreferenceHighlightedImage()}},
             {QStringLiteral("Reminders"),
              {QXImages::newSettingReminderNormalImage(), QXImages::newSettingReminderHighlightedImage()}},
             {QStringLiteral("Hot keys"),
              {QXImages::newSettingHotKeyNormalImage(), QXImages::newSettingHotKeySelectedImage()}}};
         for (const auto &page : pages)
             *models << std::make_shared<TabsGalleryModel>(page.first, context.uses(page.second.first),
                                                           context.uses(page.second.second));
         bar->setDataArr(*models);
         if (context.state == u"third_selected") bar->selectedAtIndex(2);
         // The bar is declared after the models in the host, so it goes first.
         return std::make_unique<TabsControllerHost>(std::move(bar), QSize(320, 120), models);
     }}};

const Registration galleryTabItem{{QStringLiteral("tab_item_view"),
                                   {QStringLiteral("unselected"), QStringLiteral("selected")},
                                   [](Context &context) -> std::unique_ptr<QWidget> {
                                       auto *tab = tabsTitledTab(QStringLiteral("600519 茅台"),
                                                                 context.state == u"selected");
                                       tab->setFixedSize(140, 30);
                                       return onBackdrop({tab}, true);
                                   }}};

const Registration galleryTabsControl{{QStringLiteral("tabs_control"),
                                       {QStringLiteral("three_tabs"), QStringLiteral("narrow_items")},
                                       [](Context &context) -> std::unique_ptr<QWidget> {
                                           auto strip = std::make_unique<QXTabsControl>(QRect(0, 0, 480, 30));
                                           if (context.state == u"narrow_items") strip->setItemWidth(100);
                                           strip->addItemViews(
                                               {tabsTitledTab(QStringLiteral("Watchlist"), false),
                                                tabsTitledTab(QStringLiteral("Chart"), true),
                                                tabsTitledTab(QStringLiteral("Orders"), false)});
                                           strip->setFixedSize(480, 30);
                                           return strip;
                                       }}};

} // namespace
