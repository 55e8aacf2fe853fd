// The JSON mapping module in one include: mapper and key paths, mappable models and collections,
// value coercion, transforms and field mapping operations.
#pragma once

#include "core/utilities/JSONObjectCoercion.h"
#include "core/utilities/JSONObjectMapField.h"
#include "core/utilities/JSONObjectMappable.h"
#include "core/utilities/JSONObjectMapper.h"
#include "core/utilities/JSONObjectTransforms.h"
