// Test main for non-UI suites. It is compiled into each suite and installs the hooks of the
// domains that suite links, in layer order, so the tests run with the program's wiring (a test
// replaces a hook for its scope with QXHook::override). No screen here: the interface area's
// hooks are left to the widget suites (main_ui.cpp).
#include <gtest/gtest.h>

#include <QCoreApplication>

#ifdef QX_LINKED_QX_CORE
#include "core/QXCoreInstall.h"
#endif
#ifdef QX_LINKED_QX_NET
#include "net/QXNetInstall.h"
#endif
#ifdef QX_LINKED_QX_DATA
#include "data/QXDataInstall.h"
#endif
#ifdef QX_LINKED_QX_DIAGNOSTICS
#include "diagnostics/QXDiagnosticsInstall.h"
#endif

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
#ifdef QX_LINKED_QX_CORE
    installCoreHooks();
#endif
#ifdef QX_LINKED_QX_NET
    installNetHooks();
#endif
#ifdef QX_LINKED_QX_DATA
    installDataHooks();
#endif
#ifdef QX_LINKED_QX_DIAGNOSTICS
    installDiagnosticsHooks();
#endif
    return RUN_ALL_TESTS();
}
