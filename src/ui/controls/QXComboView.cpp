#include "ui/controls/QXComboView.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXComboBox.h"
#include "ui/controls/QXCommonTextField.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/popups/QXPopUpButton.h"
#include "ui/views/QXScreenCapture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QXComboView::QXComboView(QWidget *parent)
    : QWidget(parent) {
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(15);
    m_row->addStretch(1); // the controls keep to the leading side
}

QXComboView::QXComboView(const QString &title, QWidget *parent)
    : QXComboView(parent) {
    titleLabel()->setText(title);
    titleLabel()->setFixedWidth(63);
    titleLabel()->setContentsMargins(0, 2, 0, 0);
    addControl(titleLabel());
    m_row->setAlignment(titleLabel(), Qt::AlignTop);
}

QXXLabel *QXComboView::makeLabel(const QString &text, QFont::Weight highScaleWeight,
                                 QFont::Weight lowScaleWeight) {
    QXXLabel *label = QXXLabel::labelWithString(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    setApp_textColor(label, QXPalette::C103());
    label->setFont(QXDigitFontWithWeight(12, qx_mainScreenScale() >= 2 ? highScaleWeight : lowScaleWeight));
    return label;
}

QXXLabel *QXComboView::titleLabel() {
    if (!m_titleLabel) m_titleLabel = makeLabel(QString(), QFont::Normal, QFont::Thin);
    return m_titleLabel;
}

void QXComboView::addControl(QWidget *control) {
    // Before the trailing stretch: after the controls added earlier.
    m_row->insertWidget(m_row->count() - 1, control);
}

// ---- combo boxes --------------------------------------------------------------------------------

QXComboBox *QXComboView::createComboBoxTitles(const QStringList &titles, const QString &placeholderString,
                                              qint64 selectedIndex, Handler) {
    auto *combo = new QXComboBox(this);
    combo->addItems(titles);
    setApp_textColor(combo, QXPalette::C101());
    combo->setPlaceholderString(placeholderString);
    combo->setCurrentIndex(selectedIndex >= 0 && selectedIndex < combo->count() ? int(selectedIndex) : -1);
    QPointer<QXComboBox> weak(combo);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, weak] {
        if (weak) sendByEventsHanderAtIndex(0, weak);
    });
    return combo;
}

QXComboBox *QXComboView::addComboBoxTitles(const QStringList &titles, const QString &placeholderString,
                                           qint64 selectedIndex, Handler hanlder) {
    QXComboBox *combo = createComboBoxTitles(titles, placeholderString, selectedIndex, hanlder);
    combo->setFont(QXDigitFont(12));
    combo->setFixedSize(111, 22);
    addControl(combo);
    m_blockArray.append({std::move(hanlder), combo});
    return combo;
}

// ---- switches and pop-ups -----------------------------------------------------------------------

QXSystemButton *QXComboView::addButtonState(bool state, Handler handler) {
    auto holder = std::make_shared<QPointer<QXSystemButton>>();
    QXSystemButton *button = qx_switchButtonWithTarget(this, [this, holder] {
        if (*holder) handleButtonClickEvent(*holder);
    });
    *holder = button;
    button->setParent(this);
    button->setTitleColor(QXPalette::C103());
    // The switch shows the state it is given.
    button->setChecked(state);
    addControl(button);
    m_blockArray.append({std::move(handler), button});
    return button;
}

QXPopUpButton *QXComboView::addPopUpButtonWithTitles(const QStringList &titles, qint64 selectedIndex,
                                                     Handler handler) {
    auto *popUp = new QXPopUpButton(this);
    popUp->addItemsWithTitles(titles);
    popUp->setTarget(this, [this](QXPopUpButton *sender) { handleButtonClickEvent(sender); });
    popUp->selectItemAtIndex(int(std::clamp<qint64>(selectedIndex, -1, INT_MAX)));
    popUp->setFixedSize(110, 22);
    addControl(popUp);
    // Once the handler is in place, it learns the initial selection.
    QPointer<QXPopUpButton> weak(popUp);
    QMetaObject::invokeMethod(
        this,
        [this, weak] {
            if (weak) handleButtonClickEvent(weak);
        },
        Qt::QueuedConnection);
    m_blockArray.append({std::move(handler), popUp});
    return popUp;
}

void QXComboView::handleButtonClickEvent(QWidget *sender) {
    sendByEventsHanderAtIndex(0, sender);
}

// ---- text fields --------------------------------------------------------------------------------

QLineEdit *QXComboView::createCommonTextField() {
    auto *field = new QXCommonTextField(this);
    field->setEdgesInsets({0, 5, 0, 0});
    QPointer<QLineEdit> weak(field);
    connect(field, &QLineEdit::textEdited, this, [this, weak] {
        if (weak) sendByEventsHanderAtIndex(0, weak);
    });
    connect(field, &QLineEdit::editingFinished, this, [this, weak] {
        if (weak) sendByEventsHanderAtIndex(1, weak);
    });
    return field;
}

QLineEdit *QXComboView::addTextFieldWithPlaceholderString(const QString &placeholderString,
                                                          const QString &tipString, QValidator *formatter,
                                                          Handler changeHandler,
                                                          Handler andDidFinishedHandler) {
    auto *block = new QWidget(this);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLineEdit *field = createCommonTextField();
    field->setParent(block);
    field->setPlaceholderText(placeholderString);
    if (formatter) field->setValidator(formatter);
    field->setFixedHeight(30);
    // The tip starts 2 points left of the field: the field is indented instead.
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(tipString.isEmpty() ? 0 : 2, 0, 0, 0);
    fieldRow->addWidget(field);
    column->addLayout(fieldRow);
    if (!tipString.isEmpty()) {
        QXXLabel *tip = makeLabel(tipString, QFont::Normal, QFont::Light);
        tip->setParent(block);
        tip->setFixedHeight(30);
        column->addWidget(tip, 0, Qt::AlignLeft);
    }
    addControl(block);
    m_row->setAlignment(block, Qt::AlignTop);
    m_row->setContentsMargins(0, 0, 10, 0);
    m_blockArray.append({std::move(changeHandler), field});
    m_blockArray.append({std::move(andDidFinishedHandler), field});
    return field;
}

QLineEdit *QXComboView::addInputFieldWithDescribeString(const QString &describeString, Handler changeHandler,
                                                        Handler andDidFinishedHandler) {
    auto *block = new QWidget(this);
    auto *line = new QHBoxLayout(block);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    QLineEdit *field = createCommonTextField();
    field->setParent(block);
    field->setFixedHeight(22);
    QXXLabel *describe = makeLabel(describeString, QFont::Normal, QFont::Normal);
    describe->setParent(block);
    line->addWidget(field, 1);
    line->addWidget(describe);
    block->setFixedSize(110, 22);
    addControl(block);
    m_blockArray.append({std::move(changeHandler), field});
    m_blockArray.append({std::move(andDidFinishedHandler), field});
    return field;
}

// ---- routing ------------------------------------------------------------------------------------

void QXComboView::sendByEventsHanderAtIndex(qsizetype index, QWidget *control) {
    if (!control || index < 0) return;
    QList<QXComboBoxModel> matching;
    for (const QXComboBoxModel &model : m_blockArray)
        if (model.aView && model.aView == control) matching.append(model);
    if (index >= matching.size()) return;
    const QXComboBoxModel::Block block = matching[index].block;
    if (block) block(control, this);
}
