// Keyboard focus of our views: the key-view flag and the focus frame.
//
// A view whose flag is on takes keyboard focus (Tab and click); while it has it, its focus frame
// sits in its parent behind it, 2 points larger on every side. The frame is made on first
// request and kept with the view.
#pragma once

#include <functional>

class QWidget;

// The key-view flag; off when never set. Setting it also sets the view's focus policy
// (strong focus when on, no focus when off).
bool canBeKeyView(const QWidget *view);
void setCanBeKeyView(QWidget *view, bool canBeKeyView);

// The view's focus frame, made on first request (hidden, zero-sized) and kept with the view.
QWidget *focusView(QWidget *view);
// Shows the focus frame in the view's parent, behind the view. A view without parent shows none.
void becomeKeyView(QWidget *view);
// Hides the focus frame.
void resignKeyView(QWidget *view);

// Makes the focus frames (the base views install theirs). Without one, a plain themed frame is
// made: background C001, a one-point C516 border and corners of radius 3.
void setFocusViewFactory(std::function<QWidget *(QWidget *parent)> factory);
