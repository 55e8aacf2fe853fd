// Password fields of the sign-in and settings forms.
//
// QXSecureTextField is a framed password field that starts empty with a light grey placeholder
// asking for the password. QXVerticalCenterSecureTextField centres its text vertically inside a
// horizontal inset of 5 and calls a block each time it takes focus; the text field with an
// image uses it for its password half and sets border, colours and alignment itself.
#pragma once

#include <QLineEdit>
#include <QRectF>

#include <functional>

// Fields that report taking focus through a block.
class QXTextFieldProtocol {
public:
    virtual ~QXTextFieldProtocol() = default;
    virtual std::function<void()> firstResponderCallBack() const = 0;
    virtual void setFirstResponderCallBack(std::function<void()> callBack) = 0;
};

class QXSecureTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit QXSecureTextField(QWidget *parent = nullptr);

    // The placeholder a new field shows.
    static QString defaultPlaceholder();
    static constexpr double kPlaceholderFontSize = 15;

private:
    void initialization();
};

// The centring of the password cell: floor(h/2 − (a + d)) + 1 top and bottom (a the ascender,
// d the negative descender) and 5 left and right, with no check for small rectangles.
struct QXVerticalCenterSecureTextFieldCell {
    static QRectF adjustedFrameToVerticallyCenterText(const QRectF &rect, double ascender, double descender);
    static QRectF adjustedFrameToVerticallyCenterText(const QRectF &rect, const QFont &font);
    static constexpr double kHorizontalInset = 5;
    static constexpr int kVerticalExtra = 1;
};

class QXVerticalCenterSecureTextField : public QXSecureTextField, public QXTextFieldProtocol {
    Q_OBJECT
public:
    explicit QXVerticalCenterSecureTextField(QWidget *parent = nullptr);

    std::function<void()> firstResponderCallBack() const override { return m_firstResponderCallBack; }
    void setFirstResponderCallBack(std::function<void()> callBack) override {
        m_firstResponderCallBack = std::move(callBack);
    }

    // The text rectangle in the field's bounds, before the clamp that margins need.
    QRectF textRect() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateTextMargins();

    std::function<void()> m_firstResponderCallBack;
};
