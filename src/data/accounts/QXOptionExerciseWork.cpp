#include "data/accounts/QXOptionExerciseWork.h"

#include "data/accounts/QXAccountSideServices.h"

QString QXOptionExerciseWork::kindOf(const QXOptionExerciseListRequest &request) {
    if (request.isPositionExerciseRequest()) return QStringLiteral("exercise");
    if (request.isPositionLapseRequest()) return QStringLiteral("lapse");
    if (request.isOrderRequest()) return QStringLiteral("order");
    return {};
}

std::optional<QVariantList> QXOptionExerciseWork::getRequestCacheWith(const QXOptionExerciseListRequest &request) const {
    const auto it = m_lists.constFind(kindOf(request));
    if (it == m_lists.constEnd()) return std::nullopt;
    return *it;
}

void QXOptionExerciseWork::report(bool listChanged, const std::shared_ptr<QXOptionExerciseListRequest> &request,
                                  const std::optional<qx::Error> &error) {
    if (auto parent = std::dynamic_pointer_cast<QXOptionExerciseWorkDelegate>(parentWork()))
        parent->optionExerciseWork(*this, listChanged, request, error);
}

void QXOptionExerciseWork::fetchListWith(const std::shared_ptr<QXOptionExerciseListRequest> &request,
                                         const QString &accountId) {
    if (!request) return;
    const QString kind = kindOf(*request);
    if (kind.isEmpty()) {
        report(false, request,
               qx::Error{QStringLiteral("QXOptionExerciseWork"), -1,
                         QStringLiteral("unknown exercise list \"%1\"").arg(request->listType()), {}});
        return;
    }
    if (m_lists.contains(kind)) report(false, request, std::nullopt);
    if (m_inFlight.contains(kind)) return;
    m_inFlight.insert(kind);
    std::weak_ptr<QXOptionExerciseWork> weak = std::static_pointer_cast<QXOptionExerciseWork>(shared_from_this());
    QXAccountSideServices::shared()->fetchOptionExerciseList(
        request->listType(), request->exerciseType(), accountId,
        [weak, kind, request](const qx::Value &answer, const std::optional<qx::Error> &error) {
            auto self = weak.lock();
            if (!self) return;
            self->m_inFlight.remove(kind);
            std::optional<qx::Error> failure = error;
            if (!failure && answer.typeId() != QMetaType::QVariantList)
                failure = qx::Error{QStringLiteral("QXOptionExerciseWork"), -1,
                                    QStringLiteral("the exercise list answer is not a list"), {}};
            bool changed = false;
            if (!failure) {
                const QVariantList list = answer.toList();
                const auto old = self->m_lists.constFind(kind);
                changed = old == self->m_lists.constEnd() || *old != list;
                self->m_lists.insert(kind, list);
            }
            self->report(changed, request, failure);
        });
}
