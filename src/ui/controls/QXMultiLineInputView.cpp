#include "ui/controls/QXMultiLineInputView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXTextField.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXScroller.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewExtensions.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

// ---- the editor --------------------------------------------------------------------------------

QXMultiLineInputTextView::QXMultiLineInputTextView(QXMultiLineInputView *owner, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_owner(owner) {}

void QXMultiLineInputTextView::keyPressEvent(QKeyEvent *event) {
    if (!isReadOnly() && !event->text().isEmpty() && m_owner->handleInsertion(event->text())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void QXMultiLineInputTextView::inputMethodEvent(QInputMethodEvent *event) {
    const QString commit = event->commitString();
    const QString filtered = QXMultiLineInputRules::filteredText(commit, m_owner->filterOptions());
    if (commit.isEmpty() || isReadOnly() ||
        QXMultiLineInputRules::characterCount(filtered) == QXMultiLineInputRules::characterCount(commit)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition goes on; only the committed characters lose what the filter removes.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(filtered, event->replacementStart(), event->replacementLength());
    m_owner->beginManualEdit();
    QPlainTextEdit::inputMethodEvent(&kept);
    m_owner->endManualEdit();
    event->accept();
}

void QXMultiLineInputTextView::insertFromMimeData(const QMimeData *source) {
    if (source && source->hasText() && !isReadOnly() && m_owner->handleInsertion(source->text())) return;
    QPlainTextEdit::insertFromMimeData(source);
}

void QXMultiLineInputTextView::focusInEvent(QFocusEvent *event) {
    QPlainTextEdit::focusInEvent(event);
    m_owner->editorSelectionChanged();
}

void QXMultiLineInputTextView::focusOutEvent(QFocusEvent *event) {
    QPlainTextEdit::focusOutEvent(event);
    // A menu or another window taking the keyboard does not end the editing.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    m_owner->editorEditingEnded();
}

// ---- the view ----------------------------------------------------------------------------------

QXMultiLineInputView::QXMultiLineInputView(QWidget *parent)
    : QWidget(parent) {
    m_errorTextProvider = &QXMultiLineInputView::defaultErrorText;
    setupViews();
}

QXMultiLineInputView::~QXMultiLineInputView() {
    qx_stopMonitoringScrollViewForMouseExit(this);
    Observable::disposeSubscriptions(this);
}

QString QXMultiLineInputView::defaultErrorText(int, int) {
    return localizedString(QStringLiteral("desktop_comm_common_rationale_hint_save"),
                           "提交后仅保留前 100 个字符");
}

void QXMultiLineInputView::setupViews() {
    m_container = QXView::make<QXView>(this);
    setApp_borderColor(m_container, QXPalette::C014());
    m_container->qxLayer().cornerRadius = 2;
    m_container->qxLayer().borderWidth = 1;

    m_textView = new QXMultiLineInputTextView(this, m_container);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFont(QXDigitFont(12));
    setApp_textColor(m_textView, QXPalette::C101());
    setApp_insertionPointColor(m_textView, QXPalette::C101());
    // A clear background: the box's shows through.
    m_textView->viewport()->setAutoFillBackground(false);
    {
        QPalette palette = m_textView->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        m_textView->setPalette(palette);
    }
    m_textView->setBackgroundVisible(false);
    m_textView->document()->setDocumentMargin(0);
    m_textView->setUndoRedoEnabled(true);
    m_textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *scrollers = new QXScrollerOverlay(m_textView);
    scrollers->setHasHorizontalScroller(false);
    m_textView->viewport()->setMouseTracking(true);
    m_textView->viewport()->installEventFilter(this);

    m_placeholderLabel = new QXXLabel(m_container);
    m_placeholderLabel->setFont(QXDigitFont(12));
    setApp_textColor(m_placeholderLabel, QXPalette::C120());
    // Clicks go through to the box, which focuses the editor.
    m_placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholderLabel->hide();

    m_textCountLabel =
        QXXLabel::labelWithString(QXMultiLineInputRules::counterText(0, m_textLimit), m_container);
    m_textCountLabel->setFont(QXDigitFont(12));
    setApp_textColor(m_textCountLabel, QXPalette::C103());

    m_overLimitTipLabel = QXXLabel::labelWithString(QString(), m_container);
    m_overLimitTipLabel->setFont(QXDigitFont(12));
    setApp_textColor(m_overLimitTipLabel, QXPalette::C203());
    m_overLimitTipLabel->hide();

    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingByCode && m_manualEdit == 0) textDidChange();
    });
    connect(m_textView, &QPlainTextEdit::cursorPositionChanged, this, [this] { editorSelectionChanged(); });
    connect(m_textView, &QPlainTextEdit::selectionChanged, this, [this] { editorSelectionChanged(); });

    setAttribute(Qt::WA_Hover);
    layoutContainer();
}

QSize QXMultiLineInputView::sizeHint() const {
    return QSize(300, 100);
}

QString QXMultiLineInputView::text() const {
    return m_textView->toPlainText();
}

void QXMultiLineInputView::setText(const QString &text) {
    m_settingByCode = true;
    m_textView->setPlainText(text);
    m_settingByCode = false;
    m_textView->document()->clearUndoRedoStacks();
    m_textCount = QXMultiLineInputRules::characterCount(text);
    updateTextCount();
}

void QXMultiLineInputView::setTextLimit(int limit) {
    m_textLimit = limit;
    m_textCountLabel->setText(QXMultiLineInputRules::counterText(m_textCount, m_textLimit));
    layoutContainer();
}

void QXMultiLineInputView::setPlaceholder(const std::optional<QString> &placeholder) {
    m_placeholder = placeholder;
    updatePlaceholder();
}

void QXMultiLineInputView::updatePlaceholder() {
    m_placeholderLabel->setText(m_placeholder.value_or(QString()));
    m_placeholderLabel->setHidden(!text().isEmpty());
    layoutContainer();
}

bool QXMultiLineInputView::isEditable() const {
    return !m_textView->isReadOnly();
}

void QXMultiLineInputView::setEditable(bool editable) {
    m_textView->setReadOnly(!editable);
    setApp_textColor(m_textView, editable ? QXPalette::C101() : QXPalette::C103());
}

void QXMultiLineInputView::setErrorTextProvider(ErrorTextProvider provider) {
    m_errorTextProvider =
        provider ? std::move(provider) : ErrorTextProvider(&QXMultiLineInputView::defaultErrorText);
}

void QXMultiLineInputView::updateTextCount() {
    m_textCountLabel->setText(QXMultiLineInputRules::counterText(m_textCount, m_textLimit));
    if (m_textLimit < m_textCount) {
        m_errorText = m_errorTextProvider(m_textCount, m_textLimit);
        updateErrorTip();
    } else if (m_errorText) {
        m_errorText.reset();
        updateErrorTip();
    }
    layoutContainer();
}

void QXMultiLineInputView::updateErrorTip() {
    setTipAndText(m_overLimitTipLabel, m_errorText.value_or(QString()));
    m_overLimitTipLabel->setHidden(!m_errorText || m_errorText->isEmpty());
    layoutContainer();
}

void QXMultiLineInputView::layoutContainer() {
    if (!m_container) return;
    m_container->setGeometry(rect());
    const QSizeF tipSize(
        m_overLimitTipLabel->fontMetrics().horizontalAdvance(m_errorText.value_or(QString())),
        m_overLimitTipLabel->sizeHint().height());
    const auto frames =
        QXMultiLineInputRules::layout(QSizeF(m_container->size()), QSizeF(m_textCountLabel->sizeHint()),
                                      tipSize, QSizeF(m_placeholderLabel->sizeHint()));
    // Half points fall on the pixel below or to the right, as the box's edges do.
    const auto pixels = [](const QRectF &r) {
        const int left = int(std::ceil(r.left()));
        const int top = int(std::ceil(r.top()));
        return QRect(left, top, std::max(0, int(std::floor(r.right())) - left),
                     std::max(0, int(std::floor(r.bottom())) - top));
    };
    m_textView->setGeometry(pixels(frames.scroll));
    m_textCountLabel->setGeometry(pixels(frames.count));
    const QRect tip = pixels(frames.tip);
    m_overLimitTipLabel->setGeometry(tip);
    // The warning gives way to the counter: its tail is cut with an ellipsis (the tool tip keeps
    // it whole).
    const QString warning = m_errorText.value_or(QString());
    m_overLimitTipLabel->setText(
        m_overLimitTipLabel->fontMetrics().elidedText(warning, Qt::ElideRight, tip.width()));
    m_placeholderLabel->setGeometry(pixels(frames.placeholder));
    m_placeholderLabel->raise();
}

bool QXMultiLineInputView::editorHasFocus() const {
    const QWidget *top = window();
    return top && top->focusWidget() == m_textView;
}

void QXMultiLineInputView::applyBorder() {
    setApp_borderColor(m_container, m_border.isHighlighted() ? QXPalette::C002() : QXPalette::C014());
}

bool QXMultiLineInputView::handleInsertion(const QString &replacement) {
    const QTextCursor cursor = m_textView->textCursor();
    const int start = cursor.selectionStart();
    const QXMultiLineTextChange change = QXMultiLineInputRules::shouldChangeText(
        text(), start, cursor.selectionEnd() - start, replacement, m_filterOptions);
    switch (change.kind) {
    case QXMultiLineTextChange::Kind::accept:
        return false;
    case QXMultiLineTextChange::Kind::refuse:
        if (change.clearsUndo) m_textView->document()->clearUndoRedoStacks();
        return true;
    case QXMultiLineTextChange::Kind::replace:
        break;
    }
    beginManualEdit();
    QTextCursor edit = m_textView->textCursor();
    edit.beginEditBlock();
    edit.insertText(change.filtered);
    edit.endEditBlock();
    edit.clearSelection();
    m_textView->setTextCursor(edit);
    m_textView->ensureCursorVisible();
    endManualEdit();
    return true;
}

void QXMultiLineInputView::endManualEdit() {
    if (--m_manualEdit == 0) textDidChange();
}

void QXMultiLineInputView::textDidChange() {
    const QString current = text();
    m_textCount = QXMultiLineInputRules::characterCount(current);
    updateTextCount();
    if (m_updateBinding)
        m_updateBinding(current);
    else if (m_binding)
        m_binding->setWrappedValue(current);
    m_changedRespondSubject.sendNext(current);
}

void QXMultiLineInputView::editorSelectionChanged() {
    if (!editorHasFocus()) return;
    m_placeholderLabel->hide();
    m_border.selectionChanged(true);
    applyBorder();
}

void QXMultiLineInputView::editorEditingEnded() {
    m_placeholderLabel->setHidden(!text().isEmpty());
    m_textView->document()->clearUndoRedoStacks();
    m_border.editingEnded();
    applyBorder();
}

void QXMultiLineInputView::showBoundValue(const std::optional<QString> &value, bool updatePlaceholder) {
    const QString shown = value.value_or(QString());
    m_settingByCode = true;
    m_textView->setPlainText(shown);
    m_settingByCode = false;
    m_textCount = QXMultiLineInputRules::characterCount(shown);
    updateTextCount();
    if (updatePlaceholder) m_placeholderLabel->setHidden(!shown.isEmpty());
}

void QXMultiLineInputView::bind(std::shared_ptr<Observable> observable) {
    Observable::disposeSubscriptions(this);
    m_binding = observable;
    m_updateBinding = nullptr;
    if (observable) {
        if (const std::optional<QString> value = observable->wrappedValue()) showBoundValue(value, false);
    }
    observe(std::move(observable));
}

void QXMultiLineInputView::observe(std::shared_ptr<Observable> observable) {
    Observable::disposeSubscriptions(this);
    m_binding = std::move(observable);
    if (!m_binding) return;
    m_binding->subscribe<QXMultiLineInputView>(
        this, [](QXMultiLineInputView &view, const std::optional<QString> &value) {
            const QString shown = value.value_or(QString());
            if (shown == view.text()) return;
            view.showBoundValue(shown, true);
        });
}

bool QXMultiLineInputView::event(QEvent *event) {
    // Scrolling an enclosing view away from under the pointer still ends the highlight. A view
    // made with its parent gets no parent change, so the first showing starts the watch too.
    if (event->type() == QEvent::ParentChange) {
        qx_stopMonitoringScrollViewForMouseExit(this);
        qx_startMonitoringScrollViewForMouseExit(this);
    } else if (event->type() == QEvent::Show) {
        qx_startMonitoringScrollViewForMouseExit(this);
    }
    return QWidget::event(event);
}

void QXMultiLineInputView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutContainer();
}

void QXMultiLineInputView::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    m_border.mouseMoved();
    applyBorder();
}

void QXMultiLineInputView::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    m_border.mouseExited(editorHasFocus());
    applyBorder();
}

void QXMultiLineInputView::mousePressEvent(QMouseEvent *event) {
    QWidget::mousePressEvent(event);
    m_textView->setFocus(Qt::MouseFocusReason);
    m_placeholderLabel->hide();
}

bool QXMultiLineInputView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_textView->viewport() && event->type() == QEvent::MouseMove) {
        m_border.mouseMoved();
        applyBorder();
    }
    return QWidget::eventFilter(watched, event);
}
