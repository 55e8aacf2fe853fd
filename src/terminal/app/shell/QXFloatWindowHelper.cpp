#include "terminal/app/shell/QXFloatWindowHelper.h"

#include "ui/controls/QXPinButton.h"

#include <QApplication>
#include <QVariant>

namespace {

// Changing whether a window stays on top shows it again: without taking the focus, or an
// inactive application would become active again.
void floatHelperSetLevel(QWidget *window, qint64 level) {
    const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    QXPinButton::setWindowLevel(window, level);
    window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

} // namespace

QXFloatWindowHelper &QXFloatWindowHelper::install() {
    static QXFloatWindowHelper *helper = [] {
        auto *made = new QXFloatWindowHelper;
        if (qApp) {
            made->setParent(qApp);
            connect(qApp, &QGuiApplication::applicationStateChanged, made,
                    [made](Qt::ApplicationState state) { made->applicationStateChanged(state); });
        }
        return made;
    }();
    return *helper;
}

qint64 QXFloatWindowHelper::windowLevel(const QWidget *window) {
    if (!window) return 0;
    const QVariant stored = window->property("qxWindowLevel");
    if (stored.isValid()) return stored.toLongLong();
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? floatingLevel : 0;
}

void QXFloatWindowHelper::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
        raiseLoweredWindows();
    else
        lowerFloatingWindows();
}

void QXFloatWindowHelper::lowerFloatingWindows() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isWindow() || windowLevel(window) != floatingLevel) continue;
        floatHelperSetLevel(window, 0);
        if (!m_lowered.contains(window)) m_lowered.append(window);
    }
}

void QXFloatWindowHelper::raiseLoweredWindows() {
    if (m_lowered.isEmpty()) return;
    const QList<QPointer<QWidget>> lowered = std::exchange(m_lowered, {});
    for (const QPointer<QWidget> &window : lowered)
        if (window) floatHelperSetLevel(window, floatingLevel);
}

QList<QWidget *> QXFloatWindowHelper::loweredWindows() const {
    QList<QWidget *> result;
    for (const QPointer<QWidget> &window : m_lowered)
        if (window) result.append(window);
    return result;
}
