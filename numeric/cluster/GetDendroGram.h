#pragma once
// Agglomerative hierarchical clustering of the rows of a matrix: the two
// nearest clusters are merged again and again, as the distance calculator
// finds them, until one is left. Each row is an item (item k is row k); its
// columns are its coordinates, -99 marking a missing one.
//
// A stream source given as cache keeps finished trees under a name made of
// the data and the calculator, so that the same clustering is computed once.
#include "platform/classlib/CString.h"

template <typename T>
class NCDataMatrix;
class NCProgress;
class OvStreamSource;

namespace DendroGram {

class ClusterDistanceCalculator;
class DendroGramNode;

// The root of a new tree owned by the caller (release it with Destroy()),
// its children sorted by size. progress and cache may be null. Raises
// NCError (also ClusterAllocationError) and then returns no tree and
// stores nothing.
DendroGramNode* GetDendroGram(const NCDataMatrix<float>& data, ClusterDistanceCalculator& calculator,
                              NCProgress* progress, OvStreamSource* cache);

// "Dendro_<rows>_<columns>_<MD5 of the stored values and the calculator's
// identifier>".
CString GetCacheStreamName(const NCDataMatrix<float>& data, const ClusterDistanceCalculator& calculator);

// Refuses data with a row of more than half its cells missing, or with two
// rows that share fewer than about sqrt(columns) non-missing columns.
void CheckClusterData(const NCDataMatrix<float>& data);

}  // namespace DendroGram
