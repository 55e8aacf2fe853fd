// The interface language.
#pragma once

#include <QtGlobal>

enum QXLanguageType : quint64 {
    // Not recognised; only QXLanguageUtil::typeWithLanguageAbbreviation() gives it.
    QXLanguageTypeNone = 0,
    QXLanguageTypeSimplifiedChinese = 1,
    QXLanguageTypeTraditionalChinese = 2,
    QXLanguageTypeEnglish = 3,
};
