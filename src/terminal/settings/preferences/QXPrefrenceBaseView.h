// The base of the rows of the settings pages: a plain view whose rows build and place their
// content in subInitalize(), run once after construction.
#pragma once

#include "ui/views/QXView.h"

#include <utility>

class QXPrefrenceBaseView : public QXView {
    Q_OBJECT
public:
    explicit QXPrefrenceBaseView(QWidget *parent = nullptr)
        : QXView(parent) {}
    explicit QXPrefrenceBaseView(const QRect &frame, QWidget *parent = nullptr)
        : QXView(frame, parent) {}

    // A row of class T made with a frame (and T's further arguments), its subInitalize() run
    // before it returns: a virtual cannot run from the base constructor, so it runs here.
    template <class T, class... Args> static T *withFrame(const QRect &frame, Args &&...args) {
        T *view = new T(std::forward<Args>(args)...);
        view->setGeometry(frame);
        view->subInitalizeIfNeeded();
        return view;
    }

    // Runs subInitalize() unless it has run.
    void subInitalizeIfNeeded() {
        if (m_subInitalized) return;
        m_subInitalized = true;
        subInitalize();
    }

protected:
    // Builds the row's content (empty here). Rows made with `new` call subInitalizeIfNeeded()
    // at the end of their own constructor.
    virtual void subInitalize() {}

private:
    bool m_subInitalized = false;
};
