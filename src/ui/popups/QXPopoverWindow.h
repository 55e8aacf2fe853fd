// A frameless popover window placed next to a view by its content view (QXPopoverBaseView.h),
// closed by any left or right mouse press outside it, except presses in windows whose
// identifier (qx_windowIdentifier) is exempt.
//
//     auto *popover = new QXPopoverWindow(button);   // the caller owns it
//     popover->addSubview(panel->view());
//     popover->setPosition(2);
//     popover->show();
//
// Closing hides it; the owner deletes it. While it lives it watches the application's presses.
#pragma once

#include "ui/popups/QXPopoverBaseView.h"
#include "ui/views/QXViewController.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QXPopoverWindow : public QWidget {
    Q_OBJECT
public:
    explicit QXPopoverWindow(QWidget *relativeToView);
    ~QXPopoverWindow() override;

    QXPopoverBaseView *popoverContentView() const { return m_content; }

    const QSet<QString> &autoCloseExemptWindowIdentifiers() const { return m_exempt; }
    void setAutoCloseExemptWindowIdentifiers(const QSet<QString> &identifiers) { m_exempt = identifiers; }

    qint64 position() const { return m_position; }
    // Handed to the content view, which places the window again.
    void setPosition(qint64 position);
    QPointF topLeftSpacing() const { return m_topLeftSpacing; }
    void setTopLeftSpacing(const QPointF &spacing);

    // Adds the view to the content view (nothing for none).
    void addSubview(QWidget *view);
    // Adds the controller's view and keeps the controller alive as long as the window (the
    // window owns a controller that has no parent).
    void addSubview(QXViewController *controller);
    QXViewController *cachedViewController() const { return m_cachedViewController; }

    // Whether a press in `pressWindow` closes the popover window `self`: not in itself, not in
    // a window whose identifier is exempt; a press outside any window closes it.
    static bool closesForPress(const QWidget *pressWindow, const QWidget *self, const QSet<QString> &exempt);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QXPopoverBaseView *m_content = nullptr;
    QSet<QString> m_exempt;
    qint64 m_position = 0;
    QPointF m_topLeftSpacing;
    QPointer<QXViewController> m_cachedViewController;
};
