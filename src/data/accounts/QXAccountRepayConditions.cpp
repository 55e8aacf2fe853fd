#include "data/accounts/QXAccountRepayConditions.h"

#include "data/accounts/QXAccountSideServices.h"

namespace {

qx::Error repayContraError(const QString &message) {
    return qx::Error{QStringLiteral("QXAccountRepayContraWork"), -1, message, {}};
}

} // namespace

bool QXAccountAssetRepayConditons::allowRepayWithMoney(const qx::Decimal &money, const QString &currency,
                                                       quint64 segment, bool isIbAccount, qint64) const {
    if (isIbAccount || money.isNaN() || money.signum() <= 0 || currency.trimmed().isEmpty()) return false;
    const auto name = QXAccountSegmentName(segment);
    if (!name) return false;
    for (const QVariant &item : currenciesOfSegment.value(*name))
        if (item.toMap().value(QStringLiteral("currency")).toString().compare(currency, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void QXAccountRepayContraWork::fetchSegments(const QString &accountID, const QStringList &segments, Done done) {
    // One answer per segment; the conditions change only when every segment answered.
    struct Gather {
        int left = 0;
        QHash<QString, QVariantList> lists;
        std::optional<qx::Error> error;
    };
    auto gather = std::make_shared<Gather>();
    gather->left = int(segments.size());
    std::weak_ptr<QXAccountRepayContraWork> weak =
        std::static_pointer_cast<QXAccountRepayContraWork>(shared_from_this());
    for (const QString &segment : segments)
        QXAccountSideServices::shared()->fetchRepayCurrencies(
            segment, accountID,
            [weak, gather, segment, done](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (error && !gather->error) gather->error = error;
                if (!error && answer.typeId() != QMetaType::QVariantList && !gather->error)
                    gather->error = repayContraError(QStringLiteral("the repay currencies are not a list"));
                if (!error) gather->lists.insert(segment, answer.toList());
                if (--gather->left > 0) return;
                auto self = weak.lock();
                if (!self) return;
                if (!gather->error) {
                    auto conditions = std::make_shared<QXAccountAssetRepayConditons>();
                    conditions->currenciesOfSegment = gather->lists;
                    self->m_repay = conditions;
                }
                if (done) done(gather->error);
            });
}

void QXAccountRepayContraWork::fetchRepayCondition(const std::shared_ptr<QXAccountAssetRepayRequest> &request,
                                                   const QString &accountID, bool isGroup, bool isIbAccount,
                                                   bool isVirtual, Done done) {
    reloadRepayCondition(accountID, isGroup, isIbAccount, isVirtual, {request}, std::move(done));
}

void QXAccountRepayContraWork::reloadRepayCondition(
    const QString &accountID, bool isGroup, bool isIbAccount, bool isVirtual,
    const std::vector<std::shared_ptr<QXAccountAssetRepayRequest>> &requests, Done done) {
    if (isIbAccount || isVirtual || isGroup) {
        if (done) done(std::nullopt);
        return;
    }
    if (accountID.trimmed().isEmpty()) {
        if (done) done(repayContraError(QStringLiteral("repay conditions need an account")));
        return;
    }
    QStringList segments;
    for (const auto &request : requests) {
        if (!request) continue;
        const QString segment = request->segment.trimmed().isEmpty() ? QStringLiteral("SEC") : request->segment;
        if (!segments.contains(segment)) segments.append(segment);
    }
    if (segments.isEmpty()) {
        if (done) done(std::nullopt);
        return;
    }
    fetchSegments(accountID, segments, std::move(done));
}

void QXAccountRepayContraWork::reloadContraAssetWithAccountType(const QString &, const QString &accountID,
                                                                const QString &currency, qint64 institutionWrapType,
                                                                Done done) {
    if (accountID.trimmed().isEmpty() || currency.trimmed().isEmpty()) {
        if (done) done(repayContraError(QStringLiteral("contra assets need an account and a currency")));
        return;
    }
    // The trust-receipt summary belongs to institution accounts of a wrapped kind.
    const bool withTr = institutionWrapType != 0;
    struct Gather {
        int left = 0;
        QXContraAssetWrapModel model;
        std::optional<qx::Error> error;
    };
    auto gather = std::make_shared<Gather>();
    gather->left = withTr ? 2 : 1;
    std::weak_ptr<QXAccountRepayContraWork> weak =
        std::static_pointer_cast<QXAccountRepayContraWork>(shared_from_this());
    const auto answered = [weak, gather, done](bool tr, const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (error && !gather->error) gather->error = error;
        if (!error && answer.typeId() != QMetaType::QVariantMap && !gather->error)
            gather->error = repayContraError(QStringLiteral("the contra answer is not a dictionary"));
        (tr ? gather->model.trContra : gather->model.userContra) = answer;
        if (--gather->left > 0) return;
        auto self = weak.lock();
        if (!self) return;
        if (!gather->error) self->m_contra = std::make_shared<QXContraAssetWrapModel>(gather->model);
        if (done) done(gather->error);
    };
    QXAccountSideServices::shared()->fetchContraAssets(
        currency, accountID, false,
        [answered](const qx::Value &a, const std::optional<qx::Error> &e) { answered(false, a, e); });
    if (withTr)
        QXAccountSideServices::shared()->fetchContraAssets(
            currency, accountID, true,
            [answered](const qx::Value &a, const std::optional<qx::Error> &e) { answered(true, a, e); });
}
