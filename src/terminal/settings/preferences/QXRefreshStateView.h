// The settings row that turns the flashing of quote cells on price changes on or off: a caption
// at the left, a switch at the right showing and writing the "refreshAnimation" preference, each
// choice also sent to analytics ("PCRefEffect").
#pragma once

#include "terminal/settings/preferences/QXPrefrenceBaseView.h"

class QXPreference;
class QXSwitch;
class QXLabel;

class QXRefreshStateView : public QXPrefrenceBaseView {
    Q_OBJECT
public:
    // The preferences default to the signed-in user's.
    explicit QXRefreshStateView(QWidget *parent = nullptr);
    QXRefreshStateView(QXPreference &preference, QWidget *parent = nullptr);

    QXLabel *titleDes();
    QXSwitch *freshButton();

    // The switch was clicked: stores its state and reports it.
    void freshButtonClickAction(QXSwitch *sender);

protected:
    void subInitalize() override;

private:
    QXPreference &m_preference;
    QXLabel *m_titleDes = nullptr;
    QXSwitch *m_freshButton = nullptr;
};
