#pragma once
// Fills the missing cells of an X block (and, when asked, of the Y block
// too) with the reconstruction of a PLS model fitted on the incomplete
// data; the number of components is chosen by cross-validation and by the
// gain in explained Y.
#include "numeric/containers/NCDataMatrix.h"

// Replaces every -99 of X by its estimate, present values untouched; with
// both, then does the same for Y with the roles exchanged (on the completed
// X). An NCError other than the end of the component search (level 1), for
// instance a break, passes to the caller.
void PLSMissingValueEstimator(NCDataMatrix<float>& X, NCDataMatrix<float>& Y, bool both);
