#include "terminal/app/shell/QXMainRightSideViewController.h"

#include "terminal/app/shell/QXMainTabViewController.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXView.h"

#include <QVBoxLayout>

QXMainRightSideViewController::QXMainRightSideViewController(QObject *parent)
    : QXMainRightSideViewController(std::function<QXViewController *()>(), parent) {}

QXMainRightSideViewController::QXMainRightSideViewController(std::function<QXViewController *()> makePages,
                                                             QObject *parent)
    : QXViewController(parent) {
    m_pages = makePages ? makePages() : new QXMainTabViewController();
    if (m_pages && !m_pages->parent()) m_pages->setParent(this);
}

QXMainTabViewController *QXMainRightSideViewController::mainTabViewController() const {
    return qobject_cast<QXMainTabViewController *>(m_pages.data());
}

void QXMainRightSideViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    QWidget *side = view();
    setApp_backgroundColor(side, QXPalette::C015());
    m_topLine = new QXView(side);
    m_topLine->setObjectName(QStringLiteral("com.iquarn.mainRightSide.topLine"));
    m_topLine->setFixedHeight(0);
    setApp_backgroundColor(m_topLine, QXPalette::C015());
    m_bottomLine = new QXView(side);
    m_bottomLine->setObjectName(QStringLiteral("com.iquarn.mainRightSide.bottomLine"));
    m_bottomLine->setFixedHeight(bottomLineHeight);
    setApp_backgroundColor(m_bottomLine, QXPalette::C015());

    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topLine);
    if (m_pages && m_pages->view()) layout->addWidget(m_pages->view(), 1);
    else layout->addStretch(1);
    layout->addWidget(m_bottomLine);
}
