#include "ui/popups/QXMarketLabel.h"

QXMarketLabel::QXMarketLabel(std::optional<QXMarketType> market, std::optional<QXSecType> secType,
                             const std::optional<QString> &secSubType, QWidget *parent)
    : QXIconView(QXIconConfig::tagConfigWithMarketType(market, secType, secSubType), parent) {}

QXMarketLabel::QXMarketLabel(const std::optional<QString> &market, const std::optional<QString> &secType,
                             const std::optional<QString> &secSubType, QWidget *parent)
    : QXIconView(QXIconConfig::tagConfigWithMarket(market, secType, secSubType), parent) {}

QXMarketLabel::QXMarketLabel(QWidget *parent)
    : QXMarketLabel(std::optional<QString>(), std::optional<QString>(), std::optional<QString>(), parent) {}

QXMarketLabel *QXMarketLabel::labelOfMarket(const std::optional<QString> &market,
                                            const std::optional<QString> &secType,
                                            const std::optional<QString> &secSubType, QWidget *parent) {
    return new QXMarketLabel(market, secType, secSubType, parent);
}

void QXMarketLabel::configureWithMarket(const std::optional<QString> &market,
                                        const std::optional<QString> &secType,
                                        const std::optional<QString> &secSubType) {
    updateConfig(QXIconConfig::tagConfigWithMarket(market, secType, secSubType));
}

QXAlertImageView::QXAlertImageView(QWidget *parent)
    : QLabel(parent) {}
