#pragma once
// Layout detection of imported spreadsheets: how rows and columns of a sheet
// are proposed as identifiers and data.
#include <vector>

// Whether the numbers step evenly, as a wavelength axis does: the mean of the
// absolute differences of neighbours divided by their standard deviation
// plus that mean is above 0.99. An empty list is not evenly spaced.
bool IsEvenlySpaced(const std::vector<double>& numbers);
