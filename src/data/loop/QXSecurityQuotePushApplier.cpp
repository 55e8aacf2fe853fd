#include "data/loop/QXSecurityQuotePushApplier.h"

#include "hk_grey.pb.h"
#include "net/push/QXMQTTPublisher.h"
#include "quote.pb.h"

namespace {

const QXProtoQuote *quoteOf(const QVariant &message) {
    if (!message.canConvert<QXMQTTProtoMessage>()) return nullptr;
    const QXMQTTProtoMessage decoded = message.value<QXMQTTProtoMessage>();
    return dynamic_cast<const QXProtoQuote *>(decoded.get());
}

} // namespace

QXHook<QVariant(const QVariant &)> &QXHkGreyToQuoteHook() {
    static QXHook<QVariant(const QVariant &)> hook([](const QVariant &) { return QVariant(); });
    return hook;
}

std::optional<double> QXSecurityQuotePushApplier::assignQuote(QXSecurity &security, const QVariant &message) {
    const QXProtoQuote *quote = quoteOf(message);
    if (!quote) return std::nullopt;
    security.assignPropertiesFromProtoQuotes(*quote);
    return double(quote->timestamp());
}

bool QXSecurityQuotePushApplier::isGreyQuote(const QVariant &message) const {
    if (!message.canConvert<QXMQTTProtoMessage>()) return false;
    return dynamic_cast<const com::quarnhold::quote::HkGrey *>(message.value<QXMQTTProtoMessage>().get()) != nullptr;
}

std::optional<double> QXSecurityQuotePushApplier::assignGreyQuote(QXSecurity &security, const QVariant &message) {
    const QVariant converted = convertToQuoteMessage(message);
    const QXProtoQuote *quote = quoteOf(converted);
    if (!quote) return std::nullopt;
    security.assignGreyPropertiesFromProtoQuotes(*quote);
    return double(quote->timestamp());
}

QVariant QXSecurityQuotePushApplier::convertToQuoteMessage(const QVariant &greyMessage) const {
    return QXHkGreyToQuoteHook()(greyMessage);
}

void QXSecurityQuotePushApplier::updateTimeStamp(QXSecurity &security, double timestamp) {
    security.updateTimeStamp(timestamp);
}
