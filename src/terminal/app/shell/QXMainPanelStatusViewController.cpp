#include "terminal/app/shell/QXMainPanelStatusViewController.h"

#include "ui/views/QXView.h"

QXMainPanelStatusViewController::QXMainPanelStatusViewController(QObject *parent) : QXViewController(parent) {}

QXMainPanelStatusViewController::~QXMainPanelStatusViewController() = default;

void QXMainPanelStatusViewController::loadView() {
    auto *bar = new QXView();
    bar->setFixedHeight(barHeight);
    setView(bar);
}
