// A flat horizontal progress bar: a track in one colour and a fill from the left edge whose width
// is the progress times the bar's width.
//
// The progress is kept as given, not clamped: above 1 the fill is wider than the bar (the bar
// clips it), NaN counts as 0, and a negative value is kept but paints an empty fill. Both colours
// are themed (track C016, fill C002 unless set). With needCornerRadius both ends of track and fill
// are rounded by half the bar's height.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXView.h"

#include <QPointer>

class QXProgressView : public QXView {
    Q_OBJECT
public:
    explicit QXProgressView(QWidget *parent = nullptr);
    explicit QXProgressView(const QRect &frame, QWidget *parent = nullptr);

    // The fill's width for a bar `barWidth` wide: barWidth × progress, never below 0.
    static qreal fillWidth(qreal barWidth, double progress);
    // Half the height with rounded ends, else 0.
    static qreal cornerRadius(qreal height, bool needCornerRadius);

    double progress() const { return m_progress; }
    void setProgress(double progress);

    bool needCornerRadius() const { return m_needCornerRadius; }
    void setNeedCornerRadius(bool need);

    APPColor normalColor() const { return m_normalColor; }
    void setNormalColor(const APPColor &color);
    APPColor tintColor() const { return m_tintColor; }
    void setTintColor(const APPColor &color);
    // The same as setNormalColor and setTintColor (older callers).
    void setTrackColor(const APPColor &color) { setNormalColor(color); }
    void setBarColor(const APPColor &color) { setTintColor(color); }
    // The colours shown now.
    QColor trackColor() const { return m_normalColor.correctParam(); }
    QColor barColor() const { return m_tintColor.correctParam(); }

    // The fill, made on first use.
    QXView *tintView();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setup();
    void layoutTint();

    bool m_needCornerRadius = false;
    APPColor m_normalColor;
    APPColor m_tintColor;
    double m_progress = 0;
    QPointer<QXView> m_tintView;
};
