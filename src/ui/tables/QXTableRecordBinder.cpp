#include "ui/tables/QXTableRecordBinder.h"

#include "core/security/QXSecurity.h"
#include "ui/tables/QXTableLogicModel.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kQXBinderLastColumn = std::numeric_limits<int>::max();

// Reports every property update of a record to the binder that owns it.
class QXTableRecordBinderSecurityMonitor : public QXSecurityMonitorProtocol {
public:
    explicit QXTableRecordBinderSecurityMonitor(QXTableRecordBinder *binder)
        : m_binder(binder) {}
    void propertyUpdatedOfSecurity(QXSecurity &security) override {
        if (m_binder) m_binder->recordChanged(static_cast<QXTableRecordBinder::RecordKey>(&security));
    }
    void independentPropertyUpdatedOfSecurity(QXSecurity &security) override {
        if (m_binder) m_binder->recordChanged(static_cast<QXTableRecordBinder::RecordKey>(&security));
    }

private:
    QPointer<QXTableRecordBinder> m_binder;
};

} // namespace

QXTableRecordBinder::QXTableRecordBinder(QXTableLogicModel *model, QObject *parent)
    : QXTableRecordBinder(
          model,
          [model](int row) -> RecordKey {
              // The binder stops asking once the model is gone (the QPointer below).
              return model->rowObjectAt(row).get();
          },
          parent) {}

QXTableRecordBinder::QXTableRecordBinder(QAbstractItemModel *model, RowKeyFunction rowKey, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_rowKey(std::move(rowKey)) {
    connectModel();
}

QXTableRecordBinder::~QXTableRecordBinder() = default;

void QXTableRecordBinder::connectModel() {
    if (!m_model) return;
    QAbstractItemModel *model = m_model;
    const auto stale = [this] { m_rowIndexStale = true; };
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { dropAllPending(); });
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid()) dropPendingOfRows(first, last);
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsMoved, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);
}

void QXTableRecordBinder::recordChanged(RecordKey record) {
    addChange(record, Span{0, kQXBinderLastColumn});
}

void QXTableRecordBinder::recordChanged(RecordKey record, std::initializer_list<int> columns) {
    recordChanged(record, QList<int>(columns));
}

void QXTableRecordBinder::recordChanged(RecordKey record, const QList<int> &columns) {
    Span span{kQXBinderLastColumn, -1};
    for (const int column : columns) {
        if (column < 0) continue;
        span.first = std::min(span.first, column);
        span.last = std::max(span.last, column);
    }
    if (span.last < 0) return;
    addChange(record, span);
}

void QXTableRecordBinder::addChange(RecordKey record, Span span) {
    if (!record) return;
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_pending.find(record);
        if (it == m_pending.end()) {
            m_pending.insert(record, span);
        } else {
            it->first = std::min(it->first, span.first);
            it->last = std::max(it->last, span.last);
        }
        if (!m_deliveryPosted) post = m_deliveryPosted = true;
    }
    // Queued to the binder, which lives on the main thread: the delivery runs there in a later
    // turn (from any thread), and is dropped with the binder.
    if (post) QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

std::function<void(QXTableRecordBinder::RecordKey)> QXTableRecordBinder::changeCallback() {
    QPointer<QXTableRecordBinder> self(this);
    return [self](RecordKey record) {
        if (self) self->recordChanged(record);
    };
}

std::shared_ptr<QXSecurityMonitorProtocol> QXTableRecordBinder::securityMonitor() {
    if (!m_securityMonitor) m_securityMonitor = std::make_shared<QXTableRecordBinderSecurityMonitor>(this);
    return m_securityMonitor;
}

bool QXTableRecordBinder::hasPendingChanges() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_pending.isEmpty();
}

void QXTableRecordBinder::dropPendingOfRows(int first, int last) {
    if (!m_model || !m_rowKey) return;
    std::vector<RecordKey> removed;
    removed.reserve(size_t(std::max(0, last - first + 1)));
    for (int row = first; row <= last; ++row)
        if (const RecordKey key = m_rowKey(row)) removed.push_back(key);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const RecordKey key : removed) m_pending.remove(key);
}

void QXTableRecordBinder::dropAllPending() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.clear();
}

void QXTableRecordBinder::rebuildRowIndex() {
    m_rowOfRecord.clear();
    m_rowIndexStale = false;
    if (!m_model || !m_rowKey) return;
    const int rows = m_model->rowCount();
    m_rowOfRecord.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const RecordKey key = m_rowKey(row);
        if (key && !m_rowOfRecord.contains(key)) m_rowOfRecord.insert(key, row);
    }
}

void QXTableRecordBinder::flush() {
    QHash<RecordKey, Span> pending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pending.swap(m_pending);
        m_deliveryPosted = false;
    }
    if (pending.isEmpty() || !m_model) return;
    const int columnCount = m_model->columnCount();
    if (columnCount <= 0) return;
    if (m_rowIndexStale) rebuildRowIndex();

    struct RowChange {
        int row;
        Span columns;
        RecordKey record;
    };
    std::vector<RowChange> changes;
    changes.reserve(size_t(pending.size()));
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const auto found = m_rowOfRecord.constFind(it.key());
        if (found == m_rowOfRecord.cend()) continue; // no longer shown
        const Span span = it.value();
        if (span.first >= columnCount) continue;
        changes.push_back({found.value(), Span{span.first, std::min(span.last, columnCount - 1)}, it.key()});
    }
    std::sort(changes.begin(), changes.end(), [](const RowChange &a, const RowChange &b) { return a.row < b.row; });

    int ranges = 0;
    const QPointer<QAbstractItemModel> model = m_model;
    for (size_t i = 0; i < changes.size() && model;) {
        const int firstRow = changes[i].row;
        int lastRow = firstRow;
        Span columns = changes[i].columns;
        size_t j = i + 1;
        while (j < changes.size() && changes[j].row == lastRow + 1) {
            lastRow = changes[j].row;
            columns.first = std::min(columns.first, changes[j].columns.first);
            columns.last = std::max(columns.last, changes[j].columns.last);
            ++j;
        }
        emit model->dataChanged(model->index(firstRow, columns.first), model->index(lastRow, columns.last), m_roles);
        ++ranges;
        i = j;
        if (m_rowIndexStale) {
            // A listener changed the rows: the rest go out again in the next turn, at their new rows.
            for (; i < changes.size(); ++i) addChange(changes[i].record, changes[i].columns);
            break;
        }
    }
    if (ranges > 0) emit changesDelivered(ranges);
}
