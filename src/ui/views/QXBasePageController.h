// A container that shows child view controllers one page at a time (the market pages' ranking and
// index panels), under a 30-point bar holding a title and previous/next arrows. The pages are a
// page controller's stack; the shown page slides in sideways when it changes on screen. Pages
// change by the arrows or a sideways swipe.
//
//     auto *pages = new QXBasePageController({ranking, indexes});
//     pages->setTitle(title);
//     pages->setTitleOffset(12);
//
// The selection is kept by QXPageSelection (the pages' array controller): adding a page selects
// the first page again; the arrows are hidden below two pages and each is enabled only while
// there is a page on its side. Subclasses hear of arrow choices (not of swipes) through
// selectViewControllerWithIndex.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/controls/QXPageController.h"
#include "ui/controls/QXSimpleButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"

#include <QHBoxLayout>
#include <QList>
#include <QPointer>

#include <optional>

// The selection over the pages: −1 without pages, else an index of a page. Inserting before or at
// the selection keeps the same page selected; removing the selected page selects the one that
// takes its place (the last when it was the last).
class QXPageSelection {
public:
    int count() const { return m_count; }
    int selectionIndex() const { return m_selection; }
    bool canSelectPrevious() const { return m_selection > 0; }
    bool canSelectNext() const { return m_selection >= 0 && m_selection < m_count - 1; }
    // Out of range: ignored (false).
    bool setSelectionIndex(int index);
    void selectPrevious();
    void selectNext();
    void inserted(int index);
    void removed(int index);

private:
    int m_count = 0;
    int m_selection = -1;
};

class QXBasePageController : public QXViewController {
    Q_OBJECT
public:
    static constexpr int navigationBarHeight = 30;
    static constexpr int slideDurationMs = 200;

    explicit QXBasePageController(QObject *parent = nullptr);
    // initWithViewControllers: the pages in order, the first one selected.
    explicit QXBasePageController(const QList<QXViewController *> &viewControllers,
                                  QObject *parent = nullptr);

    // Controllers without a parent are taken over. A controller may stand in the list more than once.
    void addViewController(QXViewController *controller);
    void insertViewController(QXViewController *controller, int index);
    void removeViewController(QXViewController *controller);
    void removeViewControllerAtIndex(int index);
    // The pages in order (null where a page's controller went away).
    QList<QXViewController *> viewControllers() const;
    const QXPageSelection &selection() const { return m_selection; }

    int selectedIndex() const { return m_selectedIndex; }
    // Stores the index, makes sure the bar and the pages are in the view, and selects the page.
    void setSelectedIndex(int index);
    // The page shown; −1 without pages.
    int shownIndex() const { return m_selection.selectionIndex(); }
    int oldIndex() const { return m_oldIndex; }

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    std::optional<APPColor> titleBarColor() const { return m_titleBarColor; }
    void setTitleBarColor(const APPColor &color);
    double titleOffset() const { return m_titleOffset; }
    void setTitleOffset(double offset);

    QXPageController *pageController();
    QXView *navigationView();
    QXXLabel *titleLabel();
    QXSimpleButton *previewButton();
    QXSimpleButton *nextButton();

    // Both arrows hidden below two pages; each enabled while there is a page on its side.
    void refreshButtonState();
    // The arrows' action.
    void handleButtonAction(QObject *sender);

protected:
    // A page chosen with the arrows; nothing in the base.
    virtual void selectViewControllerWithIndex(int index) { Q_UNUSED(index); }
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    void updatePageViews();
    void showSelectedPage(bool animated);
    int stackIndexOfPage(int index);
    void pageControllerDidTransition(int stackIndex);
    QXSimpleButton *makeArrow(const QImage &normal, const QImage &hover, const QImage &disabled);

    QList<QPointer<QXViewController>> m_controllers;
    QXPageSelection m_selection;
    int m_selectedIndex = 0;
    int m_oldIndex = 0;
    bool m_viewIsLoaded = false;
    QString m_title;
    std::optional<APPColor> m_titleBarColor;
    double m_titleOffset = 0;
    QPointer<QXPageController> m_pageController;
    QPointer<QXView> m_navigationView;
    QPointer<QHBoxLayout> m_navigationLayout;
    QPointer<QXXLabel> m_titleLabel;
    QPointer<QXSimpleButton> m_previewButton;
    QPointer<QXSimpleButton> m_nextButton;
};
