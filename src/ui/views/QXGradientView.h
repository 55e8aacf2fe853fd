// The price flash over a quote cell, and the two-part rise/fall ratio bar.
//
// QXGradientView: startAnimationWithColor shows the colour through a mask that is clear over
// the left half and rises towards the right edge (half strength there), fading in over 0.3 s
// and out again. A flash that is running is not restarted; stopAnimation ends it at once.
//
// QXPercentView: the left part in the rise colour, one point of gap, the rest in the fall
// colour; the left part's share of the width is risePercent, kept within 0…1 (NaN: 0.5).
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXView.h"

#include <QPointer>

class QVariantAnimation;

class QXGradientView : public QXView {
    Q_OBJECT
public:
    static constexpr int kFlashDurationMs = 300;
    static constexpr int kFadeOutDurationMs = 250;

    explicit QXGradientView(QWidget *parent = nullptr);
    explicit QXGradientView(const QRect &frame, QWidget *parent = nullptr);

    void startAnimationWithColor(const QColor &color);
    void stopAnimation();

    bool animating() const { return m_animating; }
    void setAnimating(bool animating) { m_animating = animating; }
    // The mask's opacity now (0 at rest, 1 at the end of the fade-in).
    qreal maskOpacity() const { return m_opacity; }
    // The running fade-in or fade-out (tests move it to its end); null at rest.
    QVariantAnimation *runningAnimation() const;

    // The mask's alpha at a fraction of the width (0 = left edge, 1 = right edge), before the
    // opacity: stops 0, 0, 0.5, 1.5 and 2 of clear, clear, clear, white, white.
    static qreal maskAlpha(qreal fraction);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setupGradient();
    void fadeOut();

    bool m_animating = false;
    qreal m_opacity = 0;
    QPointer<QVariantAnimation> m_fadeIn;
    QPointer<QVariantAnimation> m_fadeOut;
};

class QXPercentView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 1;

    explicit QXPercentView(QWidget *parent = nullptr);

    double risePercent() const { return m_risePercent; }
    // Clamped to 0…1; NaN becomes 0.5.
    void setRisePercent(double percent);
    static double clampedPercent(double percent);
    // The left part's width in a bar of `width` points (pure).
    static qreal leftWidth(qreal width, double percent) { return width * clampedPercent(percent); }

    QXView *leftView();
    QXView *rightView();
    void setLeftView(QXView *view);
    void setRightView(QXView *view);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();

    double m_risePercent = 0.5;
    QPointer<QXView> m_leftView;
    QPointer<QXView> m_rightView;
    APPColor m_shownRise, m_shownFall;
};
