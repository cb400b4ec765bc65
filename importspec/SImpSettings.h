#pragma once
// Per-user settings of the import, in the profile section "SImp": the last
// project type, whether the buttons are shown, the identifier formats and
// the default of the conditional-delete dialog. The placeholders "$NUM" and
// "$ID" of the formats are left to the front end.
#include "platform/classlib/CString.h"

class SImpSettings {
public:
  enum EIDType { PrimaryVarIDFormat = 0, PrimaryObsIDFormat = 1, BatchIDFormat = 2 };

  SImpSettings() = default;
  SImpSettings(const SImpSettings&) = default;
  // There is nothing to copy: every setting lives in the profile.
  SImpSettings& operator=(const SImpSettings&) { return *this; }

  static const char* GetSection() { return "SImp"; }
  static int GetLastProjectType();
  static void SetLastProjectType(int type);
  static int GetShowButtonState();
  static void SetShowButtonState(bool show);
  // The empty text for an unknown kind; setting one writes nothing.
  static CString GetIDFormat(EIDType kind);
  static void SetIDFormat(EIDType kind, const char* format);
  static int GetConditionalDeleteDefaultValue();
  static void SetConditionalDeleteDefaultValue(int value);
};
