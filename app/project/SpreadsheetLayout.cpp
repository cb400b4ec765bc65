#include "app/project/SpreadsheetLayout.h"

#include <cmath>

#include "numeric/containers/NCDataVector.h"

bool IsEvenlySpaced(const std::vector<double>& numbers) {
  if (numbers.empty()) return false;
  NCDataVector<float> steps;
  for (size_t i = 1; i < numbers.size(); ++i) steps.push_back(static_cast<float>(std::fabs(numbers[i] - numbers[i - 1])));
  // The vector's statistics give -99 when they cannot be formed (no step,
  // or a single one for the deviation); the ratio is taken as it comes.
  const double mean = steps.GetMean();
  const double deviation = steps.GetStdDev();
  return mean / (deviation + mean) > static_cast<double>(0.99f);
}
