// The single-line text field of the newer forms.
//
// Its border is painted by its layer (width 1 while editable, none while read-only, corners of
// 2) in a colour chosen by a three-valued state: resting (normalColor, else C013), highlighted
// or editing (highLightColor, else C032). Each state change is told to an optional delegate.
// The text is C101 and goes back to C101 on every theme switch, together with the border.
// The text sits between two strips that may hold a prefix and a suffix view (their widths plus
// the left and right of edgesInsets). A read-only field with canEditWhenClick becomes
// editable by a double click for the length of one edit, and may show its own cursor while the
// pointer is over it.
//
//     auto *field = new QXCommonTextField(parent);
//     field->setEdgesInsets({0, 5, 0, 0});
//     field->setPlaceholderString(tr("Name"));
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/controls/QXXButton.h" // QXEdgeInsets
#include "ui/controls/QXXTextField.h"
#include "ui/views/QXLayer.h"

#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QRectF>

#include <optional>

class QXCommonTextField;

enum class QXCommonTextFieldState : int { normal = 0, highlighted = 1, editing = 2 };

// Hears every state the field enters (also when the state stays the same).
class QXCommonTextFieldProtocol {
public:
    virtual ~QXCommonTextFieldProtocol() = default;
    virtual void textField(QXCommonTextField *field, qint64 state) = 0;
};

// The strips the cell keeps free left and right of the text.
class QXCommonTextFieldControlViewProtocol {
public:
    virtual ~QXCommonTextFieldControlViewProtocol() = default;
    virtual double textLeftOffset() const = 0;
    virtual double textRightOffset() const = 0;
};

// The geometry of the field's cell.
struct QXCommonTextFieldCell {
    // (left, y, w − left − right, h) inset by (h − lineHeight) / 2 top and bottom. The left edge
    // is `left` from the cell's origin, whatever the frame's x.
    static QRectF textRect(const QRectF &frame, double left, double right, double lineHeight);
    // The default line height of the font, or of the 12-point digit font without one.
    static double lineHeight(const std::optional<QFont> &font);
};

class QXCommonTextField : public QLineEdit, public QXLayerHost, public QXCommonTextFieldControlViewProtocol {
    Q_OBJECT
public:
    explicit QXCommonTextField(QWidget *parent = nullptr);
    ~QXCommonTextField() override;

    // A read-only, single-line field showing the text, that gives way first when space is short.
    static QXCommonTextField *initWithLabelWithString(const QString &string, QWidget *parent = nullptr);
    // A plain field; the string is not applied.
    static QXCommonTextField *initWithString(const QString &string, QWidget *parent = nullptr);

    // None (an APPColor without colour or identifier): C013 while resting, C032 otherwise.
    APPColor normalColor() const { return m_normalColor; }
    void setNormalColor(const APPColor &color);
    APPColor highLightColor() const { return m_highLightColor; }
    void setHighLightColor(const APPColor &color);
    // Shown (as the application's cursor) while the pointer is over a read-only field.
    std::optional<QCursor> disableCursor() const { return m_disableCursor; }
    void setDisableCursor(std::optional<QCursor> cursor) { m_disableCursor = std::move(cursor); }
    // Only left and right are used.
    QXEdgeInsets edgesInsets() const { return m_edgesInsets; }
    void setEdgesInsets(const QXEdgeInsets &insets);
    // The field takes the view; the one held before is deleted.
    QWidget *prefixView() const { return m_prefixView; }
    void setPrefixView(QWidget *view);
    QWidget *suffixView() const { return m_suffixView; }
    void setSuffixView(QWidget *view);
    bool canEditWhenClick() const { return m_canEditWhenClick; }
    void setCanEditWhenClick(bool can) { m_canEditWhenClick = can; }
    // Held weakly; told when it implements QXCommonTextFieldProtocol.
    QObject *commonTextDelegate() const { return m_commonTextDelegate; }
    void setCommonTextDelegate(QObject *delegate) { m_commonTextDelegate = delegate; }
    // The caret colour while editing; none: C101.
    APPColor insertPointColor() const { return m_insertPointColor; }
    void setInsertPointColor(const APPColor &color) { m_insertPointColor = color; }

    bool isEditable() const { return !isReadOnly(); }
    // Border width 1 when editable, 0 when not.
    void setEditable(bool editable);
    // Shown in C120 with the field's font.
    void setPlaceholderString(const QString &placeholder);
    QString placeholderString() const { return placeholderText(); }

    double textLeftOffset() const override;
    double textRightOffset() const override;

    // Read for the owner's layout and for tests.
    QXCommonTextFieldState state() const { return m_state; }
    QColor shownBorderColor() const { return m_layer.borderColor; }
    QColor shownCaretColor() const { return m_caret.color(); }
    QRectF textRect() const;

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

protected:
    // The base set-up, run by the constructor (a subclass's override runs only when it calls it).
    virtual void setupUI();
    virtual void updateBorderColor();
    // Ends an edit: the resting state, and read-only again after a double-click edit.
    virtual void textDidEndEditing();

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void enterState(QXCommonTextFieldState state);
    void replaceAccessory(QPointer<QWidget> &slot, QWidget *view);
    void layoutAccessories();
    void updateTextMargins();
    void applyThemeColors();

    QXCommonTextFieldState m_state = QXCommonTextFieldState::normal;
    APPColor m_normalColor;
    APPColor m_highLightColor;
    std::optional<QCursor> m_disableCursor;
    bool m_cursorPushed = false;
    QXEdgeInsets m_edgesInsets;
    QPointer<QWidget> m_prefixView;
    QPointer<QWidget> m_suffixView;
    bool m_canEditWhenClick = false;
    QPointer<QObject> m_commonTextDelegate;
    APPColor m_insertPointColor;
    QXLayer m_layer;
    QXFieldCaret m_caret;
};
