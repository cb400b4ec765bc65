/*
 * Trims a column's values against a low and a high limit, or against a span of observation
 * positions, and holds the limits, shares, replacements and actions this needs. Numbers may start
 * as ID column numbers, multiples of a standard deviation or percentages; GetLimitsFromID,
 * CalculateValuesFromStdDevs and ReCalculateLimits turn them into plain values, which has to
 * happen before TrimValue compares them. The spec flags, limit types and actions tell what a
 * stored number currently means, so number and marker must change together. The rest describes the
 * exclusion in text and saves or restores it, including an older raw layout.
 */
#include "workset/spec/ExcludeStruct.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "numeric/containers/NCDataVector.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(ExcludeStruct, 1, "ES")

namespace {

// Marks a missing number in column values, limits, shares and replacements alike, so a real value
// of -99 cannot be told from a missing one.
constexpr float kNoValue = -99.0f;

// A null subset stands for no restriction on rows, so two nulls are equal, while null differs from
// a vector, even an empty one.
bool SameSubset(const NCIntegralVector<int, -99>* a, const NCIntegralVector<int, -99>* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return *a == *b;
}

// The values of x sorted descending, missing last; x1 is element 1.
struct SortedValues {
  std::vector<float> x;  // x[0] unused
  int count = 0;         // non-missing
  float operator[](int k) const { return x[k]; }
};

// Drops missing values instead of sorting them, so ranks count present values. The dummy at index
// 0 makes ranks start at 1: {3, -99, 8} gives x[1] = 8, x[2] = 3 and count 2.
SortedValues SortDescending(const std::vector<float>& values) {
  SortedValues sorted;
  sorted.x.push_back(0);
  for (float v : values)
    if (v != kNoValue) sorted.x.push_back(v);
  std::sort(sorted.x.begin() + 1, sorted.x.end(), [](float a, float b) { return a > b; });
  sorted.count = static_cast<int>(sorted.x.size()) - 1;
  return sorted;
}

}  // namespace

ExcludeStruct::ExcludeStruct() = default;

ExcludeStruct::ExcludeStruct(const ColumnTerm& term, float lowLimit, float highLimit, float lowShare,
                             float highShare, float highReplacement, float lowReplacement, Type highLimitType,
                             Type lowLimitType, Type highAction, Type lowAction,
                             const NCIntegralVector<int, -99>* subset, unsigned char specFlags, int lowCount,
                             int highCount)
    : m_lowLimit(lowLimit),
      m_highLimit(highLimit),
      m_lowShare(lowShare),
      m_highShare(highShare),
      m_highReplacement(highReplacement),
      m_lowReplacement(lowReplacement),
      m_highLimitType(highLimitType),
      m_lowLimitType(lowLimitType),
      m_highAction(highAction),
      m_lowAction(lowAction),
      m_specFlags(specFlags),
      m_lowCount(lowCount),
      m_highCount(highCount),
      m_term(term) {
  SetObservations(subset);
}

// The subset is held by a unique_ptr, so it is copied in the body through SetObservations. The
// stream base and m_started begin fresh, because the state of a running read or write belongs to
// the other object.
ExcludeStruct::ExcludeStruct(const ExcludeStruct& other)
    : UStreamBase(),
      m_lowLimit(other.m_lowLimit),
      m_highLimit(other.m_highLimit),
      m_lowShare(other.m_lowShare),
      m_highShare(other.m_highShare),
      m_highReplacement(other.m_highReplacement),
      m_lowReplacement(other.m_lowReplacement),
      m_highLimitType(other.m_highLimitType),
      m_lowLimitType(other.m_lowLimitType),
      m_highAction(other.m_highAction),
      m_lowAction(other.m_lowAction),
      m_specFlags(other.m_specFlags),
      m_lowCount(other.m_lowCount),
      m_highCount(other.m_highCount),
      m_term(other.m_term) {
  SetObservations(other.m_subset.get());
}

ExcludeStruct& ExcludeStruct::operator=(const ExcludeStruct& other) {
  if (this != &other) {
    // Copying first means that a copy that throws leaves this object as it was.
    ExcludeStruct copy(other);
    swap(copy);
  }
  return *this;
}

ExcludeStruct::~ExcludeStruct() = default;

// Exchanges the whole description but not m_started, which stays with its object. A new data
// member has to be added here as well, since assignment relies on this method.
void ExcludeStruct::swap(ExcludeStruct& other) {
  std::swap(m_lowLimit, other.m_lowLimit);
  std::swap(m_highLimit, other.m_highLimit);
  std::swap(m_lowShare, other.m_lowShare);
  std::swap(m_highShare, other.m_highShare);
  std::swap(m_highReplacement, other.m_highReplacement);
  std::swap(m_lowReplacement, other.m_lowReplacement);
  std::swap(m_highLimitType, other.m_highLimitType);
  std::swap(m_lowLimitType, other.m_lowLimitType);
  std::swap(m_highAction, other.m_highAction);
  std::swap(m_lowAction, other.m_lowAction);
  std::swap(m_subset, other.m_subset);
  std::swap(m_specFlags, other.m_specFlags);
  std::swap(m_lowCount, other.m_lowCount);
  std::swap(m_highCount, other.m_highCount);
  m_term.swap(other.m_term);
}

// The two counts are left out: exclusions that differ just in how many values they hit compare
// equal. operator< leaves them out too, which keeps the two consistent.
bool ExcludeStruct::operator==(const ExcludeStruct& other) const {
  return m_term == other.m_term && SameSubset(m_subset.get(), other.m_subset.get()) &&
         m_specFlags == other.m_specFlags && m_lowLimit == other.m_lowLimit && m_highLimit == other.m_highLimit &&
         m_lowShare == other.m_lowShare && m_highShare == other.m_highShare &&
         m_highReplacement == other.m_highReplacement && m_lowReplacement == other.m_lowReplacement &&
         m_highLimitType == other.m_highLimitType && m_lowLimitType == other.m_lowLimitType &&
         m_highAction == other.m_highAction && m_lowAction == other.m_lowAction;
}

bool ExcludeStruct::operator<(const ExcludeStruct& other) const {
  if (m_term < other.m_term) return true;
  if (other.m_term < m_term) return false;
  if (m_specFlags != other.m_specFlags) return m_specFlags < other.m_specFlags;
  if (!SameSubset(m_subset.get(), other.m_subset.get())) {
    // The subsets differ here, so at most one is null; the null one sorts first.
    if (!m_subset || !other.m_subset) return !m_subset;
    return *m_subset < *other.m_subset;
  }
  return std::tie(m_lowLimit, m_highLimit, m_lowShare, m_highShare, m_highReplacement, m_lowReplacement,
                  m_highLimitType, m_lowLimitType, m_highAction, m_lowAction) <
         std::tie(other.m_lowLimit, other.m_highLimit, other.m_lowShare, other.m_highShare,
                  other.m_highReplacement, other.m_lowReplacement, other.m_highLimitType, other.m_lowLimitType,
                  other.m_highAction, other.m_lowAction);
}

// Guards the enum against numbers from a stream. Value 1 is Absolute and reaches it through the
// default, as does an unknown number such as 9.
ExcludeStruct::Type ExcludeStruct::IntToType(int value) {
  switch (value) {
    case 0: case 2: case 3: case 4: case 5: case 6:
      return static_cast<Type>(value);
    default:
      return Absolute;
  }
}

// Expects StdDev and Percent to have been turned into Absolute beforehand; if they have not, the
// value becomes missing, because the number in replacement is not yet a value. Callers test for
// Off first, since it would end in the same branch. Remove blanks the value and also sets the flag
// for the whole observation.
void ExcludeStruct::TreatValue(float& value, float lastGood, Type action, float replacement, bool& remove) const {
  if (action == Absolute)
    value = replacement;
  else if (action == LastGood)
    value = lastGood;
  else {
    value = kNoValue;
    if (action == Remove) remove = true;
  }
}

// Rows must come in order, because lastGood carries the latest accepted value from one call to the
// next. With a low limit of 2 and LastGood as the low action, the values 3, 1.5, 4 become 3, 3, 4.
// If the first value is already too low, lastGood is still -99 and the value becomes missing.
bool ExcludeStruct::TrimValue(float& value, float& lastGood, int row, bool& remove) const {
  remove = false;
  // Two zero limits, as in a default-constructed object, switch the trimming off.
  if (m_lowLimit == 0 && m_highLimit == 0) return false;
  int position = row;
  if (m_subset) {
    // With a subset, rows outside it are left alone and do not update lastGood. Range limits then
    // count positions within the subset: for rows {4, 7, 9} and limits 2 to 3, rows 7 and 9 are
    // treated.
    const int found = m_subset->Find(row, Ascending, 1, -1);
    if (found < 1) return false;
    position = found;
  }
  if (m_highLimitType == Range) {
    // Both ends are included, and the value itself plays no part, so a missing value in the range
    // is treated too.
    if (m_highAction != Off && m_lowLimit <= position && position <= m_highLimit) {
      TreatValue(value, lastGood, m_highAction, m_highReplacement, remove);
      return true;
    }
  } else if (m_lowLimit != kNoValue && value != kNoValue && value < m_lowLimit) {
    if (m_lowAction != Off) TreatValue(value, lastGood, m_lowAction, m_lowReplacement, remove);
    return true;
  } else if (m_highLimit != kNoValue && value != kNoValue && value > m_highLimit) {
    if (m_highAction != Off) TreatValue(value, lastGood, m_highAction, m_highReplacement, remove);
    return true;
  }
  // Reached by values that were not treated; a missing one is skipped so that it cannot become the
  // last good value.
  if (value != kNoValue) lastGood = value;
  return false;
}

// Stores its own copy, so the caller keeps ownership of the argument. Null lifts the restriction
// to certain rows.
void ExcludeStruct::SetObservations(const NCIntegralVector<int, -99>* subset) {
  if (subset == nullptr) {
    m_subset.reset();
    return;
  }
  m_subset = std::make_unique<NCIntegralVector<int, -99>>(*subset);
  m_subset->ForceUnlink();
}

// Converts the subset between positions in rows and the numbers stored there. With rows {2, 5, 9},
// the subset {1, 3} becomes {2, 9} when toDataset is set, and {2, 9} becomes {1, 3} again
// otherwise. Entries without a counterpart are dropped, which can leave an empty subset, not a
// null one.
void ExcludeStruct::TransformObsVectorByDSAndWSIndex(const NCIntegralVector<int, -99>* rows, bool toDataset) {
  if (!m_subset || rows == nullptr) return;
  NCIntegralVector<int, -99> result;
  if (toDataset) {
    for (int k = 1; k <= m_subset->Size(); ++k) {
      const int entry = (*m_subset)[k];
      // A position outside the rows names no observation and is dropped.
      if (entry >= 1 && entry <= rows->Size()) result.push_back((*rows)[entry]);
    }
  } else {
    // r moves forward only, across the whole loop, so this direction needs both the subset and
    // rows in ascending order.
    int r = 1;
    for (int k = 1; k <= m_subset->Size(); ++k) {
      const int entry = (*m_subset)[k];
      while (r <= rows->Size() && (*rows)[r] < entry) ++r;
      if (r <= rows->Size() && (*rows)[r] == entry) result.push_back(r);
    }
  }
  *m_subset = result;
}

// While a spec flag is set, its field holds the number of an ID column, and this replaces the
// number with the variable's value in that column. With SpecLowLimit set and a low limit of 3, the
// new limit is the value from ID column 3. The result tells whether a limit or share is present; a
// null variable resolves nothing and keeps the flags.
bool ExcludeStruct::GetLimitsFromID(const VariableInfo* variable) {
  if (variable != nullptr) {
    auto fromColumn = [variable](float stored) { return variable->GetUserFloatID(static_cast<int>(stored)); };
    if (m_specFlags & SpecLowLimit) {
      // The column number sits in the limit, or in the share when the limit is missing; the type
      // of the limit is kept either way.
      if (m_lowLimit != kNoValue)
        m_lowLimit = fromColumn(m_lowLimit);
      else
        m_lowShare = fromColumn(m_lowShare);
    }
    if (m_specFlags & SpecHighLimit) {
      if (m_highLimit != kNoValue)
        m_highLimit = fromColumn(m_highLimit);
      else
        m_highShare = fromColumn(m_highShare);
    }
    if (m_specFlags & SpecLowReplacement) m_lowReplacement = fromColumn(m_lowReplacement);
    if (m_specFlags & SpecHighReplacement) m_highReplacement = fromColumn(m_highReplacement);
    // Clearing the flags stops a second call from taking the fetched values for column numbers.
    m_specFlags = 0;
  }
  return m_lowLimit != kNoValue || m_highLimit != kNoValue || m_lowShare != kNoValue || m_highShare != kNoValue;
}

// Turns fields given in standard deviations into plain values around the mean of the present
// values. With mean 10, deviation 2 and a stored 3, the high limit becomes 16 and the low limit 4.
// A column without present values changes nothing, so the fields stay in standard deviations.
void ExcludeStruct::CalculateValuesFromStdDevs(NCDataVector<float>& values, bool& sorted,
                                               NCIntegralVector<int, -99>* order) {
  std::vector<float> present;
  for (int i = 1; i <= values.Size(); ++i)
    if (values[i] != kNoValue) present.push_back(values[i]);
  const int n = static_cast<int>(present.size());
  if (n < 1) return;
  // Sorting reorders the caller's column, so sorted and order are handed back to tell that
  // positions are no longer rows and which row each value came from.
  if (!sorted && (m_highLimitType == StdDev || m_lowLimitType == StdDev || m_highAction == StdDev ||
                  m_lowAction == StdDev)) {
    NCIntegralVector<int, -99> permutation = values.Sort(nullptr, true);
    if (order != nullptr) *order = permutation;
    sorted = true;
  }
  double sum = 0;
  for (float v : present) sum += v;
  const double m = sum / n;
  double s = 0;
  // Below five values the usual sample formula is used; a single value has no spread, and s = 0
  // puts shifted fields on the mean.
  if (n < 5) {
    double ss = 0;
    for (float v : present) ss += (v - m) * (v - m);
    s = n > 1 ? std::sqrt(ss / (n - 1)) : 0.0;
  } else {
    const SortedValues x = SortDescending(present);
    // From five values on, the spread comes from ranks near the quarters, which keeps extreme
    // values from widening the limits meant to catch them. For the values 8 down to 1, q is 2 and
    // s = (7 + 6 - 2 - 3) / 2.15, about 3.72. The divisor 2.15 is twice 1.075 because two
    // differences are added.
    const int q = n / 4;
    if (n % 4 == 2 || n % 4 == 3)
      s = (x[q] - x[n - q + 1]) / 1.075;
    else
      s = (x[q] + x[q + 1] - x[n - q + 1] - x[n - q]) / 2.15;
  }
  // A missing field stays missing instead of being scaled as the number -99.
  auto shift = [&](float& field, double sign) {
    if (field != kNoValue) field = static_cast<float>(m + sign * s * field);
  };
  if (m_highLimitType == StdDev) {
    shift(m_highLimit, 1);
    // The type changes along with the number; left at StdDev, the limit would be shifted again on
    // the next call.
    m_highLimitType = Absolute;
  }
  if (m_lowLimitType == StdDev) {
    shift(m_lowLimit, -1);
    m_lowLimitType = Absolute;
  }
  if (m_highAction == StdDev) {
    shift(m_highReplacement, 1);
    m_highAction = Absolute;
  }
  if (m_lowAction == StdDev) {
    // Replacements on both sides are added to the mean, unlike the low limit, so a low replacement
    // below the mean needs a negative number.
    shift(m_lowReplacement, 1);
    m_lowAction = Absolute;
  }
  // Shares are counted last, because the counting compares column values with limits that must be
  // plain values by now.
  ReCalculateLimits(values, LowShare, sorted, order, true);
  ReCalculateLimits(values, HighShare, sorted, order, true);
}

// Derives one field from its counterpart: a limit from its share, a share from its limit, or a
// replacement value from a percentage. The result is the number of values at that end, or 0 where
// no count applies. A limit that was just set makes its share stale until the matching share
// component is run.
int ExcludeStruct::ReCalculateLimits(NCDataVector<float>& values, Component component, bool& sorted,
                                     NCIntegralVector<int, -99>* order, bool wholeColumn) {
  // The working values, sorted descending with the missing ones left out.
  std::vector<float> working;
  // A subset as long as the column is taken to cover it, so the row lookup is skipped.
  if (wholeColumn || !m_subset || m_subset->Size() == values.Size()) {
    for (int i = 1; i <= values.Size(); ++i) working.push_back(values[i]);
  } else if (sorted && order != nullptr && order->Size() == values.Size()) {
    // The column is in sorted order here, so the subset has to be searched for the original row
    // that order gives for position i.
    for (int i = 1; i <= values.Size(); ++i)
      if (m_subset->Find((*order)[i], Ascending, 1, -1) >= 1) working.push_back(values[i]);
  } else {
    for (int k = 1; k <= m_subset->Size(); ++k) {
      const int row = (*m_subset)[k];
      if (row >= 1 && row <= values.Size()) working.push_back(values[row]);
    }
  }
  const SortedValues x = SortDescending(working);
  const int c = x.count;
  // Without present values there are no ranks to use, and the fields stay unchanged.
  if (c == 0) return 0;
  // Strict comparison, as in TrimValue, so a value equal to the limit is not counted.
  auto countBelow = [&](float limit) {
    int k = 0;
    for (int i = 1; i <= c; ++i)
      if (x[i] < limit) ++k;
    return k;
  };
  auto countAbove = [&](float limit) {
    int k = 0;
    for (int i = 1; i <= c; ++i)
      if (x[i] > limit) ++k;
    return k;
  };
  // The half step places a share between two ranks, and rankOf takes it off again. With 8 values
  // and 3 beyond the limit, the share is 3.5 / 8 = 43.75 percent, and rankOf gives ceil(3.5 - 0.5)
  // = 3. The cap is needed when all values lie beyond the limit, as 8.5 / 8 would exceed 100.
  auto shareOf = [c](int k) { return k > 0 ? std::min(100.0f, (k + 0.5f) / c * 100.0f) : 0.0f; };
  auto rankOf = [c](float share) { return static_cast<int>(std::ceil(c * share / 100.0 - 0.5)); };
  switch (component) {
    case LowLimit: {
      const float share = std::clamp(m_lowShare == kNoValue ? 0.0f : m_lowShare, 0.0f, 100.0f);
      m_lowShare = share;
      m_lowLimitType = Absolute;
      // k is how many of the lowest values should fall below the limit, which goes halfway between
      // the last of them and the next. For the values 1 to 10 and 20 percent, k is 2 and the limit
      // (2 + 3) / 2 = 2.5. At the extremes the limit moves just past the data; fabs keeps that
      // step outward for negative values.
      const int k = rankOf(share);
      if (k >= c)
        m_lowLimit = x[1] + std::fabs(x[1]) * 0.0001f;
      else if (k > 0)
        m_lowLimit = (x[c - k + 1] + x[c - k]) / 2;
      else
        m_lowLimit = x[c] - std::fabs(x[c]) * 0.0001f;
      return k;
    }
    case HighLimit: {
      const float share = std::clamp(m_highShare == kNoValue ? 0.0f : m_highShare, 0.0f, 100.0f);
      m_highShare = share;
      m_highLimitType = Absolute;
      // Mirrors the low side from the top: for the values 1 to 10 and 20 percent, the limit is (9
      // + 8) / 2 = 8.5, and two values lie above it.
      const int k = rankOf(share);
      if (k >= c)
        m_highLimit = x[c] - std::fabs(x[c]) * 0.0001f;
      else if (k > 0)
        m_highLimit = (x[k] + x[k + 1]) / 2;
      else
        m_highLimit = x[1] + std::fabs(x[1]) * 0.0001f;
      return k;
    }
    case LowShare: {
      // In a range the low limit is an observation position, so counting values below it would
      // mean nothing.
      if (m_lowLimit == kNoValue || IsRange()) {
        m_lowShare = 0;
        return 0;
      }
      const int k = countBelow(m_lowLimit);
      m_lowShare = shareOf(k);
      return k;
    }
    case HighShare: {
      if (m_highLimit == kNoValue) {
        m_highShare = 0;
        return 0;
      }
      if (IsRange()) {
        m_highShare = static_cast<float>((std::floor(m_highLimit) - std::ceil(m_lowLimit)) / c * 100.0);
        return 0;
      }
      const int k = countAbove(m_highLimit);
      m_highShare = shareOf(k);
      return k;
    }
    case LowReplacement:
    case HighReplacement: {
      const bool low = component == LowReplacement;
      Type& action = low ? m_lowAction : m_highAction;
      float& replacement = low ? m_lowReplacement : m_highReplacement;
      const float limit = low ? m_lowLimit : m_highLimit;
      if (action == Off) return 0;
      int k = 0;
      if (limit == kNoValue) {
        replacement = kNoValue;
      } else if (action == Percent && replacement != kNoValue) {
        // A percentage counts from the side it belongs to. For the values 1 to 10, 10 percent
        // gives k = 1, so the low replacement is (1 + 2) / 2 = 1.5 and the high one (10 + 9) / 2 =
        // 9.5.
        k = rankOf(std::clamp(replacement, 0.0f, 100.0f));
        if (low)
          replacement = k >= c ? x[1] : k == 0 ? x[c] : (x[c - k + 1] + x[c - k]) / 2;
        else
          replacement = k >= c ? x[c] : k == 0 ? x[1] : (x[k] + x[k + 1]) / 2;
      }
      action = Absolute;
      return k;
    }
  }
  return 0;
}

namespace {

const char* UnitText(ExcludeStruct::Type type) {
  return type == ExcludeStruct::StdDev ? "std. dev." : type == ExcludeStruct::Percent ? "%" : "";
}

const char* ReplacementWord(ExcludeStruct::Type action) {
  return LanguageString::Get(action == ExcludeStruct::LastGood ? 10299 : 10300);
}

// The label of the ID column whose number the field holds.
CString SpecLabel(const NCVariables* variables, float column) {
  if (variables == nullptr) return CString();
  return variables->GetIDLabel(static_cast<int>(column), true);
}

// The texts of one side of an exclusion (high when high is set).
CString SideText(bool high, float limit, float share, float replacement, ExcludeStruct::Type limitType,
                 ExcludeStruct::Type action, int count, bool specLimit, bool specReplacement,
                 const NCVariables* variables) {
  CString line;
  // The field still holds a column number, so the text names the ID column, with a note when its
  // values are standard deviations or percentages.
  if (specLimit) {
    const bool limitSet = limit != kNoValue;
    const char* note = limitSet && limitType == ExcludeStruct::StdDev ? LanguageString::Get(10303)
                       : !limitSet || limitType == ExcludeStruct::Percent ? LanguageString::Get(10304)
                                                                          : "";
    line = OvString::Format(LanguageString::Get(high ? 10305 : 10317),
                            static_cast<const char*>(SpecLabel(variables, limitSet ? limit : share)), note);
  } else if (limit == kNoValue || limitType == ExcludeStruct::Percent) {
    line = OvString::Format(LanguageString::Get(high ? 10307 : 10319),
                            static_cast<double>(limit == kNoValue ? share : limit), "%");
  } else if (count < 0) {
    // A negative count means that none is known, so this wording leaves it out.
    line = OvString::Format(LanguageString::Get(high ? 10306 : 10318), static_cast<double>(limit),
                            UnitText(limitType));
  } else {
    line = OvString::Format(high ? "%d Values > %g %s:\t" : "%d Values < %g %s:\t", count,
                            static_cast<double>(limit), UnitText(limitType));
  }
  // The enum order matters: StdDev, Absolute and Percent come before LastGood and are the actions
  // that use a replacement number.
  if (specReplacement && action < ExcludeStruct::LastGood) {
    const char* note = action == ExcludeStruct::StdDev    ? LanguageString::Get(10303)
                       : action == ExcludeStruct::Percent ? LanguageString::Get(10304)
                                                          : "";
    line += OvString::Format(LanguageString::Get(high ? 10311 : 10323),
                             static_cast<const char*>(SpecLabel(variables, replacement)), note);
  } else if (action == ExcludeStruct::Remove) {
    line += LanguageString::Get(10312);
  } else if (action > ExcludeStruct::Percent || replacement == kNoValue) {
    line += OvString::Format(LanguageString::Get(10314), ReplacementWord(action));
  } else {
    line += OvString::Format(LanguageString::Get(10313), static_cast<double>(replacement), UnitText(action));
  }
  return line;
}

}  // namespace

// Gives one line for a range, otherwise the high side before the low side. Sides that are off or
// have neither limit nor share add nothing, so lines can end up empty, which callers use to skip
// an entry. In a range the ends are rounded inward: 2.5 to 6.5 reads as no. 3 to no. 6, the whole
// positions that TrimValue would treat.
void ExcludeStruct::BuildTrimmingInformationTextVector(std::vector<CString>& lines,
                                                       const NCVariables* variables) const {
  lines.clear();
  if (IsRange()) {
    if (m_highAction == Off) return;
    CString line(m_highAction == Remove ? "Delete the observations " : "Replace the observations ");
    if (m_highLimit != kNoValue)
      line += OvString::Format("from no. %d to no. %d", static_cast<int>(std::ceil(m_lowLimit)),
                               static_cast<int>(std::floor(m_highLimit)));
    if (m_highAction == Remove)
      line += ".";
    else if (m_highAction > Percent || m_highReplacement == kNoValue)
      line += OvString::Format(" with %s.", ReplacementWord(m_highAction));
    else
      line += OvString::Format(" with %g %s", static_cast<double>(m_highReplacement), UnitText(m_highAction));
    lines.push_back(line);
    return;
  }
  // A pending spec flag keeps the side in the text even when limit and share are both missing.
  if (m_highAction != Off &&
      !(m_highLimit == kNoValue && m_highShare == kNoValue && !(m_specFlags & SpecHighLimit)))
    lines.push_back(SideText(true, m_highLimit, m_highShare, m_highReplacement, m_highLimitType, m_highAction,
                             m_highCount, m_specFlags & SpecHighLimit, m_specFlags & SpecHighReplacement, variables));
  if (m_lowAction != Off && !(m_lowLimit == kNoValue && m_lowShare == kNoValue && !(m_specFlags & SpecLowLimit)))
    lines.push_back(SideText(false, m_lowLimit, m_lowShare, m_lowReplacement, m_lowLimitType, m_lowAction,
                             m_lowCount, m_specFlags & SpecLowLimit, m_specFlags & SpecLowReplacement, variables));
}

CString ExcludeStruct::BuildLimitsText(const NCVariables* variables) const {
  std::vector<CString> lines;
  BuildTrimmingInformationTextVector(lines, variables);
  return OvString::FormatStringVector(lines, "\n", "\n");
}

OZ_WORKSET_STREAM_PROTOCOL(ExcludeStruct, m_started)

bool ExcludeStruct::UStreamableWrite(std::ostream& s) {
  using namespace WorksetStream;
  // Entry numbers are the format: ReadStreamDirectory uses the same numbers and the same order of
  // fields, so a change here has to be made there too.
  OutputStreamDirectory dir(s, 15);
  const float floats[6] = {m_lowLimit, m_highLimit, m_lowShare, m_highShare, m_highReplacement, m_lowReplacement};
  for (unsigned short e = 0; e < 6; ++e) WriteFloat(floats[e], dir.GetOutput(e));
  const Type types[4] = {m_highLimitType, m_lowLimitType, m_highAction, m_lowAction};
  for (unsigned short e = 0; e < 4; ++e) WriteShort(types[e], dir.GetOutput(6 + e));
  // A null subset leaves entry 10 unwritten, which keeps it distinct from an empty one on reading.
  if (m_subset) dir.GetOutput(10) << *m_subset;
  WriteBytes(&m_specFlags, 1, dir.GetOutput(11));
  dir.GetOutput(12) << m_term;
  WriteInt(m_lowCount, dir.GetOutput(13));
  WriteInt(m_highCount, dir.GetOutput(14));
  dir.Close();
  return s.good();
}

// A stream error thrown by the directory becomes a false result. Fields read before the failure
// keep their new values, so the object should not be used after false.
bool ExcludeStruct::ReadStreamDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    float* floats[6] = {&m_lowLimit, &m_highLimit, &m_lowShare, &m_highShare, &m_highReplacement, &m_lowReplacement};
    for (unsigned short e = 0; e < 6; ++e) ReadFromStreamDir(*floats[e], dir, e, true);
    Type* types[4] = {&m_highLimitType, &m_lowLimitType, &m_highAction, &m_lowAction};
    for (unsigned short e = 0; e < 4; ++e) {
      int value = 0;
      WorksetStream::ReadShortEntry(value, dir, 6 + e, true);
      *types[e] = IntToType(value);
    }
    // Resetting first makes a missing entry 10 end as no subset, even if this object had one
    // before.
    m_subset.reset();
    auto subset = std::make_unique<NCIntegralVector<int, -99>>();
    if (WorksetStream::ReadPresentObject(*subset, dir, 10)) m_subset = std::move(subset);
    std::uint8_t flags = 0;
    WorksetStream::ReadByteEntry(flags, dir, 11, true);
    m_specFlags = flags;
    ReadFromStreamDir(static_cast<UStreamBase&>(m_term), dir, 12, true);
    std::int32_t count = -1;
    // Without the entry, the count falls back to -1, for which the texts leave the number out.
    m_lowCount = ReadFromStreamDir(count, dir, 13, false) ? count : -1;
    count = -1;
    m_highCount = ReadFromStreamDir(count, dir, 14, false) ? count : -1;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return true;
}

bool ExcludeStruct::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  return ReadStreamDirectory(s) && s.good();
}

// Reads the raw layout used by version 1 of the container: six floats, four types, the subset
// length and its rows, then the flags and the term. It has no counts, so both are set to -1.
// Success shows in the state of the returned stream.
std::istream& ExcludeStruct::OldRead(std::istream& s) {
  float floats[6];
  ReadFourBytes(floats, 6, s);
  std::int32_t types[4];
  ReadFourBytes(types, 4, s);
  std::int32_t length = -1;
  ReadFourBytes(&length, 1, s);
  // The fixed part is checked before the assignments, so a stream that ends early leaves the
  // members untouched.
  if (!s.good()) return s;
  m_lowLimit = floats[0];
  m_highLimit = floats[1];
  m_lowShare = floats[2];
  m_highShare = floats[3];
  m_highReplacement = floats[4];
  m_lowReplacement = floats[5];
  m_highLimitType = IntToType(types[0]);
  m_lowLimitType = IntToType(types[1]);
  m_highAction = IntToType(types[2]);
  m_lowAction = IntToType(types[3]);
  m_subset.reset();
  // A negative length means no subset, while zero gives an empty one.
  if (length >= 0) {
    auto subset = std::make_unique<NCIntegralVector<int, -99>>();
    for (std::int32_t k = 0; k < length && s.good(); ++k) {
      std::int32_t row = 0;
      if (ReadFourBytes(&row, 1, s)) subset->push_back(row);
    }
    m_subset = std::move(subset);
  }
  ReadBytes(&m_specFlags, 1, s);
  if (s.good()) s >> m_term;
  m_lowCount = m_highCount = -1;
  return s;
}
