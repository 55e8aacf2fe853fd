// The base of the rows of the settings pages: a plain view whose rows build and place their
// content in subInitalize(), run once after construction.
#pragma once

#include "ui/views/QXView.h"

class QXPrefrenceBaseView : public QXView {
    Q_OBJECT
public:
    explicit QXPrefrenceBaseView(QWidget *parent = nullptr)
        : QXView(parent) {}

protected:
    // Builds the row's content (empty here). A virtual cannot run from the base constructor:
    // each row calls it at the end of its own.
    virtual void subInitalize() {}
};
