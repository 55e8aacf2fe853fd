// Precompiled for widget targets: the core set plus Qt Gui and Widgets.
#pragma once
#include "qx_pch_core.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QWidget>
