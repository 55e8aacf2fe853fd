// The plain page controller of the account, asset, analysis and style-setting pages: its view is
// a code-built 100 × 100 base view on the themed page background (C001), which its owner resizes.
#pragma once

#include "ui/views/QXViewController.h"

class QXBaseViewController : public QXViewController {
    Q_OBJECT
public:
    using QXViewController::QXViewController;

protected:
    void loadView() override;
};
