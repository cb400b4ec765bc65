#pragma once
// A bounded stack of undo items for a worksheet interface. Callers record
// an item before each change, group the items of one user action into a
// named block, and undo the newest entry on request. Recording can be
// switched off, suspended and (nested) disabled; on low memory the buffer
// empties itself.
#include <list>
#include <memory>

#include "platform/classlib/CString.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "winframework/frame/CanGarbageCollect.h"

class BaseWorksheetInterface;
class VWSBlockUndo;
class VWSUndoItem;

class VWSUndoBuffer : public CanGarbageCollect, public ConstructDestructMessage {
public:
  explicit VWSUndoBuffer(int depth = 10);
  ~VWSUndoBuffer() override;
  VWSUndoBuffer(const VWSUndoBuffer&) = delete;
  VWSUndoBuffer& operator=(const VWSUndoBuffer&) = delete;

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

  // The state buffers made from now on start in.
  static void DefaultUndoOff();
  static void DefaultUndoOn();
  static bool GetDefaultUndoState();

  void UndoOff();
  void UndoOn();
  void UndoSuspend();
  bool IsOff() const { return m_off; }
  // Nested disabling: false disables, true ends one disabling. A true
  // without a matching false is ignored, so it cannot keep recording off
  // for good.
  void SetState(bool on);
  bool IsEnabled() const { return m_enabled; }
  int GetDisableCount() const { return m_disableCount; }

  void StartBlockUndo(const char* text);
  void EndBlockUndo();

  void PushUpdateValue(BaseWorksheetInterface* sheet, int col, int row);
  void PushAddRow(BaseWorksheetInterface* sheet, int first, int n);
  void PushAddColumn(BaseWorksheetInterface* sheet, int first, int n);
  void PushDeleteRow(BaseWorksheetInterface* sheet, int first, int n);
  void PushDeleteColumn(BaseWorksheetInterface* sheet, int first, int n);
  // Takes the item when it is recorded; otherwise the caller keeps it and
  // the result is false.
  bool PushUndoItem(VWSUndoItem* item);

  void Undo(BaseWorksheetInterface* sheet);
  int GetNumUndosInStack() const { return static_cast<int>(m_stack.size()); }
  // Empty when the stack is empty.
  CString GetLastUndoType() const;
  bool HasUndo() const { return !m_stack.empty(); }

  void Clear();
  void FreeMemoryNow() override;

  // The free share of the page file as the frame's memory watch reads it;
  // a test sets its own.
  using MemoryStatusFunction = bool (*)(double& freeShare);
  static void SetMemoryStatusFunction(MemoryStatusFunction function);

protected:
  void CheckMemory();
  void Push(std::shared_ptr<VWSUndoItem> item);
  bool Recording() const;
  void DropOldest();

private:
  bool m_undoing = false;
  bool m_blockDiscarded = false;
  bool m_off;
  std::list<std::shared_ptr<VWSUndoItem>> m_stack;  // newest first
  int m_disableCount = 0;
  int m_blockDepth = 0;
  std::shared_ptr<VWSBlockUndo> m_block;
  bool m_enabled = true;
  int m_depth;
  static bool s_defaultOff;
};
