// One module item of the main tab bar: the module's image above its title. The selected item
// shows the highlighted image and the title in C110; the others the normal image and C103, and
// the highlighted look while hovered. A press and release on the item reports a click; moving
// the pressed pointer past the drag distance asks for a drag instead.
#pragma once

// The rules pull in the value types, which moc cannot read; it needs none of them.
#ifndef Q_MOC_RUN
#include "terminal/app/shell/QXMainTabModel.h"
#endif

#include <QPoint>
#include <QWidget>

class QXMainTabbarItemView : public QWidget {
    Q_OBJECT
public:
    // Item sizes: 50 × 60 in Chinese, 70 × 60 in English.
    static QSize itemSize(bool english) { return {english ? 70 : 50, 60}; }
    // The module image, 10 below the top and centred; the title 4 below it.
    static constexpr int imageSide = 22;

    explicit QXMainTabbarItemView(const QXMainTabItem &item, bool english, QWidget *parent = nullptr);

    const QXMainTabItem &item() const { return m_item; }
    QXMainModuleName moduleName() const { return m_item.moduleName; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }
    // The title shown (the localised title key, empty when the table lacks it).
    QString title() const { return m_title; }
    // 12 points, one smaller in English.
    double fontSize() const { return m_english ? 11 : 12; }
    // The image accessor of the current look.
    QString currentImageAccessor() const;

signals:
    void clicked();
    void dragRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QXMainTabItem m_item;
    QString m_title;
    bool m_english = false;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
    QPoint m_pressPosition;
};
