// The terminal's first window: stands until the application shell takes over the main window.
#pragma once

#include <QMainWindow>

class QLabel;

struct QXLaunchOptions {
    QString hostTablePath;
    QString settingsPath;
};

class QXBootWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit QXBootWindow(const QXLaunchOptions &options, QWidget *parent = nullptr);

    // What the status bar reports about the host table, for callers that log it.
    QString hostTableSummary() const { return m_hostSummary; }

private:
    QString describeHostTable(const QString &path) const;

    QString m_hostSummary;
};
