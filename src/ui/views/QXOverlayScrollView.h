// A scroll view whose scrollers always float over the content, whatever style a caller (or a
// change of the desktop's preference) asks for. Our scroll views already lay their themed
// scrollers over the viewport; this one also refuses the legacy style, where the bars would
// take room beside the content. The main tab bar scrolls its column of modules in one.
#pragma once

#include "ui/views/QXScrollView.h"

enum class QXScrollerStyle : int { legacy = 0, overlay = 1 };

class QXOverlayScrollView : public QXScrollView {
    Q_OBJECT
public:
    explicit QXOverlayScrollView(QWidget *parent = nullptr);

    // Always overlay.
    QXScrollerStyle scrollerStyle() const { return QXScrollerStyle::overlay; }
    // Whatever is asked, the view keeps the overlay style: a scroller of the legacy kind (one that
    // is laid out beside the content) is replaced by a floating one.
    void setScrollerStyle(QXScrollerStyle style);
};
