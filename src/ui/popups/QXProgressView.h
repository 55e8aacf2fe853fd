// A thin progress bar: a rounded track and the filled part in front of it.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QWidget>

class QXProgressView : public QWidget {
    Q_OBJECT
public:
    explicit QXProgressView(QWidget *parent = nullptr);

    // 0 to 1; values outside are clamped, NaN counts as 0.
    double progress() const { return m_progress; }
    void setProgress(double progress);

    void setTrackColor(const APPColor &color);
    void setBarColor(const APPColor &color);
    QColor trackColor() const { return m_track.correctParam(); }
    QColor barColor() const { return m_bar.correctParam(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0;
    APPColor m_track;
    APPColor m_bar;
};
