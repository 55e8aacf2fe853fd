#include "ui/views/QXBasePageController.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

// ---- QXPageSelection -------------------------------------------------------------------------------

bool QXPageSelection::setSelectionIndex(int index) {
    if (index < 0 || index >= m_count) return false;
    m_selection = index;
    return true;
}

void QXPageSelection::selectPrevious() {
    if (canSelectPrevious()) --m_selection;
}

void QXPageSelection::selectNext() {
    if (canSelectNext()) ++m_selection;
}

void QXPageSelection::inserted(int index) {
    ++m_count;
    if (m_selection < 0)
        m_selection = 0;
    else if (index <= m_selection)
        ++m_selection;
}

void QXPageSelection::removed(int index) {
    if (index < 0 || index >= m_count) return;
    --m_count;
    if (m_count == 0)
        m_selection = -1;
    else if (index < m_selection || m_selection >= m_count)
        --m_selection;
}

// ---- QXBasePageController --------------------------------------------------------------------------

QXBasePageController::QXBasePageController(QObject *parent)
    : QXViewController(parent) {}

QXBasePageController::QXBasePageController(const QList<QXViewController *> &viewControllers, QObject *parent)
    : QXViewController(parent) {
    for (QXViewController *controller : viewControllers) {
        if (!controller) continue;
        if (!controller->parent()) controller->setParent(this);
        m_controllers.append(controller);
        m_selection.inserted(int(m_controllers.size()) - 1);
    }
    // The first page is selected; the pages go into the view when it loads (a view loaded from a
    // constructor would miss the loading steps of subclasses).
    m_selection.setSelectionIndex(0);
    m_selectedIndex = 0;
}

QList<QXViewController *> QXBasePageController::viewControllers() const {
    QList<QXViewController *> list;
    for (const QPointer<QXViewController> &controller : m_controllers)
        list.append(controller.data());
    return list;
}

void QXBasePageController::addViewController(QXViewController *controller) {
    insertViewController(controller, int(m_controllers.size()));
    setSelectedIndex(0);
}

void QXBasePageController::insertViewController(QXViewController *controller, int index) {
    if (!controller || index < 0 || index > m_controllers.size()) return;
    if (!controller->parent()) controller->setParent(this);
    m_controllers.insert(index, controller);
    m_selection.inserted(index);
    updatePageViews();
    showSelectedPage(false);
    refreshButtonState();
}

void QXBasePageController::removeViewController(QXViewController *controller) {
    const int index = int(m_controllers.indexOf(controller));
    if (index >= 0) removeViewControllerAtIndex(index);
}

void QXBasePageController::removeViewControllerAtIndex(int index) {
    if (index < 0 || index >= m_controllers.size()) return;
    m_controllers.removeAt(index);
    m_selection.removed(index);
    updatePageViews();
    showSelectedPage(false);
    refreshButtonState();
}

void QXBasePageController::setSelectedIndex(int index) {
    m_selectedIndex = index;
    view(); // the bar and the pages are in the view once it has loaded
    const int before = m_selection.selectionIndex();
    m_selection.setSelectionIndex(index);
    updatePageViews();
    showSelectedPage(before != m_selection.selectionIndex());
    refreshButtonState();
}

void QXBasePageController::setTitle(const QString &title) {
    m_title = title;
    titleLabel()->setText(title);
}

void QXBasePageController::setTitleBarColor(const APPColor &color) {
    m_titleBarColor = color;
    setQx_backgroundColor(navigationView(), color);
}

void QXBasePageController::setTitleOffset(double offset) {
    m_titleOffset = offset;
    navigationView();
    if (m_navigationLayout) m_navigationLayout->setContentsMargins(int(offset), 0, 10, 0);
}

QXPageController *QXBasePageController::pageController() {
    if (!m_pageController) {
        m_pageController = new QXPageController(this);
        connect(m_pageController, &QXPageController::willStartLiveTransition, this,
                [this] { m_oldIndex = m_selection.selectionIndex(); });
        connect(m_pageController, &QXPageController::didTransitionToIndex, this,
                [this](int stackIndex) { pageControllerDidTransition(stackIndex); });
    }
    return m_pageController;
}

QXXLabel *QXBasePageController::titleLabel() {
    if (!m_titleLabel) {
        m_titleLabel = new QXXLabel;
        m_titleLabel->setText(QString());
        setApp_textColor(m_titleLabel, QXPalette::C101());
    }
    return m_titleLabel;
}

QXSimpleButton *QXBasePageController::makeArrow(const QImage &normal, const QImage &hover,
                                                const QImage &disabled) {
    auto *button = new QXSimpleButton(QString(), QXImages::appImage(normal), QXImages::appImage(hover), this,
                                      [this](QXStatefulButton *sender) { handleButtonAction(sender); });
    button->setDisableImage(QXImages::appImage(disabled));
    button->setFixedSize(button->sizeHint().boundedTo(QSize(24, 24)).expandedTo(QSize(16, 16)));
    return button;
}

QXSimpleButton *QXBasePageController::previewButton() {
    if (!m_previewButton)
        m_previewButton = makeArrow(QXImages::titleLeftNormalImage(), QXImages::titleLeftHoverImage(),
                                    QXImages::titleLeftDisableImage());
    return m_previewButton;
}

QXSimpleButton *QXBasePageController::nextButton() {
    if (!m_nextButton)
        m_nextButton = makeArrow(QXImages::titleRightNormalImage(), QXImages::titleRightHoverImage(),
                                 QXImages::titleRightDisableImage());
    return m_nextButton;
}

QXView *QXBasePageController::navigationView() {
    if (!m_navigationView) {
        m_navigationView = QXView::make<QXView>();
        m_navigationView->setFixedHeight(navigationBarHeight);
        // Title at titleOffset from the left; the next arrow 10 in from the right, the previous one
        // 6 before it; all centred vertically.
        m_navigationLayout = new QHBoxLayout(m_navigationView);
        m_navigationLayout->setContentsMargins(int(m_titleOffset), 0, 10, 0);
        m_navigationLayout->setSpacing(0);
        m_navigationLayout->addWidget(titleLabel(), 0, Qt::AlignVCenter);
        m_navigationLayout->addStretch(1);
        m_navigationLayout->addWidget(previewButton(), 0, Qt::AlignVCenter);
        m_navigationLayout->addSpacing(6);
        m_navigationLayout->addWidget(nextButton(), 0, Qt::AlignVCenter);
        if (m_titleBarColor) setQx_backgroundColor(m_navigationView, *m_titleBarColor);
    }
    return m_navigationView;
}

void QXBasePageController::viewDidLoad() {
    QXViewController::viewDidLoad();
    QWidget *container = view();
    if (!container) return;
    if (!navigationView()->parentWidget()) {
        auto *column = new QVBoxLayout(container);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(navigationView());
        column->addWidget(pageController()->view(), 1);
    }
    m_viewIsLoaded = true;
    updatePageViews();
    showSelectedPage(false);
    refreshButtonState();
}

void QXBasePageController::viewDidAppear() {
    QXViewController::viewDidAppear();
    if (!m_viewIsLoaded) return;
    // The stack lays every page out by itself: nothing to turn through first.
    m_viewIsLoaded = false;
    refreshButtonState();
}

void QXBasePageController::refreshButtonState() {
    const bool arrows = m_controllers.size() >= 2;
    previewButton()->setVisible(arrows);
    nextButton()->setVisible(arrows);
    previewButton()->setEnabled(m_selection.canSelectPrevious());
    nextButton()->setEnabled(m_selection.canSelectNext());
}

void QXBasePageController::handleButtonAction(QObject *sender) {
    const bool previous = sender == m_previewButton.data();
    const qsizetype count = m_controllers.size();
    if (count >= 2 && m_controllers.first() == m_controllers.last()) {
        // A list that starts and ends with the same page: the selection moves, the page stays.
        if (previous)
            m_selection.selectPrevious();
        else
            m_selection.selectNext();
        refreshButtonState();
        selectViewControllerWithIndex(m_selection.selectionIndex() + (previous ? -1 : 1));
        return;
    }
    const int target = m_selection.selectionIndex() + (previous ? -1 : 1);
    if (target >= 0 && target < count) setSelectedIndex(target);
    selectViewControllerWithIndex(m_selection.selectionIndex());
}

void QXBasePageController::updatePageViews() {
    if (!isViewLoaded()) return;
    QXPageController *pages = pageController();
    QList<QWidget *> wanted;
    for (const QPointer<QXViewController> &controller : std::as_const(m_controllers))
        if (controller && controller->view() && !wanted.contains(controller->view()))
            wanted.append(controller->view());
    for (int i = pages->pageCount() - 1; i >= 0; --i)
        if (!wanted.contains(pages->page(i))) pages->removePage(pages->page(i));
    for (QWidget *page : std::as_const(wanted)) {
        bool present = false;
        for (int i = 0; i < pages->pageCount() && !present; ++i)
            present = pages->page(i) == page;
        if (!present) pages->addPage(page);
    }
}

int QXBasePageController::stackIndexOfPage(int index) {
    if (index < 0 || index >= m_controllers.size() || !m_controllers[index]) return -1;
    QWidget *page = m_controllers[index]->view();
    for (int i = 0; i < pageController()->pageCount(); ++i)
        if (pageController()->page(i) == page) return i;
    return -1;
}

void QXBasePageController::showSelectedPage(bool animated) {
    if (!isViewLoaded()) return;
    const int stackIndex = stackIndexOfPage(m_selection.selectionIndex());
    QXPageController *pages = pageController();
    const int before = pages->selectedIndex();
    if (stackIndex < 0 || stackIndex == before) return;
    pages->setSelectedIndex(stackIndex);
    QWidget *page = pages->page(stackIndex);
    QWidget *stack = pages->view();
    if (!animated || !page || !stack || !stack->isVisible() || stack->width() <= 0) return;
    // The new page slides in from the side it lies on.
    const int from = stackIndex > before ? stack->width() : -stack->width();
    auto *slide = new QPropertyAnimation(page, "pos", page);
    slide->setDuration(slideDurationMs);
    slide->setStartValue(QPoint(from, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void QXBasePageController::pageControllerDidTransition(int stackIndex) {
    QWidget *page = pageController()->page(stackIndex);
    // Stay on the shown entry when it already shows that page (a page listed twice).
    if (stackIndexOfPage(m_selection.selectionIndex()) == stackIndex) {
        m_selectedIndex = m_selection.selectionIndex();
        return refreshButtonState();
    }
    for (int i = 0; i < m_controllers.size(); ++i) {
        if (m_controllers[i] && m_controllers[i]->view() == page) return setSelectedIndex(i);
    }
}
