// Live records into a table model.
//
// A table of live records (quotes, orders, positions) hears of every change of every record it
// shows: a quote push alone tells every record's monitors at once. The binder gathers those
// reports and tells the model's views once per event-loop turn, on the main thread: one
// dataChanged per run of consecutive changed rows, over the columns from the lowest to the
// highest changed in that run. Reports may come from any thread; they are delivered on the
// main thread in the turn after the first one.
//
// Rows are keyed by record identity: the key function answers the record of a row (by default
// the row object of a QXTableLogicModel). A record's row is looked up when the change is
// delivered, so changes follow rows a sort has moved. Removing a row drops what was pending
// for its record; a reset drops everything pending (the reset shows the current values), and
// a record no longer shown is skipped. A record is expected in one row; shown in several, the
// first one gets the change.
#pragma once

// Qt first: moc reads the standard library's <compare> only after Qt's own headers.
#include <QObject>

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

class QXSecurityMonitorProtocol;
class QXTableLogicModel;

class QXTableRecordBinder : public QObject {
    Q_OBJECT
public:
    using RecordKey = const void *;
    // The record shown in a row of the model (null for none). Called on the main thread.
    using RowKeyFunction = std::function<RecordKey(int row)>;

    // Over a table logic model: rows keyed by their row objects. Make the binder on the main
    // thread; it lives there.
    explicit QXTableRecordBinder(QXTableLogicModel *model, QObject *parent = nullptr);
    QXTableRecordBinder(QAbstractItemModel *model, RowKeyFunction rowKey, QObject *parent = nullptr);
    ~QXTableRecordBinder() override;

    QAbstractItemModel *model() const { return m_model; }

    // The roles the delivered dataChanged names; empty (the default) for all.
    void setRoles(QList<int> roles) { m_roles = std::move(roles); }
    const QList<int> &roles() const { return m_roles; }

    // Any thread. Every column of the record's row changed.
    void recordChanged(RecordKey record);
    // Any thread. These columns (the model's column indexes) of the record's row changed;
    // negative ones are ignored, ones past the last column are cut off at delivery.
    void recordChanged(RecordKey record, std::initializer_list<int> columns);
    void recordChanged(RecordKey record, const QList<int> &columns);
    template <class Record>
    void recordChanged(const std::shared_ptr<Record> &record) {
        recordChanged(static_cast<RecordKey>(record.get()));
    }

    // The change callback in the shape the record monitors call: the record that changed.
    std::function<void(RecordKey)> changeCallback();
    // A quote record monitor that reports each property update of a record (its identity the
    // QXSecurity itself) to this binder. Records hold their monitors weakly: the binder keeps
    // this one, so adding it to each shown record is enough (main thread, as the records ask).
    std::shared_ptr<QXSecurityMonitorProtocol> securityMonitor();

    // Main thread: delivers what is pending now instead of in the next turn.
    void flush();
    // Any thread: whether changes wait for delivery.
    bool hasPendingChanges() const;

signals:
    // After a delivery: the number of dataChanged it sent (none for nothing to send).
    void changesDelivered(int rangeCount);

private:
    struct Span {
        int first = 0;
        int last = 0;
    };
    void addChange(RecordKey record, Span span);
    void connectModel();
    void dropPendingOfRows(int first, int last);
    void dropAllPending();
    void rebuildRowIndex();

    QPointer<QAbstractItemModel> m_model;
    RowKeyFunction m_rowKey;
    QList<int> m_roles;

    mutable std::mutex m_mutex;
    QHash<RecordKey, Span> m_pending; // under m_mutex
    bool m_deliveryPosted = false;    // under m_mutex

    // Main thread only.
    QHash<RecordKey, int> m_rowOfRecord;
    bool m_rowIndexStale = true;
    std::shared_ptr<QXSecurityMonitorProtocol> m_securityMonitor;
};
