/*
 * Holds a dataset's counts, number and name as plain copies, filled by Update or from a stream.
 * They do not follow later changes of the dataset until Update is called again.
 */
#pragma once
#include <iosfwd>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

class NCDataSet;

// The summary the project keeps beside each dataset so that it can list
// datasets without loading them.
class NCDataSetInfo : public UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  NCDataSetInfo() = default;
  explicit NCDataSetInfo(const NCDataSet* dataSet);
  NCDataSetInfo(const NCDataSetInfo& other);
  NCDataSetInfo& operator=(const NCDataSetInfo& other);
  ~NCDataSetInfo() override;

  void Update(const NCDataSet* dataSet);
  bool operator==(const NCDataSetInfo& other) const;
  bool operator!=(const NCDataSetInfo& other) const { return !(*this == other); }

  int observations = 0;
  int variables = 0;
  int number = 0;
  CString name;
  int yVariables = 0;
  bool hasBatchConditions = false;

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  // Set when a write or read starts, and cleared only by UStreamableReset; until then further
  // starts return true and do nothing.
  bool m_started = false;
};
