#include "ui/views/QXGridLabelView.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

QSizePolicy gridLabelTilePolicy() {
    // The columns share the width by their (equal) stretch alone, whatever the texts.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

} // namespace

// ---- QXGridLabelViewBaseItemView ------------------------------------------------------------------

QXGridLabelViewBaseItemView::QXGridLabelViewBaseItemView(QWidget *parent)
    : QXView(parent) {
    setApp_backgroundColor(this, QXPalette::C065());
    setApp_borderColor(this, QXPalette::C002());
    qxLayer().cornerRadius = 8;
    qxLayer().borderWidth = 0;
    setMinimumHeight(minimumTileHeight);
    setSizePolicy(gridLabelTilePolicy());
}

QXXLabel *QXGridLabelViewBaseItemView::label() {
    if (!m_label) {
        m_label = new QXXLabel(this);
        m_label->setWordWrap(true);
        // The tile takes the clicks.
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    return m_label;
}

void QXGridLabelViewBaseItemView::setDataObject(const QXGridLabelViewItemPtr &item) {
    m_dataObject = item;
    if (!item) return;
    label()->setText(item->title());
    setOwnSelected(item->selected());
}

void QXGridLabelViewBaseItemView::setSelected(bool selected) {
    if (m_dataObject) m_dataObject->setSelected(selected);
    setOwnSelected(selected);
}

void QXGridLabelViewBaseItemView::setOwnSelected(bool selected) {
    m_selected = selected;
    selectedDidChange();
    update();
}

void QXGridLabelViewBaseItemView::setVisible(bool visible) {
    QXView::setVisible(visible);
    if (isHidden() && m_label) m_label->setText(QString());
}

void QXGridLabelViewBaseItemView::mousePressEvent(QMouseEvent *event) {
    event->accept();
    // The action may reload the grid or select tiles; the tile itself lives on (tiles are reused).
    const QPointer<QXGridLabelViewBaseItemView> self(this);
    if (const QXGridLabelViewItemPtr item = m_dataObject) item->performAction();
    if (self) setOwnSelected(!m_selected);
}

// ---- radio tile ------------------------------------------------------------------------------------

QXGridLabelViewRadioItemView::QXGridLabelViewRadioItemView(QWidget *parent)
    : QXGridLabelViewBaseItemView(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(radioImageView(), 0, Qt::AlignVCenter);
    row->addWidget(label(), 1, Qt::AlignVCenter);
    selectedDidChange();
}

QLabel *QXGridLabelViewRadioItemView::radioImageView() {
    if (!m_radioImageView) {
        m_radioImageView = new QLabel(this);
        m_radioImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_image(m_radioImageView, QXImages::appImage(QXImages::radioButtonUnselectedNormalImage()));
    }
    return m_radioImageView;
}

void QXGridLabelViewRadioItemView::selectedDidChange() {
    const QImage image = isSelected() ? QXImages::radioButtonSelectedNormalImage()
                                      : QXImages::radioButtonUnselectedNormalImage();
    setApp_image(radioImageView(), QXImages::appImage(image));
    qxLayer().borderWidth = isSelected() ? 1 : 0;
}

// ---- checkbox tile ---------------------------------------------------------------------------------

QXGridLabelViewCheckboxItemView::QXGridLabelViewCheckboxItemView(QWidget *parent)
    : QXGridLabelViewBaseItemView(parent) {
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(10, 8, 10, 8);
    label()->setAlignment(Qt::AlignCenter);
    box->addWidget(label(), 1, Qt::AlignVCenter);
    checkboxImageView();
    selectedDidChange();
}

QLabel *QXGridLabelViewCheckboxItemView::checkboxImageView() {
    if (!m_checkboxImageView) {
        m_checkboxImageView = new QLabel(this);
        m_checkboxImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QImage image = QXImages::safeImageNamed(QStringLiteral("selectedAlien_n"));
        m_checkboxImageView->setPixmap(QPixmap::fromImage(image));
        m_checkboxImageView->resize(m_checkboxImageView->sizeHint());
        m_checkboxImageView->hide();
    }
    return m_checkboxImageView;
}

void QXGridLabelViewCheckboxItemView::selectedDidChange() {
    checkboxImageView()->setVisible(isSelected());
    checkboxImageView()->raise();
    qxLayer().borderWidth = isSelected() ? 1 : 0;
}

void QXGridLabelViewCheckboxItemView::resizeEvent(QResizeEvent *event) {
    QXGridLabelViewBaseItemView::resizeEvent(event);
    QLabel *check = checkboxImageView();
    check->move(width() - check->width(), 0);
}

// ---- QXGridLabelView -------------------------------------------------------------------------------

QXGridLabelView::QXGridLabelView(const QXGridLabelConfig &config, TileFactory tileFactory, QWidget *parent)
    : QXView(parent)
    , m_columnCount(effectiveColumnCount(config.columnCount))
    , m_margin(config.margin)
    , m_edgeInsets(config.edgeInsets)
    , m_tileFactory(std::move(tileFactory)) {}

QList<QXGridLabelCell> QXGridLabelView::cells(qsizetype tileCount, qint64 columnCount) {
    QList<QXGridLabelCell> result;
    const qint64 columns = effectiveColumnCount(columnCount);
    if (tileCount <= 0) return result;
    const qint64 rows = (tileCount + columns - 1) / columns;
    for (qint64 row = 0; row < rows; ++row) {
        for (qint64 column = 0; column < columns; ++column) {
            const qint64 index = row * columns + column;
            result.append({int(row), int(column), index < tileCount ? int(index) : -1});
        }
    }
    return result;
}

void QXGridLabelView::reloadItems(const QList<QXGridLabelViewItemPtr> &items) {
    m_items = items;

    // Nothing of the previous layout stays in the grid.
    delete m_grid;
    m_grid = nullptr;
    qDeleteAll(m_placeholders);
    m_placeholders.clear();
    for (QXGridLabelViewBaseItemView *tile : std::as_const(m_views))
        tile->hide();

    QList<QXGridLabelViewBaseItemView *> used;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i >= m_views.size()) {
            QXGridLabelViewBaseItemView *tile = m_tileFactory ? m_tileFactory() : nullptr;
            if (!tile) tile = new QXGridLabelViewBaseItemView;
            tile->setParent(this);
            tile->hide();
            m_views.append(tile);
        }
        m_views[i]->setDataObject(m_items[i]);
        used.append(m_views[i]);
    }
    if (used.isEmpty()) return;

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(int(m_edgeInsets.left), int(m_edgeInsets.top), int(m_edgeInsets.right),
                               int(m_edgeInsets.bottom));
    m_grid->setHorizontalSpacing(int(m_margin));
    m_grid->setVerticalSpacing(int(m_margin));
    for (const QXGridLabelCell &cell : cells(used.size(), m_columnCount)) {
        QWidget *widget = nullptr;
        if (cell.tile >= 0) {
            widget = used[cell.tile];
        } else {
            auto *placeholder = new QXView(this);
            placeholder->setSizePolicy(gridLabelTilePolicy());
            m_placeholders.append(placeholder);
            widget = placeholder;
        }
        widget->setObjectName(QStringLiteral("VFLObj%1").arg(cell.row * m_columnCount + cell.column));
        m_grid->addWidget(widget, cell.row, cell.column);
        widget->show();
    }
    for (int column = 0; column < m_columnCount; ++column)
        m_grid->setColumnStretch(column, 1);
}

void QXGridLabelView::setSelected(bool selected, const QXGridLabelViewItemPtr &item) {
    if (!item) return;
    const QVariant identifier = item->identifier();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (!m_items[i] || m_items[i]->identifier() != identifier) continue;
        if (i < m_views.size()) m_views[i]->setSelected(selected);
        return;
    }
}
