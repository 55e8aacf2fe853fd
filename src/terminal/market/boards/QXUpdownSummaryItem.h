// One cell of the up/down summary grid: a 100 × 30 box on C001 without a border, showing one
// text ("--" until its owner sets one) at the left (10 in), at the right (10 in) or centred,
// always centred vertically.
#pragma once

#include "ui/views/QXBox.h"

#include <QLabel>
#include <QPointer>

class QXUpdownSummaryItem : public QXCustomBox {
    Q_OBJECT
public:
    // 0 left, 2 centre, any other value (1 among them) right.
    explicit QXUpdownSummaryItem(int alignment, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    int alignment() const { return m_alignment; }
    QSize sizeHint() const override { return QSize(100, 30); }

private:
    int m_alignment = 0;
    QPointer<QLabel> m_titleLabel;
};
