// The score page of the satisfaction rating in its popover form (the content of the main tab
// bar's rating popover): the question "how likely would you recommend…" with eleven round score
// buttons 0 … 10, a label under each end and a close button, 392 wide. A score opens the rating
// window with that score (which closes the popover first); the close button closes the popover.
// The survey dialog's embedded form is not built here.
#pragma once

#include "ui/views/QXViewController.h"

#include <QList>

class QAbstractButton;

class QXRateScoreViewController : public QXViewController {
    Q_OBJECT
public:
    static constexpr int popoverWidth = 392;
    static constexpr int scoreButtonSide = 28;

    explicit QXRateScoreViewController(QObject *parent = nullptr);

    const QList<QAbstractButton *> &rateScoreBtns() const { return m_scoreButtons; }
    QAbstractButton *closeButton() const { return m_closeButton; }
    // A score chosen: the rating window opens with it.
    void selectScore(int score);
    void closePopover();

protected:
    void loadView() override;

private:
    QList<QAbstractButton *> m_scoreButtons;
    QAbstractButton *m_closeButton = nullptr;
};
