#pragma once
// A static control of a dialog that puts a worksheet window for its
// interface in its own place when the dialog subclasses it.
#include "platform/window/BasicControls.h"

class BaseWorksheetInterface;
class VirtualWorksheet;

class VWSControl : public CStatic {
public:
  VWSControl() = default;
  ~VWSControl() override;

  BaseWorksheetInterface* GetInterface() const { return m_interface; }
  // Before the control is subclassed.
  void SetInterface(BaseWorksheetInterface* sheet);
  // The worksheet window put in the control's place (null before).
  VirtualWorksheet* GetWorksheetWindow() const;

  void OnSize(UINT type, int cx, int cy);

protected:
  void PreSubclassWindow() override;
  DECLARE_MESSAGE_MAP()

private:
  BaseWorksheetInterface* m_interface = nullptr;
};
