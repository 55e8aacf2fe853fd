// The one main window of the application. It is never released: closing it only hides it, and
// it can be shown again. It is at least 1270 × 500, keeps its own Escape (the frame decides what
// the key does there) and is registered as the application's main window (qx_mainWindow) when
// made. Its content, the main view, is installed by the frame with setContentViewController.
#pragma once

#include "ui/views/QXWindow.h"

#include <QSize>

class QXMainWindow : public QXWindow {
    Q_OBJECT
public:
    static constexpr QSize minimumWindowSize{1270, 500};
    static constexpr unsigned windowStyle = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable |
                                            QXWindowStyleMaskMiniaturizable | QXWindowStyleMaskResizable;

    QXMainWindow();

    // False until the main view is first shown.
    bool hasAppeared() const { return m_hasAppeared; }
    void markAsAppeared() { m_hasAppeared = true; }
    // True after closing, false again once shown.
    bool isClosed() const { return m_isClosed; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_hasAppeared = false;
    bool m_isClosed = false;
};
