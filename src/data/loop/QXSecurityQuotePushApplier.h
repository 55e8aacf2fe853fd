// Writes pushed quote messages (the push manager's decoded protobuf messages) into security
// records: quote messages through the record's own quote update, stamped with the message's
// time. Grey-market messages are recognised and turned into quote messages through
// QXHkGreyToQuoteHook(), which the program installs with the push layer's conversion (its
// fallback converts nothing, so a grey-market push then updates no record).
#pragma once

#include "core/utilities/QXHook.h"
#include "data/loop/QXQuotesCore.h"

// The grey-market message as a quote message (both as the push manager carries them); nothing
// when it cannot be converted.
QXHook<QVariant(const QVariant &greyMessage)> &QXHkGreyToQuoteHook();

class QXSecurityQuotePushApplier : public QXQuotePushApplier {
public:
    std::optional<double> assignQuote(QXSecurity &security, const QVariant &message) override;
    bool isGreyQuote(const QVariant &message) const override;
    std::optional<double> assignGreyQuote(QXSecurity &security, const QVariant &message) override;
    QVariant convertToQuoteMessage(const QVariant &greyMessage) const override;
    void updateTimeStamp(QXSecurity &security, double timestamp) override;
};
