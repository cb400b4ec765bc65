#pragma once
// Start scores for the NIPALS components of a complete table from a few
// rounds of block power iteration: eight vectors at a time through the
// matrix (SkinnyProducts.h: one read serves all eight) and a Rayleigh-Ritz
// step on the small problem they span. The k-th Ritz score vector, scaled
// to its singular value, is close to the k-th component's scores, so that
// NIPALS started there needs a few iterations instead of one per halving of
// the distance to the next component, each a read of the table. The fit's
// fixed point and convergence test stay NIPALS's own: the start only
// changes how soon it is reached. The vectors do not depend on the number
// of threads.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

namespace PCABlockStart {

// The number of vectors iterated side by side.
inline constexpr int kBlock = 8;
// Ritz vectors offered as starts: the last ones of the block converge the
// slowest, so they are not offered.
inline constexpr int kOffered = 5;

// Whether E (N x K) is a table the block start is made for: complete, and
// large enough that a few block passes cost less than the iterations they
// save.
bool Applies(const NCDataMatrix<float>& E);

// The start scores of the next kOffered components of E, largest first
// (each N values); a component that does not stand clear of its neighbours
// (a flat stretch of the spectrum) gets an empty vector, to start from the
// start column. The whole list is empty when the starts cannot be formed (a
// block that collapses, a number out of range).
std::vector<NCDataVector<float>> StartScores(const NCDataMatrix<float>& E);

}  // namespace PCABlockStart
