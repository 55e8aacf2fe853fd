// The base window controller: it owns one top-level window made from a content rectangle, a
// view or a view controller, with a C001 background, centred on its screen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QXViewController;

class QXWindowController : public QObject {
    Q_OBJECT
public:
    // A window with an empty content area of the rectangle's size.
    QXWindowController(const QRect &contentRect, Qt::WindowFlags styleMask = {}, QObject *parent = nullptr);
    // The view (or none: an empty content area of zero size) becomes the content view; the
    // content size is the view's size.
    QXWindowController(QWidget *view, Qt::WindowFlags styleMask, QObject *parent = nullptr);
    // The same with the controller's view; the controller stays the content's controller.
    QXWindowController(QXViewController *viewController, Qt::WindowFlags styleMask,
                       QObject *parent = nullptr);
    ~QXWindowController() override;

    QWidget *window() const { return m_window; }
    QWidget *contentView() const { return m_contentView; }
    QXViewController *contentViewController() const { return m_contentViewController; }

    // Shows the window (centred on its screen the first time) and brings it to the front.
    void showWindow();
    void close();

private:
    void makeWindow(const QSize &contentSize, Qt::WindowFlags styleMask, QWidget *content);

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_contentView;
    QPointer<QXViewController> m_contentViewController;
    bool m_placed = false;
};
