// The option exercise lists of one account: positions that can be exercised early, positions
// that can lapse, and the exercise and lapse instructions. One fetch per list at a time; every
// answer, and a request for a list already cached, is reported to the parent work.
#pragma once

#include "data/accounts/QXAccountRequests.h"
#include "data/loop/QXBaseCore.h"

#include <QHash>
#include <QSet>

class QXOptionExerciseWork;

class QXOptionExerciseWorkDelegate {
public:
    virtual ~QXOptionExerciseWorkDelegate() = default;
    virtual void optionExerciseWork(QXOptionExerciseWork &work, bool listChanged,
                                    const std::shared_ptr<QXOptionExerciseListRequest> &request,
                                    const std::optional<qx::Error> &error) = 0;
};

class QXOptionExerciseWork : public QXCoreWork {
public:
    void fetchListWith(const std::shared_ptr<QXOptionExerciseListRequest> &request, const QString &accountId);
    // The cached list of the request's kind; none before its first answer.
    std::optional<QVariantList> getRequestCacheWith(const QXOptionExerciseListRequest &request) const;

    // "exercise", "lapse" or "order"; empty for a request of no known kind.
    static QString kindOf(const QXOptionExerciseListRequest &request);

private:
    void report(bool listChanged, const std::shared_ptr<QXOptionExerciseListRequest> &request,
                const std::optional<qx::Error> &error);
    QHash<QString, QVariantList> m_lists;
    QSet<QString> m_inFlight;
};
