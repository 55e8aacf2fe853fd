// Presenters: objects that fetch or compute data for one or several views and call the views back
// through an interface of their own (the market overview, the web bridge's message model).
//
// Presenters of one kind are shared through a process-wide registry keyed by the class name and
// an optional identifier ("QXMarketPresenter", "QXMarketPresenter_HK"): every view that asks gets
// the same instance and joins its views. Registered presenters live as long as the process; views
// are held weakly and drop out when they go. A presenter may also serve one view unregistered.
//
//     class QXMarketPresenter : public QXPresenter { Q_OBJECT … };   // Q_OBJECT names the class
//     auto presenter = QXPresenter::presenterWithIdentifier<QXMarketPresenter>(u"HK"_s,
//     QXPresenterView(this)); presenter->callbackView<QXMarketView>(view, "reloadRows", [&](QXMarketView &v)
//     { v.reloadRows(rows); });
//
// Calls back are typed: a view is called only when it implements the interface (a dynamic cast),
// so no call can name an operation the view lacks. A view's presenterCallbackBlock, when set, hears
// of every call first (interface and operation names). Main thread only; the registry has no lock.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

// The interface a presenter's views may adopt: told of every call a presenter makes to them.
class QXPresenterProtocol {
public:
    using PresenterCallbackBlock = std::function<void(const QString &protocol, const QString &operation)>;
    virtual ~QXPresenterProtocol() = default;
    const PresenterCallbackBlock &presenterCallbackBlock() const { return m_presenterCallbackBlock; }
    void setPresenterCallbackBlock(PresenterCallbackBlock block) {
        m_presenterCallbackBlock = std::move(block);
    }

private:
    PresenterCallbackBlock m_presenterCallbackBlock;
};

// A view held weakly: a QObject (a widget, a view controller) or a shared object that adopts
// QXPresenterProtocol. Null once gone.
class QXPresenterView {
public:
    QXPresenterView() = default;
    QXPresenterView(QObject *object)
        : m_object(object) {}
    template <class T>
    requires std::derived_from<T, QXPresenterProtocol> QXPresenterView(const std::shared_ptr<T> &shared)
        : m_shared(std::static_pointer_cast<QXPresenterProtocol>(shared)) {}

    bool isNull() const { return !lock().valid(); }
    // The same live view.
    bool isSameView(const QXPresenterView &other) const;

    // A strong hold for the length of a call, and the view as a T (null when it is not one).
    class Locked {
    public:
        bool valid() const { return m_object || m_shared; }
        template <class T> T *as() const {
            if (m_object) return dynamic_cast<T *>(m_object.data());
            if (m_shared) return dynamic_cast<T *>(m_shared.get());
            return nullptr;
        }
        const void *address() const {
            return m_object ? static_cast<const void *>(m_object.data())
                            : static_cast<const void *>(m_shared.get());
        }

    private:
        friend class QXPresenterView;
        QPointer<QObject> m_object;
        std::shared_ptr<QXPresenterProtocol> m_shared;
    };
    Locked lock() const;

private:
    QPointer<QObject> m_object;
    std::weak_ptr<QXPresenterProtocol> m_shared;
};

class QXPresenter : public QObject, public QXPresenterProtocol {
    Q_OBJECT
public:
    QXPresenter();
    ~QXPresenter() override;

    // ---- the registry ----------------------------------------------------------------------
    // The registered presenter of class T under the key, after addView(view); made, registered,
    // given the view and set up (setupPresenter) when there is none.
    template <class T>
    static std::shared_ptr<T> presenterWithIdentifier(const QString &identifier, const QXPresenterView &view);
    template <class T> static std::shared_ptr<T> presenterWithView(const QXPresenterView &view) {
        return presenterWithIdentifier<T>(QString(), view);
    }
    template <class T> static std::shared_ptr<T> instanceWithView(const QXPresenterView &view) {
        return presenterWithIdentifier<T>(QString(), view);
    }
    // The registered presenter under the key, or null; nothing is made.
    template <class T> static std::shared_ptr<T> cachedPresenterWithIdentifier(const QString &identifier);
    template <class T> static std::shared_ptr<T> cachedPresenter() {
        return cachedPresenterWithIdentifier<T>(QString());
    }
    // The key: the class name, or the class name, "_" and the identifier when one is given (not null).
    template <class T> static QString assembleValidIdentifier(const QString &identifier) {
        return assembleKey(QString::fromLatin1(T::staticMetaObject.className()), identifier);
    }
    static QString assembleKey(const QString &className, const QString &identifier);

    // ---- one view --------------------------------------------------------------------------
    // initWithView: a presenter of class T serving the view alone, not registered.
    template <class T> static std::shared_ptr<T> initWithView(const QXPresenterView &view);

    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isSingleModle() const { return m_isSingleModle; }
    // The single view (null once gone, and for a shared presenter).
    QXPresenterView view() const { return m_view; }
    // The views of a shared presenter that still exist; none for a single-view presenter.
    std::optional<QList<QXPresenterView>> views() const;
    // A shared presenter takes the view (once); ignored for none and for single-view presenters.
    void addView(const QXPresenterView &view);

    // Calls `call` with the view as a P when it is one (after the view's presenterCallbackBlock,
    // when set, heard of it with P's name and `operation`). The result of the call, or none when
    // nothing was called (no view, no operation, or a view that is not a P). For calls without a
    // result the answer is true when the view was called.
    template <class P, class F>
    static auto callbackView(const QXPresenterView &view, const QString &operation, F &&call);

    // The names a presenterCallbackBlock hears: P::protocolName when P declares one, else the type's name.
    template <class P> static QString protocolName();

protected:
    // Where subclasses start their work; nothing in the base.
    virtual void setupPresenter() {}

private:
    static QHash<QString, std::shared_ptr<QXPresenter>> &registry();
    template <class T> static void checkClassName();

    bool m_active = false;
    bool m_isSingleModle = false;
    QXPresenterView m_view;
    mutable QList<QXPresenterView> m_hashTable;
};

// ---- template definitions ------------------------------------------------------------------------

template <class T> void QXPresenter::checkClassName() {
    static_assert(std::is_base_of_v<QXPresenter, T>, "a presenter derives from QXPresenter");
    // The registry keys by the class name: a subclass without its own Q_OBJECT would share its
    // base's key (and its instance).
    static_assert(std::is_same_v<T, QXPresenter> ||
                      !std::is_same_v<decltype(&T::qt_metacall), decltype(&QXPresenter::qt_metacall)>,
                  "a presenter class declares Q_OBJECT");
}

template <class T>
std::shared_ptr<T> QXPresenter::presenterWithIdentifier(const QString &identifier,
                                                        const QXPresenterView &view) {
    checkClassName<T>();
    const QString key = assembleValidIdentifier<T>(identifier);
    std::shared_ptr<QXPresenter> &slot = registry()[key];
    if (auto found = std::dynamic_pointer_cast<T>(slot)) {
        found->addView(view);
        return found;
    }
    auto presenter = std::make_shared<T>();
    presenter->m_active = true;
    presenter->m_isSingleModle = false;
    slot = presenter;
    presenter->addView(view);
    static_cast<QXPresenter *>(presenter.get())->setupPresenter();
    return presenter;
}

template <class T> std::shared_ptr<T> QXPresenter::cachedPresenterWithIdentifier(const QString &identifier) {
    checkClassName<T>();
    const auto found = registry().constFind(assembleValidIdentifier<T>(identifier));
    return found == registry().constEnd() ? nullptr : std::dynamic_pointer_cast<T>(found.value());
}

template <class T> std::shared_ptr<T> QXPresenter::initWithView(const QXPresenterView &view) {
    static_assert(std::is_base_of_v<QXPresenter, T>, "a presenter derives from QXPresenter");
    auto presenter = std::make_shared<T>();
    presenter->m_view = view;
    presenter->m_active = true;
    presenter->m_isSingleModle = true;
    static_cast<QXPresenter *>(presenter.get())->setupPresenter();
    return presenter;
}

template <class P> QString QXPresenter::protocolName() {
    if constexpr (requires { P::protocolName; })
        return QString::fromLatin1(P::protocolName);
    else
        return QString::fromLatin1(typeid(P).name());
}

template <class P, class F>
auto QXPresenter::callbackView(const QXPresenterView &view, const QString &operation, F &&call) {
    using R = std::invoke_result_t<F, P &>;
    using Answer = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;
    const QXPresenterView::Locked held = view.lock();
    if (!held.valid() || operation.isEmpty()) return Answer{};
    if (auto *observed = held.as<QXPresenterProtocol>())
        if (observed->presenterCallbackBlock())
            observed->presenterCallbackBlock()(protocolName<P>(), operation);
    P *target = held.as<P>();
    if (!target) return Answer{};
    if constexpr (std::is_void_v<R>) {
        std::invoke(std::forward<F>(call), *target);
        return true;
    } else {
        return Answer{std::invoke(std::forward<F>(call), *target)};
    }
}
