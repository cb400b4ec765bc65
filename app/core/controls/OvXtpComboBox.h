#pragma once
// The program's combo box: items with data, selection by data or by the
// nearest data.
#include "platform/toolkit/ToolkitControls.h"

class OvXtpComboBox : public CXTPComboBox {
public:
  // The new item's index, or the add's error value.
  virtual int AddItem(LPCTSTR text, DWORD_PTR data);
  // The first item with data; none selected and -1 when no item has it.
  virtual int SelectItemByData(DWORD_PTR data);
  // The first item with data, else the item of the nearest data (the first
  // of equal distances); data becomes the selected item's. -1 (data kept)
  // for an empty box.
  virtual int SelectNearestItemByData(DWORD_PTR& data);
};
