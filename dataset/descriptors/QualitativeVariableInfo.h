#pragma once
// A variable of named levels: a cell holds the 1-based number of its level.
//
// Record "QVI" version 2: a directory of one entry holding the level names
// as a complete "NCSV" object. Version 1 has that object directly after the
// "VIO" body.
#include <memory>
#include <vector>

#include "dataset/descriptors/VariableInfo.h"

class NCStringVector;

class QualitativeVariableInfo : public VariableInfo {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  QualitativeVariableInfo();
  // The levels are copied from settings (not null), blank names left out.
  QualitativeVariableInfo(const CString& primaryID, const NCStringVector* settings, const CString& recipe);
  QualitativeVariableInfo(const std::vector<CString>& ids, const NCStringVector* settings, EVariableType type,
                          const CString& recipe);
  ~QualitativeVariableInfo() override;

  const NCStringVector* GetSettings() const { return m_settings.get(); }
  int SizeSettings() const;
  // Name of level k (1..n); the empty text outside.
  const char* GetSettingName(int k) const;
  // Appends a level; a blank name is ignored. Duplicates are not looked for.
  void AppendSetting(const char* name);

  bool IsQualitative() const override { return true; }
  // Blank gives -99; else the first level equal to the text ignoring case;
  // NCNotAValue when none is.
  float Encode(const char* text) const override;
  // -99 gives the empty text; a level outside 1..n gives "???".
  CString Decode(float value) const override;
  QualitativeVariableInfo* Clone() const override;

  // 1 when value is level, 0 when it is another; -99 stays -99.
  static float Expand(float value, int level);
  // The position of the single 1 among indicators of 0 and 1; 0 without a
  // 1; -99 for a second 1 or any other value.
  static float Collapse(const std::vector<float>& indicators);

protected:
  QualitativeVariableInfo(const QualitativeVariableInfo& other);

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  void RemoveBlankSettings();

  bool m_started = false;
  std::unique_ptr<NCStringVector> m_settings;
};
