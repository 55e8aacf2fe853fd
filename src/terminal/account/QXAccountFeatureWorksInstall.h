// Registers the account works of the asset-analysis, trade-history and allocation areas with
// the account core.
#pragma once

void installAccountFeatureWorks();
