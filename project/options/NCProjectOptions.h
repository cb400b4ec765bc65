#pragma once
// The options of a project: the model options every new model of the
// project starts from, plus whether the primary dataset stays loaded and
// which identifier columns name observations and variables in labels.
// Stored as record "PO" version 1 around the whole model-options record,
// as entry 10 of the project's own stream.
#include <cstdint>
#include <iosfwd>

#include "model/options/NCModelOptions.h"

class NCProjectOptions : public NCModelOptions {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  NCProjectOptions();
  NCProjectOptions(const NCProjectOptions& other);
  NCProjectOptions& operator=(const NCProjectOptions& other);
  ~NCProjectOptions() override;

  bool operator==(const NCProjectOptions& other) const;
  bool operator!=(const NCProjectOptions& other) const { return !(*this == other); }

  // Stored, copied and compared; no operation reads them.
  std::int32_t option1 = 1;
  std::int32_t option2 = 1;
  std::int32_t option3 = 10;
  std::int32_t option4 = 1;
  std::int32_t option5 = 1;
  std::int32_t option6 = 10;
  // Identifier columns that name observations and variables in labels.
  std::int32_t observationLabelID = 1;
  std::int32_t variableLabelID = 1;
  // Keep the primary dataset loaded.
  bool cacheState = true;
  bool option7 = true;

  bool GetCacheState() const { return cacheState; }

  // The flat layout of project streams written before stream directories:
  // the old model options, the old workset options (read and dropped), six
  // 4-byte options and the cache flag. The stream's state tells whether it
  // was read.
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
  void CopyProjectOptions(const NCProjectOptions& other);

  bool projectOptionsStarted = false;
};
