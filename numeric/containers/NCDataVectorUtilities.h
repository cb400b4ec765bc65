#pragma once
// Interpolation of whole float vectors between two abscissas or onto a new
// grid, and the default assignment of observations to cross-validation
// groups.
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

namespace NCDataVectorUtilities {

// Element i: the value at abscissa x of the line through (x1, y1(i)) and
// (x2, y2(i)); with noExtrapolation, outside [x1, x2] the value at the
// nearer end. Abscissas closer than 2^-23 relative count as equal. y2 must
// have at least y1's size.
NCDataVector<float> InterPolate(float x1, float x2, const NCDataVector<float>& y1,
                                const NCDataVector<float>& y2, float x, bool noExtrapolation);

// The known curve (x(i), y(i)) at each abscissa of xNew, linear between the
// nearest known points with a present y; outside the known range the value
// of the outermost known point. Empty when x and y differ in size or when
// xNew, x or y has fewer than 2 elements.
NCDataVector<float> InterPolate(const NCDataVector<float>& xNew, const NCDataVector<float>& x,
                                const NCDataVector<float>& y);

}  // namespace NCDataVectorUtilities

// n elements, element i in group i mod groups (positions groups, 2 groups,
// ... in group 0). Fewer than one group is taken as one.
NCIntegralVector<int, -99> GetDeafultCVGroupsVector(int n, int groups);
