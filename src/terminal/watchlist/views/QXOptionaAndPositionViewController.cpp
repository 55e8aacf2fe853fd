#include "terminal/watchlist/views/QXOptionaAndPositionViewController.h"

#include "terminal/app/shell/QXMainModulePageRegistry.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QXOptionaAndPositionViewController::QXOptionaAndPositionViewController(QObject *parent)
    : QXViewController(parent)
    , m_watchList(new QXWatchListViewController(this)) {
    m_hideButton = new QXModuleHideButton(QXModuleHideButton::ModuleHideDirection::left, this,
                                          [this](QXStatefulButton *button) {
                                              if (m_handler) m_handler(button->state() != 0);
                                          });
    m_hideButton->setShortcutkey(QStringLiteral("ZIDOpenHideLeftColumnKey"));
}

QXOptionaAndPositionViewController::~QXOptionaAndPositionViewController() {
    if (m_hideButton && !m_hideButton->parentWidget()) delete m_hideButton.data();
}

void QXOptionaAndPositionViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QWidget(root);
    header->setFixedHeight(30);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 4, 0);
    m_hideButton->setParent(header);
    row->addStretch(1);
    row->addWidget(m_hideButton);
    layout->addWidget(header);
    layout->addWidget(QXMainModulePageRegistry::emptyPageView(
                          QXMainModulePageRegistry::pageName(QXMainPageSlot::watchlistSidebar)),
                      1);
}
