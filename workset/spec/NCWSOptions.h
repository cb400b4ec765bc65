#pragma once
// The workset options: the missing-value tolerances and variance rule of the
// data checks before fitting, and the default scaling of new X and Y terms.
// The option classes of the project and of the models derive from it.
#include <iosfwd>

#include "streams/persist/UStreamBase.h"

class NCWSOptions : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // The scalings offered to the user, each a base scale and a centre type.
  enum ScaleTypes : int { NoScale = 0, UV = 1, UVN = 2, Par = 3, ParN = 4, Ctr = 5 };

  NCWSOptions();
  NCWSOptions(const NCWSOptions& other);
  NCWSOptions& operator=(const NCWSOptions& other);
  ~NCWSOptions() override;

  bool operator==(const NCWSOptions& other) const;
  bool operator!=(const NCWSOptions& other) const { return !(*this == other); }

  float rowMissingTolerance = 0.5f;
  float columnMissingTolerance = 0.5f;
  // Values off the column median a column needs to pass the near-constant
  // test; 0 switches the test off.
  int minValuesOffMedian = 3;
  bool skipVarianceChecks = false;
  ScaleTypes defaultXScale = UV;
  ScaleTypes defaultYScale = UV;

  void GetDefaultScaleTypes(ScaleTypes& x, ScaleTypes& y) const {
    x = defaultXScale;
    y = defaultYScale;
  }
  void SetDefaultScaleTypes(ScaleTypes x, ScaleTypes y) {
    defaultXScale = x;
    defaultYScale = y;
  }

  // Numbers outside the table stand for unit variance with centring.
  static const char* ToString(int type);
  static ScaleTypes ToScale(int type);
  static int GetCenterType(ScaleTypes type);
  static int GetBaseScaleType(ScaleTypes type);

  // The two tolerances of old workset records; the rest gets the values
  // those records implied.
  std::istream& OldRead(std::istream& s);

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool streamStarted = false;
};
