// The terminal's demonstration hook point: the greeting line under the boot window's title
// ("QuarnTrade <version>"). A signed hot patch may replace `greeting` to show that patches
// reach the running program:
//
//     defineClass("QXPatchDemo", { greeting: function () { return self.qtgreeting() + " (patched)"; } }, {});
#pragma once

#include <QObject>
#include <QString>

class QXPatchDemo : public QObject {
    Q_OBJECT
public:
    static QXPatchDemo &shared();

    // The greeting, as the scripts' replacement answers it when there is one.
    Q_INVOKABLE QString greeting() const;
    // "QuarnTrade" and the application version.
    QString defaultGreeting() const;

    // Registers the facade and its hook point.
    static void registerFacade();

signals:
    // The replaced methods changed: views showing the greeting read it again.
    void greetingMayHaveChanged();
};

// The class methods of QXPatchDemo.
class QXPatchDemoClass : public QObject {
    Q_OBJECT
public:
    static QXPatchDemoClass &instance();
    Q_INVOKABLE QXPatchDemo *shared() const { return &QXPatchDemo::shared(); }
};
