// A short message in a small borderless window centred on the screen, gone after a delay. It
// never takes the mouse or the focus.
//
//     QXToast::toastWithLabelString(tr("The range may not exceed one year"));
//
// The least form the controls need: plain text, or HTML when the text holds both "</" and ">".
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

class QXToast : public QWidget {
    Q_OBJECT
public:
    // Shown for 2 seconds: as HTML when the text contains both "</" and ">", else as plain text.
    static QXToast *toastWithLabelString(const QString &text);
    static QXToast *toastWithLabelString(const QString &text, double afterSeconds);
    static QXToast *toastWithHTMLString(const QString &html);

    QString text() const;
    bool isHTML() const { return m_isHTML; }
    // The last toast shown, while it is up (tests).
    static QXToast *current();

private:
    QXToast(const QString &text, bool html, double afterSeconds);

    QLabel *m_label = nullptr;
    bool m_isHTML = false;
};
