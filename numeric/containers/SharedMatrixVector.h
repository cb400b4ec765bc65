#pragma once
// A list of shared float matrices (one per component, round or the like),
// each released by the last of its holders.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "utilities/OvPointer.h"

using NCSharedMatrixVector = std::vector<OvPointer<NCDataMatrix<float>>>;
