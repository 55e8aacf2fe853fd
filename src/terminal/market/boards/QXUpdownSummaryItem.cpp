#include "terminal/market/boards/QXUpdownSummaryItem.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QHBoxLayout>
#include <QLabel>

QXUpdownSummaryItem::QXUpdownSummaryItem(int alignment, QWidget *parent)
    : QXCustomBox(QRect(0, 0, 100, 30), parent)
    , m_alignment(alignment) {
    m_titleLabel = new QLabel(QStringLiteral("--"), this);
    m_titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    setApp_textColor(m_titleLabel, QXPalette::C101());
    m_titleLabel->setFont(QXDigitFontWithWeight(13, QFont::Normal));

    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    if (alignment == 0) {
        row->setContentsMargins(10, 0, 0, 0);
        row->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
        row->addStretch(1);
    } else if (alignment == 2) {
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
        row->addStretch(1);
    } else {
        row->setContentsMargins(0, 0, 10, 0);
        row->addStretch(1);
        row->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    }
}
