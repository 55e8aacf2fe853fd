// The bound field of the screener conditions: a vertically centred field whose border turns
// the accent colour (C002) while the pointer is over it and back to C013 when it leaves.
#pragma once

#include "ui/controls/QXVerticalCenterTextField.h"

class QXFilterRangeTextField : public QXVerticalCenterTextField {
    Q_OBJECT
public:
    explicit QXFilterRangeTextField(QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
