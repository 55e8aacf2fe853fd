// A notice text with one clickable phrase: the phrase's last occurrence is a link, and a click
// on it calls the handler with the view. Centred, read-only, line spacing 10, theme text colour.
#pragma once

#include "ui/views/QXView.h"

#include <functional>

class QTextBrowser;

class QXHUDTextView : public QXView {
    Q_OBJECT
public:
    using Handler = std::function<void(QXHUDTextView *)>;

    explicit QXHUDTextView(QWidget *parent = nullptr);

    // Sets the text; without the phrase in it, no link is set.
    void addConentString(const QString &content, const QString &highlighted, Handler handler);
    QTextBrowser *textView();

    // What a click on `link` does: true (and the handler called) for the phrase's link only.
    bool clickedOnLink(const QString &link);

private:
    QTextBrowser *m_textView = nullptr;
    Handler m_handler;
};
