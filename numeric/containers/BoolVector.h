#pragma once
// A persistent vector of flags with a stream tag of its own.
#include "numeric/containers/NCIntegralVector.h"

class BoolVector : public NCIntegralVector<bool, 0> {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  BoolVector();
  BoolVector(const BoolVector& other);
  BoolVector(int n, bool value);
  BoolVector& operator=(const BoolVector& other);
  ~BoolVector() override;

protected:
  // The "BoolVector" record.
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);

private:
  bool written;
};
