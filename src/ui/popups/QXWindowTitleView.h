// The title strip of windows that draw their own title area: a C004 strip with the title centred
// in C101, 13-point digit font. Dragging it moves its window; a double click zooms the window (or
// brings it back to its size).
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXView.h"

#include <QFont>
#include <QString>

class QLabel;

class QXWindowTitleView : public QXView {
    Q_OBJECT
public:
    explicit QXWindowTitleView(QWidget *parent = nullptr);

    QString stringValue() const;
    void setStringValue(const QString &title);
    void setTextColor(const APPColor &color);
    void setFont(const QFont &font);
    void setAlignment(Qt::Alignment alignment);
    void setBackgroundColor(const APPColor &color);
    QLabel *titleLabel() const { return m_label; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QLabel *m_label = nullptr;
};
