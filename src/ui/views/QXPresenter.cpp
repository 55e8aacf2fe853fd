#include "ui/views/QXPresenter.h"

bool QXPresenterView::isSameView(const QXPresenterView &other) const {
    const Locked mine = lock();
    const Locked theirs = other.lock();
    return mine.valid() && theirs.valid() && mine.address() == theirs.address();
}

QXPresenterView::Locked QXPresenterView::lock() const {
    Locked held;
    held.m_object = m_object;
    held.m_shared = m_shared.lock();
    return held;
}

QXPresenter::QXPresenter() = default;
QXPresenter::~QXPresenter() = default;

QHash<QString, std::shared_ptr<QXPresenter>> &QXPresenter::registry() {
    // Never emptied: registered presenters live as long as the process.
    static auto *presenters = new QHash<QString, std::shared_ptr<QXPresenter>>;
    return *presenters;
}

QString QXPresenter::assembleKey(const QString &className, const QString &identifier) {
    return identifier.isNull() ? className : className + u'_' + identifier;
}

std::optional<QList<QXPresenterView>> QXPresenter::views() const {
    if (m_isSingleModle) return std::nullopt;
    m_hashTable.removeIf([](const QXPresenterView &view) { return view.isNull(); });
    return m_hashTable;
}

void QXPresenter::addView(const QXPresenterView &view) {
    if (m_isSingleModle || view.isNull()) return;
    for (const QXPresenterView &known : std::as_const(m_hashTable))
        if (known.isSameView(view)) return;
    m_hashTable.removeIf([](const QXPresenterView &known) { return known.isNull(); });
    m_hashTable.append(view);
}
