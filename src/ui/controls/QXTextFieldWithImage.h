// A bordered one-line input with an image button beside the text (account names, passwords,
// codes). For passwords the button toggles between hidden and readable text; the text stays
// where it is, only its echo changes. The border takes the highlight colour while the input
// has focus. Every user edit is reported to the delegate and published on textChangedSignal.
//
//     auto *input = new QXTextFieldWithImage(eyeClosed, eyeOpen);
//     input->setCiphertext(true);
//     input->setPlaceholderString(tr("Password"));
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXView.h"

#include "platform/signal.h"

#include <QFont>
#include <QPointer>
#include <QUrl>
#include <QValidator>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLineEdit;
class QXSystemButton;
class QXVerticalCenterTextField;

class QXTextFieldWithImageDelegate {
public:
    virtual ~QXTextFieldWithImageDelegate() = default;
    virtual void textFieldWithImageTextDidChange(QLineEdit *) {}
};

class QXTextFieldWithImage : public QXView {
    Q_OBJECT
public:
    // Style 0 puts the button after the text, any other before it; read here only.
    explicit QXTextFieldWithImage(QWidget *parent = nullptr, unsigned style = 0);
    // The button shows the image; with an alternate image it becomes a toggle.
    QXTextFieldWithImage(const QIcon &image, const QIcon &alternateImage, QWidget *parent = nullptr);

    // The input (plain or hidden echo) and the button.
    QXVerticalCenterTextField *textField() const { return m_textField; }
    QXSystemButton *imageButton() const { return m_imageButton; }

    unsigned style() const { return m_style; }
    void setStyle(unsigned style) { m_style = style; } // does not move the button

    // Password mode: the text is hidden until the button is switched on.
    bool ciphertext() const { return m_ciphertext; }
    void setCiphertext(bool ciphertext);
    bool isShowingHiddenText() const;
    // The current text of the input.
    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    // The button's state: 1 while the readable text is shown, else 0.
    int state() const;

    QString placeholderString() const { return m_placeholderString; }
    void setPlaceholderString(const QString &placeholder);
    APPColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const APPColor &color);
    std::optional<QFont> inputFont() const { return m_inputFont; }
    void setInputFont(const QFont &font);
    APPColor textFieldTextColor() const { return m_textColor; }
    void setTextFieldTextColor(const APPColor &color);
    APPColor textFieldBgColor() const { return m_bgColor; }
    void setTextFieldBgColor(const APPColor &color);
    APPColor textFieldDefaultBorderColor() const { return m_defaultBorderColor; }
    void setTextFieldDefaultBorderColor(const APPColor &color);
    APPColor textFieldHighLightBorderColor() const { return m_highlightBorderColor; }
    void setTextFieldHighLightBorderColor(const APPColor &color) { m_highlightBorderColor = color; }
    std::optional<APPColor> cursorColor() const { return m_cursorColor; }
    void setCursorColor(std::optional<APPColor> color) { m_cursorColor = std::move(color); }
    bool borderLess() const { return m_borderLess; }
    void setBorderLess(bool borderLess);
    bool noRightClipBounds() const { return m_noRightClipBounds; }
    void setNoRightClipBounds(bool noRightClipBounds);
    double rightImageWidth() const { return m_rightImageWidth; }
    void setRightImageWidth(double width);
    QSizeF rightImageSize() const { return m_rightImageSize; }
    void setRightImageSize(const QSizeF &size);
    // Stored; the button's image comes from the owner's image loader (none is installed here).
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    QValidator *inputFormatter() const { return m_inputFormatter; }
    void setInputFormatter(QValidator *formatter);

    void setFocusChangedBlock(std::function<void(bool)> block) { m_focusChangedBlock = std::move(block); }
    void setTextFieldDelegate(std::weak_ptr<QXTextFieldWithImageDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    // Run after each press of the button, on a later turn of the main loop, while the target
    // lives (a null target: the control).
    void addTraget(QObject *target, std::function<void(QXTextFieldWithImage *)> action);

    void makeItFirstResponder();
    void handleImageButtonEvent();
    void updateBorderColorFocused(bool focused);
    qx::Signal<QString> textChangedSignal() const { return m_subject.signal(); }
    // Empties the input; reset also forgets the password (neither publishes a change).
    void clear();
    void reset();

    // The placeholder fonts: the input font, else the field's own font (plain) or the 12-point
    // light digit font (hidden text).
    QFont plainPlaceholderFont() const;
    QFont securePlaceholderFont() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupTextFieldWithImage();
    void applyEchoMode();
    void controlTextDidChange();

    unsigned m_style = 0;
    QHBoxLayout *m_layout = nullptr;
    QXVerticalCenterTextField *m_textField = nullptr;
    QXSystemButton *m_imageButton = nullptr;
    bool m_ciphertext = false;
    QString m_password;
    QString m_placeholderString;
    APPColor m_placeholderColor;
    std::optional<QFont> m_inputFont;
    APPColor m_textColor;
    APPColor m_bgColor;
    APPColor m_defaultBorderColor;
    APPColor m_highlightBorderColor;
    std::optional<APPColor> m_cursorColor;
    bool m_borderLess = false;
    bool m_noRightClipBounds = false;
    double m_rightImageWidth = 80;
    QSizeF m_rightImageSize;
    QUrl m_url;
    QPointer<QValidator> m_inputFormatter;
    std::function<void(bool)> m_focusChangedBlock;
    std::weak_ptr<QXTextFieldWithImageDelegate> m_delegate;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    std::function<void(QXTextFieldWithImage *)> m_action;
    qx::Subject<QString> m_subject;
};
