#include "terminal/quote/basics/QXQuoteMainViewController.h"

#include "core/persistence/QXPersistence.h"
#include "platform/notification_center.h"
#include "terminal/app/shell/QXMainModulePageRegistry.h"
#include "terminal/chart/toolbars/QXChartHeadBarView.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QXQuoteMainViewController::QXQuoteMainViewController(QObject *parent)
    : QXViewController(parent) {
    makeButtons();
}

QXQuoteMainViewController::~QXQuoteMainViewController() {
    // The buttons join the view when it loads; before that they are ours.
    if (m_hideLeft && !m_hideLeft->parentWidget()) delete m_hideLeft.data();
    if (m_hideRight && !m_hideRight->parentWidget()) delete m_hideRight.data();
}

void QXQuoteMainViewController::makeButtons() {
    // Made with the controller so that the main window can set their states before the view
    // loads; a click hands the wanted visibility (show when hidden now) to the owner.
    m_hideLeft = new QXModuleHideButton(QXModuleHideButton::ModuleHideDirection::left, this,
                                        [this](QXStatefulButton *button) {
                                            if (m_leftHandler) m_leftHandler(button->state() != 0);
                                        });
    m_hideRight = new QXModuleHideButton(QXModuleHideButton::ModuleHideDirection::right, this,
                                         [this](QXStatefulButton *button) {
                                             if (m_rightHandler) m_rightHandler(button->state() != 0);
                                         });
    m_hideLeft->setShortcutkey(QStringLiteral("ZIDOpenHideLeftColumnKey"));
    m_hideRight->setShortcutkey(QStringLiteral("ZIDOpenHideRightColumnKey"));
    // Shown only while the sidebar is hidden; the sidebar carries its own button.
    m_hideLeft->setHidden(true);
}

QXModuleHideButton *QXQuoteMainViewController::hideLeftModuleButton() {
    return m_hideLeft;
}

QXModuleHideButton *QXQuoteMainViewController::hideRightModuleButton() {
    return m_hideRight;
}

void QXQuoteMainViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QWidget(root);
    header->setFixedHeight(30);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 4, 0);
    m_hideLeft->setParent(header);
    m_hideRight->setParent(header);
    row->addWidget(m_hideLeft);
    row->addStretch(1);
    row->addWidget(m_hideRight);
    layout->addWidget(header);
    layout->addWidget(QXMainModulePageRegistry::emptyPageView(
                          QXMainModulePageRegistry::pageName(QXMainPageSlot::quotePage)),
                      1);
}

void QXQuoteMainViewController::zoomBackAction() {
    QXPersistence &store = QXPersistence::sharedPersistence();
    const QString key = QXChartHeadBarView::fullScreenStorageIdentifier();
    if (!store.boolForKeyDefault(key, false)) return;
    store.setBoolValueForKey(false, key);
    store.synchronize();
    qx::NotificationCenter::defaultCenter().post(
        QStringLiteral("com.iquarn.notification.zoomMainChartNotification"), qx::Value(false));
}

void QXQuoteMainViewController::refreshAction() {
    ++m_refreshCount;
}

void QXQuoteMainViewController::quoteOpenWith(const QXQuoteOpenModelPtr &model) {
    if (!model) return;
    m_openModel = model;
}
