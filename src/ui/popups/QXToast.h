// A short message in a small borderless window centred on the screen, gone after a delay. It
// never takes the mouse or the focus: clicks fall through to the window behind it.
//
//     QXToast::toastWithLabelString(tr("The range may not exceed one year"));
//
// Text holding both "</" and ">" is shown as HTML (rendered by QTextDocument: nothing is fetched
// from the network, links are coloured but never followed); any other text as a plain label.
// Callers may also pass a view of their own. The content sits 15 points from the top and bottom
// and 20 from the sides of a C001 card with rounded corners, and is at most 440 points wide; HTML
// is laid out 300 points wide. The window is centred in the main screen's available area, on top
// of other windows, and closes on the main queue after the delay (2 seconds unless given; 0
// closes on the next pass). Several toasts may be up at once, the newest on top.
#pragma once

#include "ui/views/QXWindowController.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QXView;
class QXXHTMLLabel;

class QXToast : public QWidget {
    Q_OBJECT
public:
    // Shown for 2 seconds: as HTML when the text contains both "</" and ">", else as plain text.
    static QXToast *toastWithLabelString(const QString &text);
    static QXToast *toastWithLabelString(const QString &text, double afterSeconds);
    static QXToast *toastWithHTMLString(const QString &html);
    // The toast takes the view over; a null view shows an empty card.
    static QXToast *toastWithView(QWidget *view);
    static QXToast *toastWithView(QWidget *view, double afterSeconds);

    // The content views: HTML in a text view 300 points wide (C101 text, C102 links without
    // underline), and plain text in a wrapping label (C101); both in the 13-point digit font.
    static QXXHTMLLabel *htmlWithString(const QString &html);
    static QLabel *htmlViewWithString(const QString &text);

    // The markup test: both "</" and ">" occur anywhere in the text.
    static bool isHTMLText(const QString &text);

    // The toast window: a tool tip on top, frameless, never active, transparent for input,
    // clear and released when closed. Other transient notices use the same window.
    static Qt::WindowFlags toastWindowFlags();
    static void setUpToastWindow(QWidget *window);

    static constexpr double defaultDuration = 2;
    static constexpr int maxContentWidth = 440;
    static constexpr int htmlContentWidth = 300;
    static constexpr int verticalInset = 15;
    static constexpr int horizontalInset = 20;
    static constexpr qreal cornerRadius = 3;
    // The size a content view is given: its preferred width held to 440 points, and the height
    // it needs at that width.
    static QSize contentSizeForView(QWidget *view);
    // The card around content of that size.
    static QSize cardSize(const QSize &contentSize) {
        return contentSize + QSize(2 * horizontalInset, 2 * verticalInset);
    }

    // The text given (empty for a toast made from a view).
    QString text() const;
    bool isHTML() const { return m_isHTML; }
    QWidget *contentView() const { return m_content; }
    QXView *card() const { return m_card; }
    // The last toast shown, while it is up (tests).
    static QXToast *current();

private:
    QXToast(QWidget *content, const QString &text, bool html, double afterSeconds);
    static QXToast *present(QXToast *toast);

    QXView *m_card = nullptr;
    QPointer<QWidget> m_content;
    QString m_text;
    bool m_isHTML = false;
};

// A window controller for toast-like content: its window lets the mouse through, is not opaque,
// has a clear background and no shadow (a frameless window casts none of its own). The toast
// factories do not use it.
class QXToastWindowController : public QXWindowController {
    Q_OBJECT
public:
    QXToastWindowController(QXViewController *viewController, unsigned windowMask, QObject *parent = nullptr);
};
