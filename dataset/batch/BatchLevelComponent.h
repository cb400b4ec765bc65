#pragma once
// One part of a batch-level dataset (one row per batch): which kind of
// columns, the component or variable it applies to and, for summaries, the
// statistics wanted. A value type written with a light tag.
#include <cstdint>
#include <iosfwd>

class BatchLevelComponent {
public:
  enum EType : std::int32_t {
    Duration = 0,
    EndPoint = 1,
    Scores = 2,
    RawData = 3,
    RawDataExcluded = 4,
    Summary = 5,
    SummaryExcluded = 6
  };

  BatchLevelComponent() = default;
  // For Summary the value is the summary mask (index -1); otherwise it is the
  // index (mask 0).
  BatchLevelComponent(EType type, int value);
  BatchLevelComponent(EType type, int mask, int index);
  BatchLevelComponent(const BatchLevelComponent&) = default;
  BatchLevelComponent& operator=(const BatchLevelComponent&) = default;

  bool operator==(const BatchLevelComponent& other) const;
  bool operator!=(const BatchLevelComponent& other) const { return !(*this == other); }

  EType GetType() const { return m_type; }
  int GetIndex() const { return m_index; }
  int GetSummaryMask() const { return m_summaryMask; }
  std::uint16_t GetVersionRead() const { return m_versionRead; }
  static const char* GetMagicString() { return "BLC"; }

  bool WriteObject(std::ostream& os) const;
  // Absent entries keep the current values.
  bool ReadObject(std::istream& is);

private:
  std::uint16_t m_versionRead = 0;
  std::uint16_t m_version = 1;
  const char* m_tag = "BLC";
  EType m_type = Scores;
  int m_index = -1;
  int m_summaryMask = 0;
};
