#include "ui/controls/QXRangeTextField.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXInputFormatter.h"
#include "ui/controls/QXLabel.h"
#include "ui/controls/QXVerticalCenterTextField.h"
#include "ui/controls/QXXButton.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <algorithm>

QXRangeTextFieldLayout QXRangeTextFieldLayout::layout(const QSizeF &size, bool hiddenDownList) {
    QXRangeTextFieldLayout l;
    const double w = size.width(), h = size.height();
    // The button sticks out 4 points past the right edge.
    l.button = QRectF(w + 4 - 20, (h - 30) / 2, 20, 30);
    const double maxRight = hiddenDownList ? w : l.button.left() - 5;
    // Both fields share the room left of the tilde; each keeps at least 40 points, and the lower
    // one gives up its place at the left edge first.
    const double fieldWidth = std::max(kMinFieldWidth, (maxRight - 20) / 2);
    l.maxField = QRectF(maxRight - fieldWidth, 0, fieldWidth, h);
    l.tilde = QRectF(l.maxField.left() - 20, (h - 20) / 2, 20, 20);
    l.minField = QRectF(l.tilde.left() - fieldWidth, 0, fieldWidth, h);
    return l;
}

QXRangeTextField::QXRangeTextField(QWidget *parent, FieldMaker fieldMaker)
    : QXView(parent)
    , m_fieldMaker(std::move(fieldMaker)) {
    setupView();
}

QXVerticalCenterTextField *QXRangeTextField::createTextField() {
    QXVerticalCenterTextField *field = m_fieldMaker ? m_fieldMaker() : nullptr;
    if (!field) field = new QXVerticalCenterTextField;
    field->setText(QString());
    field->setPlaceholderString(QString());
    setApp_textColor(field, QXPalette::C103());
    setApp_backgroundColor(field, QColor(Qt::transparent));
    field->setFrame(false);
    setQx_borderColor(field, QXPalette::C013());
    field->qxLayer().borderWidth = 1;
    field->qxLayer().cornerRadius = 3;
    field->setFont(QXDigitFont(12));
    field->setValidator(new QXPriceNumberInputFormatter(field));
    QPointer<QXVerticalCenterTextField> edited(field);
    connect(field, &QLineEdit::textEdited, this, [this, edited] {
        if (edited) controlTextDidChange(edited);
    });
    return field;
}

void QXRangeTextField::setupView() {
    m_minTextField = createTextField();
    m_tildeLabel = new QXLabel;
    m_tildeLabel->setAlignment(Qt::AlignCenter);
    setApp_textColor(m_tildeLabel, QXPalette::C103());
    m_tildeLabel->setText(QStringLiteral("~"));
    m_maxTextField = createTextField();
    m_downListButton = QXXButton::buttonWithTitle(QString(), this, [this] { downListAction(); });
    m_downListButton->setImage(QXImages::appImage(QXImages::triangleDownNormalImage()),
                               QXXButtonState::normal);
    m_downListButton->setImage(QXImages::appImage(QXImages::triangleDownHoverImage()), QXXButtonState::hover);
    qx_addSubviews(this, {m_minTextField, m_tildeLabel, m_maxTextField, m_downListButton});
    updateMaxTextFieldContraint();
}

void QXRangeTextField::updateMaxTextFieldContraint() {
    const auto l = QXRangeTextFieldLayout::layout(QSizeF(size()), m_hiddenDownList);
    m_downListButton->setGeometry(l.button.toRect());
    m_maxTextField->setGeometry(l.maxField.toRect());
    m_tildeLabel->setGeometry(l.tilde.toRect());
    m_minTextField->setGeometry(l.minField.toRect());
}

void QXRangeTextField::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    updateMaxTextFieldContraint();
}

void QXRangeTextField::setMinValue(const std::optional<QString> &value) {
    m_minValue = value;
    if (m_minTextField->text() != value.value_or(QString()))
        m_minTextField->setText(value.value_or(QString()));
}

void QXRangeTextField::setMaxValue(const std::optional<QString> &value) {
    m_maxValue = value;
    if (m_maxTextField->text() != value.value_or(QString()))
        m_maxTextField->setText(value.value_or(QString()));
}

void QXRangeTextField::setIsHiddenDownListView(bool hidden) {
    m_hiddenDownList = hidden;
    m_downListButton->setHidden(hidden);
    updateMaxTextFieldContraint();
}

void QXRangeTextField::resetToNormalState() {
    m_downListButton->setNormalState();
}

void QXRangeTextField::downListAction() {
    const auto delegate = m_delegate.lock();
    if (!delegate) return;
    const auto titles = delegate->getDownlistForRangeTextField(this);
    if (!titles) return;
    QMenu *menu = listMenu(*titles);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_shownMenu = menu;
    menu->popup(m_downListButton->mapToGlobal(QPoint(0, 24)));
}

QMenu *QXRangeTextField::listMenu(const QStringList &titles) {
    QMenu *menu = qxmenu(this);
    for (int i = 0; i < titles.size(); ++i) {
        QAction *item = itemWithTitle(titles.at(i), {}, menu);
        item->setData(i);
        QPointer<QAction> guarded(item);
        connect(item, &QAction::triggered, this, [this, guarded] {
            if (guarded) menuItemAction(guarded);
        });
        menu->addAction(item);
        if (i == 0 && titles.size() >= 2) menu->addSeparator();
    }
    return menu;
}

void QXRangeTextField::menuItemAction(QAction *item) {
    if (!item) return;
    if (const auto delegate = m_delegate.lock()) delegate->didSelectedIndex(this, item->data().toLongLong());
}

void QXRangeTextField::controlTextDidChange(QXVerticalCenterTextField *field) {
    const auto delegate = m_delegate.lock();
    if (!delegate) return;
    const QString text = field->text();
    if (field == m_minTextField) {
        setMinValue(text);
        delegate->minValueChanged(this, text);
    } else if (field == m_maxTextField) {
        setMaxValue(text);
        delegate->maxValueChanged(this, text);
    }
}
