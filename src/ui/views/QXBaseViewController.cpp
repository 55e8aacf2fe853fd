#include "ui/views/QXBaseViewController.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXView.h"

void QXBaseViewController::loadView() {
    // Always a fresh plain view at (0, 0, 100, 100), whatever frame the controller was given: the
    // page is sized by its owner.
    QWidget *view = QXView::instanceWithFrame(QRect(0, 0, 100, 100));
    setQx_backgroundColor(view, QXPalette::C001());
    setView(view);
}
