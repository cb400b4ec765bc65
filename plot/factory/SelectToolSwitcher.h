#pragma once
// Remembers the marking tool the user chose last and activates tools by
// name through the plot factory, which owns the tools.
#include "platform/classlib/CString.h"

class SelectToolSwitcher {
public:
  static SelectToolSwitcher* Instance();

  void ActivateFreemark();
  void ActivateNomark();
  void ActivateXMark();
  void ActivateYMark();
  void ActivateBlockMark();
  // The remembered marking tool (the factory's default before any choice).
  void ActivateDefaultTool();

  // The active tool is the remembered one or any marking tool ("no mark" counts).
  bool IsSelectToolActive() const;
  bool IsFreemarkToolActive() const;
  bool IsXMarkActive() const;
  bool IsYMarkActive() const;
  bool IsBlockMarkActive() const;
  const CString& GetRememberedTool() const { return m_tool; }

private:
  SelectToolSwitcher() = default;
  void Activate(const char* name);
  CString m_tool;
};
