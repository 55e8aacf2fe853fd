#include "ui/popups/QXTitledPopupView.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

QXTitledPopupViewBase::QXTitledPopupViewBase(const QString &title, qreal width)
    : QXView(nullptr)
    , m_title(title) {
    m_width = width;
}

QXXLabel *QXTitledPopupViewBase::titleLabel() {
    if (!m_titleLabel) {
        m_titleLabel = QXXLabel::labelWithString(m_title);
        m_titleLabel->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        m_titleLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        setApp_textColor(m_titleLabel, QXPalette::C101());
    }
    return m_titleLabel;
}

QXPopupView *QXTitledPopupViewBase::comboBox() {
    if (!m_comboBox) {
        m_comboBox = QXView::make<QXPopupView>(QXPopupViewMode::single, QXPopupViewStyle::border, false);
        // Inside the row it takes the row's height.
        m_comboBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_comboBox->setFixedWidth(static_cast<int>(std::lround(m_width)));
        QPointer<QXTitledPopupViewBase> self(this);
        m_comboBox->setSelectedValueChangedBlock([self](const QXPopupViewItemList &values) {
            if (self) self->listDidSelectValues(values);
        });
        // Taken when the control comes on screen.
        m_comboBox->setBorderColor(QXPalette::C042());
    }
    return m_comboBox;
}

QWidget *QXTitledPopupViewBase::stackView() {
    if (!m_stackView) {
        m_stackView = new QWidget(this);
        auto *row = new QHBoxLayout(m_stackView);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(titleLabel());
        row->addWidget(comboBox());
        row->addStretch(1);
    }
    return m_stackView;
}

void QXTitledPopupViewBase::setupViewsWithItems(const QXPopupViewItemList &items,
                                                const QXPopupViewItem &selectedValue) {
    QXPopupView *list = comboBox();
    list->reload(items);
    list->setSelectedValues(selectedValue ? QXPopupViewItemList{selectedValue} : QXPopupViewItemList{});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stackView());
}

QSize QXTitledPopupViewBase::sizeHint() const {
    const QSize natural = QXView::sizeHint();
    return {natural.width(), 22};
}
