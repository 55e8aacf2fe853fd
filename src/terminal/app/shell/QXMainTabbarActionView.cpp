#include "terminal/app/shell/QXMainTabbarActionView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXImages.h"
#include "ui/controls/QXSimpleButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

APPImage mainTabbarActionImage(const QString &accessor) {
    return QXImages::appImage(QXImages::imageForAccessor(accessor));
}

} // namespace

QList<QXMainTabbarAction> QXMainTabbarActionRules::gridRows(const QXMainTabUser &user) {
    QList<QXMainTabbarAction> rows{QXMainTabbarAction::quarnGpt, QXMainTabbarAction::more};
    if (!user.isHidden(serviceI18nKey())) rows.append(QXMainTabbarAction::service);
    rows.append({QXMainTabbarAction::message, QXMainTabbarAction::setting});
    return rows;
}

QList<QXMainTabbarAction> QXMainTabbarActionRules::moreMenuItems(const QXMainTabUser &user) {
    QList<QXMainTabbarAction> items;
    if (!user.threeLoginOnly && !user.institutionLogin && !user.isHidden(activityI18nKey()))
        items.append(QXMainTabbarAction::activity);
    items.append({QXMainTabbarAction::feedback, QXMainTabbarAction::rate});
    if (user.institutionLogin) items.append(QXMainTabbarAction::manual);
    return items;
}

QString QXMainTabbarActionRules::toolTipKey(QXMainTabbarAction action) {
    switch (action) {
    case QXMainTabbarAction::quarnGpt:
        return QStringLiteral("desktop_comm_common_quarngpt");
    case QXMainTabbarAction::more:
        return QStringLiteral("desktop_mac_common_com.iquarn.localized.chart.moreNameKey");
    case QXMainTabbarAction::service:
        return QStringLiteral("desktop_mac_common_com.iquarn.localized.main.customerServiceButtonNameKey");
    case QXMainTabbarAction::message:
        return QStringLiteral("desktop_mac_common_com.iquarn.localized.main.messageButtonNameKey");
    case QXMainTabbarAction::setting:
        return QStringLiteral("desktop_mac_common_com.iquarn.localized.main.settingButtonNameKey");
    case QXMainTabbarAction::activity:
        return QStringLiteral("desktop_mac_common_com.iquarn.localized.main.activityButtonNameKey");
    case QXMainTabbarAction::feedback:
        return QStringLiteral("desktop_mac_common_com.iquarn.localized.main.feedbackButtonNameKey");
    case QXMainTabbarAction::rate:
        return QStringLiteral("desktop_comm_common_satisfaction_rating");
    case QXMainTabbarAction::manual:
        return QStringLiteral("desktop_comm_common_user_manual");
    }
    return {};
}

QString QXMainTabbarActionRules::normalImage(QXMainTabbarAction action, bool redDot) {
    switch (action) {
    case QXMainTabbarAction::quarnGpt:
        return QStringLiteral("mainTabQuarnGPTImage");
    case QXMainTabbarAction::more:
        return QStringLiteral("serviceMoreNormalImage");
    case QXMainTabbarAction::service:
        return QStringLiteral("serviceCustomerNormalImage");
    case QXMainTabbarAction::message:
        return redDot ? QStringLiteral("messageRedDotImage") : QStringLiteral("serviceMessageNormalImage");
    case QXMainTabbarAction::setting:
        return QStringLiteral("serviceSettingNormalImage");
    case QXMainTabbarAction::activity:
        return QStringLiteral("activityCenterNormalImage");
    case QXMainTabbarAction::feedback:
        return QStringLiteral("serviceFeedbackNormalImage");
    case QXMainTabbarAction::rate:
        return QStringLiteral("satisfactionRatingNormalImage");
    case QXMainTabbarAction::manual:
        return QStringLiteral("serviceManualBookNormalImage");
    }
    return {};
}

QString QXMainTabbarActionRules::highlightedImage(QXMainTabbarAction action, bool redDot) {
    switch (action) {
    case QXMainTabbarAction::quarnGpt:
        return QStringLiteral("mainTabQuarnGPTImage");
    case QXMainTabbarAction::more:
        return QStringLiteral("serviceMoreHighlightedImage");
    case QXMainTabbarAction::service:
        return QStringLiteral("serviceCustomerHighlightedImage");
    case QXMainTabbarAction::message:
        return redDot ? QStringLiteral("messageRedDotHighlightedImage")
                      : QStringLiteral("serviceMessageHighlightedImage");
    case QXMainTabbarAction::setting:
        return QStringLiteral("serviceSettingHighlightedImage");
    case QXMainTabbarAction::activity:
        return QStringLiteral("activityCenterHighlightedImage");
    case QXMainTabbarAction::feedback:
        return QStringLiteral("serviceFeedbackHighlightedImage");
    case QXMainTabbarAction::rate:
        return QStringLiteral("satisfactionRatingNormalImage");
    case QXMainTabbarAction::manual:
        return QStringLiteral("serviceManualBookHighlightedImage");
    }
    return {};
}

double QXMainTabbarActionRules::unreadPollInterval(double configured) {
    return configured >= 10 && configured <= 60 ? configured : 30;
}

QXMainTabbarActionView::QXMainTabbarActionView(const QXMainTabUser &user, Handler handler, QWidget *parent)
    : QWidget(parent)
    , m_rows(QXMainTabbarActionRules::gridRows(user))
    , m_handler(std::move(handler)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QXMainTabbarAction action : m_rows) {
        auto *row = new QWidget(this);
        row->setFixedHeight(QXMainTabbarActionRules::rowHeight);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *button = new QXSimpleButton(
            QString(), mainTabbarActionImage(QXMainTabbarActionRules::normalImage(action)),
            mainTabbarActionImage(QXMainTabbarActionRules::highlightedImage(action)), this,
            [this, action](QXStatefulButton *sender) {
                if (m_handler) m_handler(action, static_cast<QXSimpleButton *>(sender));
            },
            row);
        button->setImagePosition(QXStatefulButton::ImagePosition::imageOnly);
        button->setFixedSize(30, QXMainTabbarActionRules::rowHeight);
        button->setToolTip(localizedString(QXMainTabbarActionRules::toolTipKey(action), ""));
        rowLayout->addWidget(button, 0, Qt::AlignCenter);
        column->addWidget(row);
        m_buttons.insert(int(action), button);
    }
    setGptButtonHidden(true);
    setFixedHeight(QXMainTabbarActionRules::rowHeight * int(m_rows.size()));
}

void QXMainTabbarActionView::setMessageButtonWithRedDot(bool redDot) {
    m_redDot = redDot;
    QXSimpleButton *message = button(QXMainTabbarAction::message);
    if (!message) return;
    message->setNormalImage(
        mainTabbarActionImage(QXMainTabbarActionRules::normalImage(QXMainTabbarAction::message, redDot)));
    message->setHighlightedImage(mainTabbarActionImage(
        QXMainTabbarActionRules::highlightedImage(QXMainTabbarAction::message, redDot)));
}

void QXMainTabbarActionView::setGptButtonHidden(bool hidden) {
    if (QXSimpleButton *gpt = button(QXMainTabbarAction::quarnGpt)) gpt->setHidden(hidden);
}
