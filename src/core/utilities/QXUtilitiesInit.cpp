#include "core/utilities/QXUtilitiesInit.h"

#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXXApp.h"

void utilitiesInit() {
    QXXApp::load();
    QXLanguageUtil::load();
}
