// The status bar of the main window: a row 30 high under the module pages. At its left the
// selector (flag or activity title, opens the index/activity menu) and either the indices of
// one market or the intraday activity ticker; at its right the market status buttons and the
// clock of the chosen market.
#pragma once

#include "ui/views/QXViewController.h"

class QXMainPanelStatusViewController : public QXViewController {
    Q_OBJECT
public:
    static constexpr int barHeight = 30;

    explicit QXMainPanelStatusViewController(QObject *parent = nullptr);
    ~QXMainPanelStatusViewController() override;

protected:
    void loadView() override;
};
