// The standard text label of the terminal, with the shared label look (qx_labelStyle), and its
// variants: the markup label, the editable label of settings rows and the internal group
// item's label.
//
// The type decides how a label behaves:
//
//     type  click sends action  underline                hand cursor  tool tip = text
//     0     no                  no                       no           no
//     1     yes                 while the pointer is in  yes          yes
//     2     yes                 from creation            no           no
//     3     yes                 no                       yes          yes
//
// Clicks are recognised only for labels made with type 1, 2 or 3; changing the type later
// changes cursor, tool tip and hover but not whether clicks are recognised. The action runs
// on a later turn of the main loop.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QXAttributedText;

class QXLabel : public QLabel {
    Q_OBJECT
public:
    explicit QXLabel(QWidget *parent = nullptr);
    explicit QXLabel(qint64 type, QWidget *parent = nullptr);

    qint64 type() const { return m_type; }
    void setType(qint64 type);
    QVariant userInfo() const { return m_userInfo; }
    void setUserInfo(const QVariant &userInfo) { m_userInfo = userInfo; }

    // The text (none shows the empty text); types 1 and 3 take it as their tool tip.
    virtual void setStringValue(const std::optional<QString> &text);
    QString stringValue() const { return text(); }
    // The plain text, underlined or not.
    void addStringValueWithUnderline(bool underline);
    bool isUnderlined() const { return font().underline(); }
    bool recognisesClicks() const { return m_recognisesClicks; }

    // The action, run with the label after a click while `target` lives (null: the label).
    void setAction(QObject *target, std::function<void(QXLabel *)> action);

signals:
    void clicked(QXLabel *label);

protected:
    virtual void resetCursorRects();
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void handleClickEvent();

    qint64 m_type = 0;
    QVariant m_userInfo;
    bool m_recognisesClicks = false;
    bool m_pressed = false;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    std::function<void(QXLabel *)> m_action;
};

// Shows simple markup, rebuilt after every theme change. Markup that cannot be read is shown
// as it stands.
class QXHTMLLabel : public QXLabel {
    Q_OBJECT
public:
    explicit QXHTMLLabel(QWidget *parent = nullptr);
    std::optional<QString> htmlString() const { return m_htmlString; }
    void setHtmlString(const std::optional<QString> &html);
    void appearanceChangedAction() { customizedAttributedString(); }

private:
    void customizedAttributedString();
    std::optional<QString> m_htmlString;
};

// The small single-line label of settings rows: read-only until beginEdit, read-only again
// after endEidt. Its tool tip is its text.
class QXSetLabel : public QLineEdit {
    Q_OBJECT
public:
    explicit QXSetLabel(QWidget *parent = nullptr);
    void addAttributes();
    // None empties the text and removes the tool tip.
    void setStringValue(const std::optional<QString> &text);
    void beginEdit();
    void endEidt();
};

// The label of internal group items: always a hand cursor; the selection flag is the owner's.
class QXInternalGroupItemLabel : public QXLabel {
    Q_OBJECT
public:
    explicit QXInternalGroupItemLabel(QWidget *parent = nullptr);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }

protected:
    void resetCursorRects() override;

private:
    bool m_isSelected = false;
};

// Styled text as rich text for labels: characters escaped, runs with colour, weight, italics,
// underline, strikethrough and http/https/mailto links.
QString qx_richTextFromAttributedText(const QXAttributedText &text);
