// A bordered box for free text over several lines: a plain-text editor that scrolls
// vertically, a grey placeholder at its top left, a counter "count/limit" at its bottom right
// and, once the text is longer than the limit, a warning line at its bottom left.
//
// The limit is advisory: typing past it is allowed and only shows the warning; the owner
// decides what to keep when it submits. Characters are counted as a reader counts them
// (grapheme clusters, QXMultiLineInputRules).
//
// Filter options drop unwanted characters from inserted text: typed keys, pastes (keys, menu,
// middle click), drops and input-method commits all go through QXMultiLineInputRules::
// shouldChangeText. Text that loses characters is inserted by the view itself with the caret
// after it, and reported once.
//
// Every edit by the user is published on changedRespondSubject (the whole text) and written
// to the bound model field or observable; text set by code is not published. Owners build the
// view and subscribe:
//
//     auto *input = new QXMultiLineInputView;
//     input->setFilterOptions({QXMultiLineTextFilterOptions::nonBMPCharacters});
//     input->setPlaceholder(localizedString(u"desktop_comm_common_rationale_hint"_s, "最多100个字符"));
//     input->changedRespondSubject().signal().subscribeNext([](const QString &text) { … });
#pragma once

#include "core/utilities/QXObservable.h"
#include "platform/signal.h"
#include "ui/controls/QXMultiLineInputViewRules.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QXMultiLineInputView;
class QXView;
class QXXLabel;

// The editor of the box. It hands every insertion to its view first.
class QXMultiLineInputTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    QXMultiLineInputTextView(QXMultiLineInputView *owner, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QXMultiLineInputView *m_owner;
};

class QXMultiLineInputView : public QWidget {
    Q_OBJECT
public:
    using TextFilterOptions = QXMultiLineTextFilterOptions;
    // Builds the warning from (count, limit).
    using ErrorTextProvider = std::function<QString(int count, int limit)>;
    using Observable = QXObservable<std::optional<QString>>;

    explicit QXMultiLineInputView(QWidget *parent = nullptr);
    ~QXMultiLineInputView() override;

    // Emits the whole text after each edit by the user.
    const qx::Subject<QString> &changedRespondSubject() const { return m_changedRespondSubject; }

    QString text() const;
    // Shows the text, clears the undo history and recounts; the placeholder stays as it is and
    // nothing is published.
    void setText(const QString &text);

    int textLimit() const { return m_textLimit; }
    // Rewrites the counter at once; the warning follows at the next change of the count.
    void setTextLimit(int limit);

    std::optional<QString> placeholder() const { return m_placeholder; }
    // Shown while the editor is empty.
    void setPlaceholder(const std::optional<QString> &placeholder);

    bool isEditable() const;
    // The text is C101 while editable, C103 when not.
    void setEditable(bool editable);

    const ErrorTextProvider &errorTextProvider() const { return m_errorTextProvider; }
    // None restores the default.
    void setErrorTextProvider(ErrorTextProvider provider);
    // The default warning: a fixed text, whatever the count and the limit.
    static QString defaultErrorText(int count, int limit);

    TextFilterOptions filterOptions() const { return m_filterOptions; }
    void setFilterOptions(TextFilterOptions options) { m_filterOptions = options; }

    bool disableHighlighted() const { return m_border.disableHighlighted(); }
    // While set, the border keeps its colour whatever the pointer and the focus do.
    void setDisableHighlighted(bool disabled) { m_border.setDisableHighlighted(disabled); }

    // Two-way binding of a model field: the object is held weakly and written at each edit
    // while it lives; the field's value is shown now; then the observable, when given, is
    // observed as by observe().
    template <class T>
    void bind(const std::shared_ptr<T> &object, std::optional<QString> T::*field,
              std::shared_ptr<Observable> observable = nullptr) {
        std::weak_ptr<T> weak = object;
        m_updateBinding = [weak, field](const std::optional<QString> &text) {
            if (auto strong = weak.lock()) (*strong).*field = text;
        };
        showBoundValue(object ? (*object).*field : std::nullopt, true);
        observe(std::move(observable));
    }
    // Binds the observable: edits are written to it and its changes shown. A value it already
    // holds is shown now (the placeholder is left as it is).
    void bind(std::shared_ptr<Observable> observable);
    // Follows the observable's changes (replacing the previous one); none ends following.
    void observe(std::shared_ptr<Observable> observable);
    const std::shared_ptr<Observable> &binding() const { return m_binding; }

    std::optional<QString> errorText() const { return m_errorText; }
    int textCount() const { return m_textCount; }
    // The border colour code now ("C014" or "C002").
    QString borderColorCode() const { return m_border.colorCode(); }

    QXMultiLineInputTextView *contentTextView() const { return m_textView; }
    // The editor scrolls itself; it is its own scroll view.
    QAbstractScrollArea *textViewScrollView() const { return m_textView; }
    QXXLabel *placeholderLabel() const { return m_placeholderLabel; }
    QXXLabel *textCountLabel() const { return m_textCountLabel; }
    QXXLabel *overLimitTipLabel() const { return m_overLimitTipLabel; }
    QXView *container() const { return m_container; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class QXMultiLineInputTextView;

    void setupViews();
    void layoutContainer();
    void updateTextCount();
    void updateErrorTip();
    void updatePlaceholder();
    void applyBorder();
    bool editorHasFocus() const;
    void showBoundValue(const std::optional<QString> &value, bool updatePlaceholder);

    // The editor's routes: true when the view dealt with the insertion itself.
    bool handleInsertion(const QString &replacement);
    void textDidChange();
    void editorSelectionChanged();
    void editorEditingEnded();
    // Changes the editor inside runs as one user edit, reported once at the end.
    void beginManualEdit() { ++m_manualEdit; }
    void endManualEdit();

    qx::Subject<QString> m_changedRespondSubject;
    int m_textLimit = QXMultiLineInputRules::kDefaultTextLimit;
    std::optional<QString> m_placeholder;
    ErrorTextProvider m_errorTextProvider;
    TextFilterOptions m_filterOptions;
    std::shared_ptr<Observable> m_binding;
    std::function<void(const std::optional<QString> &)> m_updateBinding;
    std::optional<QString> m_errorText;
    int m_textCount = 0;
    QXMultiLineInputBorder m_border;

    int m_manualEdit = 0;
    bool m_settingByCode = false;

    QXView *m_container = nullptr;
    QXMultiLineInputTextView *m_textView = nullptr;
    QXXLabel *m_placeholderLabel = nullptr;
    QXXLabel *m_textCountLabel = nullptr;
    QXXLabel *m_overLimitTipLabel = nullptr;
};
