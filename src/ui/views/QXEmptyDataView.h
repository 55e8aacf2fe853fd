// The placeholder a list or panel shows when it has nothing to show: an illustration, a tip
// under it and, optionally, extra views (a button, a link) under the tip, centred in a column.
//
// The view lets the mouse through to what lies behind it (the list keeps scrolling and taking
// clicks) until allowedClick is set: extra views take clicks only from then on.
#pragma once

#include "ui/views/QXView.h"

#include <QFont>
#include <QImage>
#include <QPointer>

class QLabel;
class QVBoxLayout;

class QXEmptyDataView : public QXView {
    Q_OBJECT
public:
    explicit QXEmptyDataView(QWidget *parent = nullptr);
    QXEmptyDataView(const QImage &image, const QString &tips, QWidget *parent = nullptr);

    static QXEmptyDataView *emptyViewWithImage(const QImage &image, const QString &tips);
    // The standard "no data" placeholder.
    static QXEmptyDataView *commonEmptyView();
    // A hidden "not supported" placeholder with the text; the owner shows it when needed.
    static QXEmptyDataView *unSupportWith(const QString &text);
    // unSupportWith() saying that account groups cannot use the component.
    static QXEmptyDataView *notSupportInstitutionGroup();

    // The tip's weight on a screen of this scale: thin below 2, regular from 2 on.
    static QFont::Weight tipFontWeightForScale(double scale);

    QLabel *imageView();
    QLabel *tipsLabel();
    QWidget *container();
    QWidget *extraTipsView() const { return m_extraTipsView; }

    void setImage(const QImage &image);
    // A null text (none) shows "--".
    void setTipString(const QString &tips);
    // Appends the view under the tip (and under earlier extra views); null is ignored.
    void setExtraTipsView(QWidget *view);

    bool allowedClick() const { return m_allowedClick; }
    void setAllowedClick(bool allowed);

protected:
    void customized() override;

private:
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_tipsLabel;
    QPointer<QWidget> m_container;
    QVBoxLayout *m_containerLayout = nullptr;
    QPointer<QWidget> m_extraTipsView;
    bool m_allowedClick = false;
};
