#include "ui/controls/QXRadioView.h"

#include "ui/appearance/QXFontsAndColors.h"

#include <QResizeEvent>

// ---- layout -------------------------------------------------------------------------------------

QList<QRectF> QXRadioViewLayout::frames(quint64 layoutType, double padding, const QList<QSizeF> &sizes,
                                        const QSizeF &bounds) {
    QList<QRectF> frames;
    const qsizetype n = sizes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QSizeF size = sizes[i];
        QRectF frame;
        if (layoutType == 1) {
            // Column: full width, one under the other; the last reaches the bottom.
            const double top = i == 0 ? 0 : frames[i - 1].bottom() + padding;
            const double height = i == n - 1 ? bounds.height() - top : size.height();
            frame = QRectF(0, top, bounds.width(), i == 0 && n == 1 ? bounds.height() : height);
        } else {
            // Row: the first fills the height, the others are centred on it; the last reaches the
            // trailing edge.
            const double left = i == 0 ? 0 : frames[i - 1].right() + padding;
            const double width = i == n - 1 ? bounds.width() - left : size.width();
            if (i == 0) {
                frame = QRectF(0, 0, width, bounds.height());
            } else {
                const double centre = frames[0].center().y();
                frame = QRectF(left, centre - size.height() / 2, width, size.height());
            }
        }
        frames.append(frame);
    }
    return frames;
}

QSizeF QXRadioViewLayout::fittingSize(quint64 layoutType, double padding, const QList<QSizeF> &sizes) {
    if (sizes.isEmpty()) return {};
    double along = padding * double(sizes.size() - 1);
    double across = 0;
    for (const QSizeF &size : sizes) {
        along += layoutType == 1 ? size.height() : size.width();
        across = std::max(across, layoutType == 1 ? size.width() : size.height());
    }
    return layoutType == 1 ? QSizeF(across, along) : QSizeF(along, across);
}

// ---- the view -----------------------------------------------------------------------------------

QXRadioView::QXRadioView(QWidget *parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

QXRadioView::QXRadioView(quint64 layoutType, double padding, QWidget *parent)
    : QXRadioView(parent) {
    m_layoutType = layoutType;
    m_padding = padding;
}

void QXRadioView::setLayoutType(quint64 type) {
    m_layoutType = type;
    addLayout();
}

void QXRadioView::setPadding(double padding) {
    m_padding = padding;
    addLayout();
}

QXStatefulButton *QXRadioView::createButtonWithTitle(const QString &title) {
    QXStatefulButton *button = QXStatefulButton::initWithRadioButtonWithTitle(
        title, this, [this](QXStatefulButton *sender) { radioButtonValueChanged(sender); }, this);
    if (m_fontSize != 0) button->setFont(QXDigitFont(m_fontSize));
    return button;
}

void QXRadioView::addItemWithTitles(const QStringList &titles, ValueChanged valueChanged) {
    if (valueChanged) m_valueChangedBlock = std::move(valueChanged);
    for (const QString &title : titles) {
        QXStatefulButton *button = createButtonWithTitle(title);
        button->show();
        m_allButtons.append(button);
    }
    addLayout();
}

QList<QSizeF> QXRadioView::buttonSizes() const {
    QList<QSizeF> sizes;
    for (const QXStatefulButton *button : m_allButtons)
        sizes.append(QSizeF(button->sizeHint()));
    return sizes;
}

void QXRadioView::addLayout() {
    updateGeometry();
    if (m_allButtons.isEmpty()) return;
    const QList<QRectF> frames =
        QXRadioViewLayout::frames(m_layoutType, m_padding, buttonSizes(), QSizeF(size()));
    for (qsizetype i = 0; i < m_allButtons.size(); ++i)
        m_allButtons[i]->setGeometry(frames[i].toRect());
}

QSize QXRadioView::sizeHint() const {
    return QXRadioViewLayout::fittingSize(m_layoutType, m_padding, buttonSizes()).toSize();
}

void QXRadioView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    addLayout();
}

void QXRadioView::selectedDefaultItem(quint64 index) {
    if (index >= quint64(m_allButtons.size())) return;
    QXStatefulButton *button = m_allButtons[qsizetype(index)];
    m_lastSelectedButton = button;
    resetAllButtons();
    button->setState(QXStatefulStateOn);
}

void QXRadioView::radioButtonValueChanged(QXStatefulButton *button) {
    if (!button || button == m_lastSelectedButton) return;
    const qsizetype index = m_allButtons.indexOf(button);
    if (index < 0) return;
    selectedDefaultItem(quint64(index));
    if (m_valueChangedBlock) m_valueChangedBlock(button->title(), quint64(index));
}

void QXRadioView::resetAllButtons() {
    for (QXStatefulButton *button : m_allButtons)
        button->setState(QXStatefulStateOff);
}

bool QXRadioView::isSelectedState(const QXStatefulButton *button) const {
    return button && button == m_lastSelectedButton;
}
