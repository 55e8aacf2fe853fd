// The file types an open or save panel allows, as QXUTType values.
//
// The types are kept on the dialog (its "qx_allowedFileTypes" property holds their panel texts
// in order) and the dialog's name filters are set from them, so the panel lists only files of
// those types and a save panel adds the first type's extension to a bare name.
#pragma once

#include "core/utilities/QXUTType.h"

#include <QList>

#include <optional>

class QFileDialog;

class QXFileTypes {
public:
    // The allowed types in the order they were set; nothing when every type is allowed (never
    // set, set to nothing, or set to an empty list). A text that is none of the four
    // well-known ones reads as a file name extension.
    static std::optional<QList<QXUTType>> qx_allowedFileTypes(const QFileDialog *panel);
    // Allows only `types` (nothing, or an empty list: every type). A null panel is ignored.
    static void setQx_allowedFileTypes(QFileDialog *panel, const std::optional<QList<QXUTType>> &types);

    // The dynamic property holding the panel texts.
    static const char *propertyName() { return "qx_allowedFileTypes"; }
};
