/*
 * Each item has a type text for the menu and an Undo that takes the sheet as an argument, so no
 * item stores a sheet pointer. Single cells keep one text, size changes share a range of first and
 * count, and a block holds other items and runs them as one. Deletions also keep the texts of what
 * was removed.
 */
#pragma once
// The items of the worksheet undo buffer: each captures, when it is made,
// what it needs to reverse one change of a worksheet interface, and
// reverses it through the interface's own operations.
#include <list>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

class BaseWorksheetInterface;

class VWSUndoItem {
public:
  // Virtual because items are held and destroyed through base pointers.
  virtual ~VWSUndoItem() = default;
  // The text after "Undo " in the menu.
  virtual CString GetUndoType() const = 0;
  virtual void Undo(BaseWorksheetInterface* sheet) = 0;
};

class VWSCellUndo : public VWSUndoItem {
public:
  VWSCellUndo(BaseWorksheetInterface* sheet, int col, int row);
  CString GetUndoType() const override;
  void Undo(BaseWorksheetInterface* sheet) override;

private:
  // The cell's text from before the change.
  CString m_text;
  int m_col, m_row;
};

class VWSBlockUndo : public VWSUndoItem {
public:
  // A null text becomes an empty one.
  explicit VWSBlockUndo(const char* text) : m_text(text ? text : "") {}
  // Newest first.
  void AddItem(std::shared_ptr<VWSUndoItem> item) { m_items.push_front(std::move(item)); }
  int Size() const { return static_cast<int>(m_items.size()); }
  CString GetUndoType() const override { return m_text; }
  void Undo(BaseWorksheetInterface* sheet) override;

private:
  CString m_text;
  // Items are shared with whoever else holds them, and Undo empties this list.
  std::list<std::shared_ptr<VWSUndoItem>> m_items;
};

class VWSSizeUndo : public VWSUndoItem {
public:
  CString GetUndoType() const override { return m_type; }
  int GetFirst() const { return m_first; }
  int GetCount() const { return m_count; }

protected:
  // Both stay at -1 when the range cannot be reversed; counting starts at 1.
  int m_first = -1;
  int m_count = -1;
  CString m_type;
};

class VWSAddUndo : public VWSSizeUndo {
protected:
  VWSAddUndo(int first, int n, int size);
};

class VWSAddRowUndo : public VWSAddUndo {
public:
  VWSAddRowUndo(BaseWorksheetInterface* sheet, int first, int n);
  void Undo(BaseWorksheetInterface* sheet) override;
};

class VWSAddColumnUndo : public VWSAddUndo {
public:
  VWSAddColumnUndo(BaseWorksheetInterface* sheet, int first, int n);
  void Undo(BaseWorksheetInterface* sheet) override;
};

class VWSDeleteUndo : public VWSSizeUndo {
protected:
  VWSDeleteUndo(int first, int n, int size);
  // A flat list without coordinates; the derived class fixes the order.
  std::vector<CString> m_texts;
};

class VWSDeleteColumnUndo : public VWSDeleteUndo {
public:
  VWSDeleteColumnUndo(BaseWorksheetInterface* sheet, int first, int n);
  void Undo(BaseWorksheetInterface* sheet) override;

private:
  // The row count when the item was made, which is the length of each saved column.
  int m_rows = 0;
};

class VWSDeleteRowUndo : public VWSDeleteUndo {
public:
  VWSDeleteRowUndo(BaseWorksheetInterface* sheet, int first, int n);
  void Undo(BaseWorksheetInterface* sheet) override;

private:
  // The column count at that time, the length of each saved row.
  int m_cols = 0;
};
