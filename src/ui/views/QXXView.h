// Plain base views that fix a few settings once, so owners only add content:
//
// - QXXView: the base of the order ticket views; with bannedMouseClick every click inside it
//   reaches the view itself, none of its children (QXView's overlay).
// - QXXBox: a container with a layer that is clear, without border or rounding until the owner
//   fills it (setApp_fillColor).
// - QXXCollectionView: a list with a clear background, the thin overlay scroll bars, one row
//   selected at a time and, once something is selected, never nothing; no focus frame.
// - qx_resetToolTips: nudges a scroll area 10 points down and back 0.1 s later, so that the
//   tool tip under a still pointer is looked up again after the rows were reloaded.
#pragma once

#include "ui/views/QXLayer.h"
#include "ui/views/QXView.h"

#include <QListView>
#include <QWidget>

class QAbstractScrollArea;

class QXXView : public QXView {
    Q_OBJECT
public:
    using QXView::QXView;
};

class QXXBox : public QWidget, public QXLayerHost {
    Q_OBJECT
public:
    explicit QXXBox(QWidget *parent = nullptr);

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QXLayer m_layer;
};

class QXXCollectionView : public QListView {
    Q_OBJECT
public:
    explicit QXXCollectionView(QWidget *parent = nullptr);

protected:
    // A press on empty space, or a Ctrl-press on the selected row, leaves the selection as it is.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
};

// The delay before the nudge.
inline constexpr qint64 kQXResetToolTipsDelayMs = 100;
// Scrolls to y + 10 and then to (the position reached) − 10, on the main thread 0.1 s later;
// nothing when the area is gone by then.
void qx_resetToolTips(QAbstractScrollArea *area);
