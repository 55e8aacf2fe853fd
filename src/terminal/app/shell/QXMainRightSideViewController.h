// The right side of the main view: the module pages between a top line (no height of its own)
// and a bottom line 2 high, both in C015.
#pragma once

#include "ui/views/QXViewController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QXMainTabViewController;

class QXMainRightSideViewController : public QXViewController {
    Q_OBJECT
public:
    static constexpr int bottomLineHeight = 2;

    // `makePages` gives the controller of the module pages (the module tab controller when
    // empty); it is made at once and kept.
    explicit QXMainRightSideViewController(QObject *parent = nullptr);
    explicit QXMainRightSideViewController(std::function<QXViewController *()> makePages, QObject *parent = nullptr);

    // The module tab controller, or null when another page controller was given.
    QXMainTabViewController *mainTabViewController() const;
    QXViewController *pagesViewController() const { return m_pages; }
    QWidget *topLineView() const { return m_topLine; }
    QWidget *bottomLineView() const { return m_bottomLine; }

protected:
    void viewDidLoad() override;

private:
    QPointer<QXViewController> m_pages;
    QPointer<QWidget> m_topLine;
    QPointer<QWidget> m_bottomLine;
};
