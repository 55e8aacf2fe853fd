#include "terminal/settings/preferences/QXRefreshStateView.h"

#include "core/persistence/QXPreference.h"
#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/analytics/QXTracking.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXSwitch.h"

#include "ui/controls/QXLabel.h"
#include <QHBoxLayout>

QXRefreshStateView::QXRefreshStateView(QWidget *parent)
    : QXRefreshStateView(QXPreference::shared(), parent) {}

QXRefreshStateView::QXRefreshStateView(QXPreference &preference, QWidget *parent)
    : QXPrefrenceBaseView(parent)
    , m_preference(preference) {
    subInitalizeIfNeeded();
}

QXLabel *QXRefreshStateView::titleDes() {
    if (!m_titleDes) {
        m_titleDes = new QXLabel(this);
        m_titleDes->setText(localizedString(QStringLiteral("desktop_comm_common_price_refresh_blink_effect"),
                                            "价格刷新闪烁动效"));
        setApp_textColor(m_titleDes, QXPalette::C101());
    }
    return m_titleDes;
}

QXSwitch *QXRefreshStateView::freshButton() {
    if (!m_freshButton) {
        m_freshButton = new QXSwitch(this);
        connect(m_freshButton, &QAbstractButton::clicked, this,
                [this] { freshButtonClickAction(m_freshButton); });
    }
    return m_freshButton;
}

void QXRefreshStateView::subInitalize() {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleDes(), 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(freshButton(), 0, Qt::AlignRight | Qt::AlignVCenter);
    freshButton()->setState(m_preference.refreshAnimation() ? 1 : 0);
}

void QXRefreshStateView::freshButtonClickAction(QXSwitch *sender) {
    if (!sender) return;
    const bool on = sender->state() == 1;
    m_preference.setRefreshAnimation(on);
    QXTracking::set(QStringLiteral("PCRefEffect"), qx::Value(on));
}
