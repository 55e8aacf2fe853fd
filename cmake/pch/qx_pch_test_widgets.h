// Precompiled for widget test suites: the widget set and the test set.
#pragma once
#include "qx_pch_test.h"
#include "qx_pch_widgets.h"
