// The vector-level NIPALS regressions: the coefficient b of v2 = b v1 over
// the positions where both are present, plain or with the denominator
// bounded below by a third of v1's whole sum of squares, so that a few
// present pairs cannot make the coefficient explode.
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/linalg/KernelSupport.h"

namespace {

// The floored coefficient from the three sums.
double Floored(double cross, double pairs, double all) {
  // The marker has to be caught before the division: -99 over a floor of 3 would come out as -33,
  // an ordinary looking coefficient.
  if (cross == NCMisVal<double> || pairs == NCMisVal<double>) return NCMisVal<double>;
  double denominator = pairs;
  // With v1 = (1, 2, 2) and only the first position paired, pairs is 1 and all is 9, so the floor
  // is 3. A cross product of 6 then gives 2 instead of 6. The floor only enlarges the denominator,
  // so it shrinks the coefficient and cannot change its sign.
  const double floor = all * (1.0 / 3.0);
  if (floor > denominator) denominator = floor;
  return cross / denominator;
}

}  // namespace

// Collects the sums that every regression here divides. v2 may be longer than this vector, and its
// surplus entries are ignored. With groups above 1 the group named is kept out; otherwise group
// has no effect.
template <typename T>
void NCDataVector<T>::Calculate_V1txV2_and_V1txV1(double& cross, double& pairsSS, double& allSS,
                                                  const NCDataVector& v2, int group, int groups) const {
  if (v2.vecSize < vecSize) NCThrowDimensionMismatch("Calculate_V1txV2_and_V1txV1");
  bool anyPair = false;
  // Vectors without missing values let the kernel skip the marker tests, so numMisVal must match
  // the data.
  const bool skipA = numMisVal > 0;
  const bool skipB = v2.numMisVal > 0;
  if (groups > 1)
    NCPairSums(data, v2.data, vecSize, skipA, skipB, NCModuloExclusion{group, groups}, cross, pairsSS, allSS,
               anyPair);
  else
    NCPairSums(data, v2.data, vecSize, skipA, skipB, NCNoExclusion{}, cross, pairsSS, allSS, anyPair);
  // Cross and pairsSS turn into the marker together when no pair was found or the denominator is
  // too small to divide by. allSS keeps its value, so callers test the other two.
  if (!anyPair || pairsSS < NCTinyDenominator) cross = pairsSS = NCMisVal<double>;
}

// The same sums with the excluded positions picked by a group number per position instead of a
// modulo pattern. The group vector must be at least as long as this one, since its bare pointer
// carries no length.
template <typename T>
void NCDataVector<T>::Calculate_V1txV2_and_V1txV1(double& cross, double& pairsSS, double& allSS,
                                                  const NCDataVector& v2,
                                                  const NCIntegralVector<int, -99>& groupVector,
                                                  int excludedGroup) const {
  if (v2.vecSize < vecSize || groupVector.size() < vecSize) NCThrowDimensionMismatch("Calculate_V1txV2_and_V1txV1");
  bool anyPair = false;
  NCPairSums(data, v2.data, vecSize, numMisVal > 0, v2.numMisVal > 0,
             NCGroupVectorExclusion{groupVector.GetPtr(), excludedGroup}, cross, pairsSS, allSS, anyPair);
  if (!anyPair || pairsSS < NCTinyDenominator) cross = pairsSS = NCMisVal<double>;
}

// The plain least-squares slope through the origin: v1 = (1, 2) and v2 = (3, 6) give 15 / 5 = 3.
// Arguments 1, 1 mean that nothing is excluded. Without the marker test, -99 / -99 would return a
// slope of 1.
template <typename T>
double NCDataVector<T>::Regress(const NCDataVector& v2) const {
  double cross, pairs, all;
  Calculate_V1txV2_and_V1txV1(cross, pairs, all, v2, 1, 1);
  if (cross == NCMisVal<double> || pairs == NCMisVal<double>) return NCMisVal<double>;
  return cross / pairs;
}

// As Regress, but divided in Floored, so the two agree whenever the paired squares make up at
// least a third of the whole.
template <typename T>
double NCDataVector<T>::SpecialNipalsRegressFix(const NCDataVector& v2) const {
  double cross, pairs, all;
  Calculate_V1txV2_and_V1txV1(cross, pairs, all, v2, 1, 1);
  return Floored(cross, pairs, all);
}

// The floored coefficient with one group of positions left out; groups of 1 or less leaves nothing
// out and gives the result of SpecialNipalsRegressFix.
template <typename T>
double NCDataVector<T>::SpecialNipalsRegressFixWithExclude(const NCDataVector& v2, int group, int groups) const {
  double cross, pairs, all;
  Calculate_V1txV2_and_V1txV1(cross, pairs, all, v2, group, groups);
  return Floored(cross, pairs, all);
}

template <typename T>
double NCDataVector<T>::SpecialNipalsRegressFixWithExclude(const NCDataVector& v2,
                                                           const NCIntegralVector<int, -99>& groupVector,
                                                           int excludedGroup) const {
  double cross, pairs, all;
  Calculate_V1txV2_and_V1txV1(cross, pairs, all, v2, groupVector, excludedGroup);
  return Floored(cross, pairs, all);
}

// Row vector times matrix, carried out by the matrix's PreMultiply.
template <typename T>
NCDataVector<T> NCDataVector<T>::operator*(const NCDataMatrix<T>& m) const {
  // The target named on this vector becomes the matrix's vector target.
  NCDataVector* target = resultVector;
  // Cleared before the product so that the target serves this one multiplication and is not picked
  // up again by a later operation on this vector.
  resultVector = nullptr;
  if (target != nullptr) m.Result(target);
  return m.PreMultiply(*this);
}

// Both overloads of the sums and of the excluding regression are listed, as each signature has to
// be instantiated on its own.
#define NC_INSTANTIATE_VECTOR_REGRESSION(T)                                                                        \
  template void NCDataVector<T>::Calculate_V1txV2_and_V1txV1(double&, double&, double&, const NCDataVector<T>&,   \
                                                             int, int) const;                                     \
  template void NCDataVector<T>::Calculate_V1txV2_and_V1txV1(double&, double&, double&, const NCDataVector<T>&,   \
                                                             const NCIntegralVector<int, -99>&, int) const;       \
  template double NCDataVector<T>::Regress(const NCDataVector<T>&) const;                                         \
  template double NCDataVector<T>::SpecialNipalsRegressFix(const NCDataVector<T>&) const;                         \
  template double NCDataVector<T>::SpecialNipalsRegressFixWithExclude(const NCDataVector<T>&, int, int) const;    \
  template double NCDataVector<T>::SpecialNipalsRegressFixWithExclude(                                            \
      const NCDataVector<T>&, const NCIntegralVector<int, -99>&, int) const;                                      \
  template NCDataVector<T> NCDataVector<T>::operator*(const NCDataMatrix<T>&) const;

NC_INSTANTIATE_VECTOR_REGRESSION(float)
NC_INSTANTIATE_VECTOR_REGRESSION(double)
#undef NC_INSTANTIATE_VECTOR_REGRESSION
