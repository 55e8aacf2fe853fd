// The plain label of nearly every window.
//
// A label is not editable, has no border and no background; fonts, colours and sizes are the
// owner's. Its style makes it a clickable text or a link:
//
//     style 0  plain      default cursor, never underlined
//     style 1  clickable  pointing hand over the whole label, never underlined
//     style 2  link       pointing hand, underlined while the mouse is inside
//
// Any other value behaves like 1. A click (press and release of the left button) sends the
// label's action whatever the style; a label without an action sends nothing.
//
//     auto *label = new QXXLabel(1);
//     label->setText(tr("More"));
//     label->addTarget(this, [this] { showMore(); });
//
// Underlining rewrites the label's text as its plain string value, so rich text an owner set
// is gone after the first hover or style change.
#pragma once

#include <QLabel>
#include <QPointer>

#include <functional>

class QXXLabel : public QLabel {
    Q_OBJECT
public:
    explicit QXXLabel(QWidget *parent = nullptr);
    // A label with the style applied.
    explicit QXXLabel(unsigned style, QWidget *parent = nullptr);
    // A plain label showing the text.
    static QXXLabel *labelWithString(const QString &string, QWidget *parent = nullptr);

    unsigned style() const { return m_style; }
    // Applies the cursor and hover tracking of the style at once; any style but the link
    // removes the underline.
    void setStyle(unsigned style);

    // The label's action: runs after a click, as long as `target` lives (a null target means
    // the label itself). A second call replaces the first; an empty action clears it.
    void addTarget(QObject *target, std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(m_action); }

    // Replaces the text with its plain string value, underlined or not.
    void addStringValueWithUnderline(bool underline);
    bool isUnderlined() const { return font().underline(); }
    // The text without markup.
    QString stringValue() const;
    // Whether hover underlining is on (the link style only).
    bool tracksMouse() const { return m_tracking; }

signals:
    // Sent after every click, whether or not an action is set.
    void clicked();

protected:
    // Runs the action; labels built on this one may wrap it.
    virtual void sendAction();

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setupInitialize();
    void resetCursorRects();
    void updateTrackingAreas();

    unsigned m_style = 0;
    bool m_tracking = false;
    bool m_pressed = false;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    std::function<void()> m_action;
};
