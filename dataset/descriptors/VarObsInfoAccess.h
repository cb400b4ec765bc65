#pragma once
// How a descriptor reaches the list that owns it when one of its identifiers
// changes: the list's index by identifier text goes stale, and the column
// may now hold numbers.
class VarObsInfoAccess {
public:
  virtual ~VarObsInfoAccess() = default;
  virtual void SetIDIsNumeral(int column, bool numeral) = 0;
  virtual void ClearInfosByUserID() = 0;
};
