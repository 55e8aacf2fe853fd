// The market badge and the update badge.
//
// QXMarketLabel is the coloured market tag beside a security's name: a tag view whose whole look
// is the security tag of a market code, a security-type code and a sub type
// (QXIconConfig::tagConfigWithMarket: absent texts count as "nil", cached per the three texts
// joined by "_"). Its font family is not on Linux desktops, so the tag takes the digit font of
// the same size.
//
// QXAlertImageView is the new-version dot of the settings sidebar: an image view that remembers
// which version it announces; the owner hides it once that version has been seen.
#pragma once

#include "ui/views/QXIconView.h"

#include <QLabel>
#include <QString>

#include <optional>

class QXMarketLabel : public QXIconView {
    Q_OBJECT
public:
    // Market and security types become their codes: an absent market type, or one without a
    // code, counts as "nil"; an absent security type as "nil", one without a code as "".
    QXMarketLabel(std::optional<QXMarketType> market, std::optional<QXSecType> secType,
                  const std::optional<QString> &secSubType, QWidget *parent = nullptr);
    QXMarketLabel(const std::optional<QString> &market, const std::optional<QString> &secType,
                  const std::optional<QString> &secSubType, QWidget *parent = nullptr);
    // Three absent texts.
    explicit QXMarketLabel(QWidget *parent = nullptr);

    static QXMarketLabel *labelOfMarket(const std::optional<QString> &market,
                                        const std::optional<QString> &secType,
                                        const std::optional<QString> &secSubType, QWidget *parent = nullptr);
    static QXMarketLabel *labelOfMarketString(const std::optional<QString> &market,
                                              const std::optional<QString> &secType,
                                              const std::optional<QString> &secSubType,
                                              QWidget *parent = nullptr) {
        return labelOfMarket(market, secType, secSubType, parent);
    }

    // Takes the tag of the texts in place: text and colours change and the size follows.
    void configureWithMarket(const std::optional<QString> &market, const std::optional<QString> &secType,
                             const std::optional<QString> &secSubType);
};

class QXAlertImageView : public QLabel {
    Q_OBJECT
public:
    explicit QXAlertImageView(QWidget *parent = nullptr);

    QString currentAlertVersion() const { return m_currentAlertVersion; }
    void setCurrentAlertVersion(const QString &version) { m_currentAlertVersion = version; }

private:
    QString m_currentAlertVersion;
};
