#include "terminal/quote/sidepanel/QXQuotesInfoViewController.h"

#include "terminal/app/shell/QXMainModulePageRegistry.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"

#include <QVBoxLayout>

QXQuotesInfoViewController::QXQuotesInfoViewController(QObject *parent)
    : QXViewController(parent) {}

void QXQuotesInfoViewController::updateWith(const QXQuoteOpenModelPtr &model) {
    if (!model) return;
    m_openModel = model;
}

void QXQuotesInfoViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(QXMainModulePageRegistry::emptyPageView(
        QXMainModulePageRegistry::pageName(QXMainPageSlot::quoteSidePanel)));
}
