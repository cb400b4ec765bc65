/*
 * Keeps undo items on a stack with the newest at the front. The recording calls check Recording
 * before they hand an item to Push, which adds it to the open block or, failing that, to the
 * stack. Blocks are nested by a count, and the outermost end pushes the whole block as one entry.
 * Callers announce a change before making it, and nothing is recorded while an undo runs, so an
 * undo makes no entries of its own.
 */
#include "worksheet/model/WorksheetTexts.h"
#include "worksheet/undo/VWSUndoBuffer.h"

#include "platform/win/MessageBox.h"
#include "winframework/frame/NordveMDIFrame.h"
#include "worksheet/undo/VWSUndoItem.h"

bool VWSUndoBuffer::s_defaultOff = false;

namespace {
VWSUndoBuffer::MemoryStatusFunction g_undoMemoryStatus = nullptr;

}  // namespace

// The depth is at least 1: with 0, the loop in Push that makes room would never end, since an
// empty stack would still count as full.
VWSUndoBuffer::VWSUndoBuffer(int depth) : m_off(s_defaultOff), m_depth(depth < 1 ? 1 : depth) { IAmCreated(); }

VWSUndoBuffer::~VWSUndoBuffer() {
  m_stack.clear();
  m_block.reset();
}

ClassID* VWSUndoBuffer::GetClassID() {
  static ClassID id("VWSUndoBuffer");
  return &id;
}

ClassID* VWSUndoBuffer::IsClass(int level) const {
  return level == 0 ? GetClassID() : ConstructDestructMessage::IsClass(level - 1);
}

void VWSUndoBuffer::DefaultUndoOff() { s_defaultOff = true; }
void VWSUndoBuffer::DefaultUndoOn() { s_defaultOff = false; }
// True means that new buffers start switched off.
bool VWSUndoBuffer::GetDefaultUndoState() { return s_defaultOff; }

// Drops the entries and an open block too, whereas UndoSuspend keeps them for a later UndoOn.
void VWSUndoBuffer::UndoOff() {
  Clear();
  m_off = true;
}

void VWSUndoBuffer::UndoOn() { m_off = false; }
void VWSUndoBuffer::UndoSuspend() { m_off = true; }

// Disablings are counted separately from m_off: after two of them the first enabling leaves the
// count at 1, and recording resumes only with the second.
void VWSUndoBuffer::SetState(bool on) {
  if (!on) {
    m_enabled = false;
    ++m_disableCount;
    return;
  }
  // An unbalanced enabling leaves the count at 0: a later disabling then
  // ends with its own enabling, as it would have without the stray call.
  if (m_disableCount == 0) return;
  if (--m_disableCount == 0) m_enabled = true;
}

bool VWSUndoBuffer::Recording() const { return !m_undoing && !m_blockDiscarded && !m_off && m_enabled; }

void VWSUndoBuffer::StartBlockUndo(const char* text) {
  ++m_blockDepth;
  // This may ask the user and switch undo off, so it runs before m_off is tested; no block is made
  // then, but the depth still matches the coming end.
  CheckMemory();
  if (!m_off && m_blockDepth == 1 && !m_block) m_block = std::make_shared<VWSBlockUndo>(text);
}

void VWSUndoBuffer::EndBlockUndo() {
  if (m_blockDepth > 0) --m_blockDepth;
  if (m_block && m_blockDepth == 0) {
    // The block is moved out first, so Push finds no open block and puts it on the stack.
    std::shared_ptr<VWSBlockUndo> block = std::move(m_block);
    m_block.reset();
    Push(block);
  }
  m_blockDiscarded = false;
}

void VWSUndoBuffer::PushUpdateValue(BaseWorksheetInterface* sheet, int col, int row) {
  if (Recording()) Push(std::make_shared<VWSCellUndo>(sheet, col, row));
}
void VWSUndoBuffer::PushAddRow(BaseWorksheetInterface* sheet, int first, int n) {
  if (Recording()) Push(std::make_shared<VWSAddRowUndo>(sheet, first, n));
}
void VWSUndoBuffer::PushAddColumn(BaseWorksheetInterface* sheet, int first, int n) {
  if (Recording()) Push(std::make_shared<VWSAddColumnUndo>(sheet, first, n));
}
void VWSUndoBuffer::PushDeleteRow(BaseWorksheetInterface* sheet, int first, int n) {
  if (Recording()) Push(std::make_shared<VWSDeleteRowUndo>(sheet, first, n));
}
void VWSUndoBuffer::PushDeleteColumn(BaseWorksheetInterface* sheet, int first, int n) {
  if (Recording()) Push(std::make_shared<VWSDeleteColumnUndo>(sheet, first, n));
}

bool VWSUndoBuffer::PushUndoItem(VWSUndoItem* item) {
  // Checked before the shared pointer is made, which would delete a refused item; on false the
  // caller still owns it.
  if (item == nullptr || !Recording()) return false;
  Push(std::shared_ptr<VWSUndoItem>(item));
  return true;
}

void VWSUndoBuffer::Push(std::shared_ptr<VWSUndoItem> item) {
  if (!Recording()) return;
  if (m_block && item != m_block) {
    // A block grows without touching the depth limit; it counts as one entry once pushed.
    m_block->AddItem(std::move(item));
    return;
  }
  while (static_cast<int>(m_stack.size()) >= m_depth) DropOldest();
  m_stack.push_front(std::move(item));
  // Timers of this platform run from the context's clock, not from a queue
  // that a long run of recorded changes could hold up.
}

void VWSUndoBuffer::DropOldest() {
  if (!m_stack.empty()) m_stack.pop_back();
}

void VWSUndoBuffer::Undo(BaseWorksheetInterface* sheet) {
  m_undoing = true;
  if (!m_stack.empty()) {
    std::shared_ptr<VWSUndoItem> item = m_stack.front();
    // Taken off before it runs, so an item that throws is not tried again; the local pointer keeps
    // it alive meanwhile.
    m_stack.pop_front();
    try {
      item->Undo(sheet);
    } catch (...) {
      // Without this, an exception would leave the flag set and nothing more would be recorded.
      m_undoing = false;
      throw;
    }
  }
  m_undoing = false;
}

CString VWSUndoBuffer::GetLastUndoType() const { return m_stack.empty() ? CString() : m_stack.front()->GetUndoType(); }

void VWSUndoBuffer::Clear() {
  m_stack.clear();
  if (m_block) {
    m_block.reset();
    // Keeps Recording false after the block is gone; otherwise the rest of its changes would land
    // on the stack as separate entries.
    m_blockDiscarded = true;
  }
}

void VWSUndoBuffer::FreeMemoryNow() { Clear(); }

void VWSUndoBuffer::SetMemoryStatusFunction(MemoryStatusFunction function) { g_undoMemoryStatus = function; }

void VWSUndoBuffer::CheckMemory() {
  double freeShare = 1;
  const bool known = g_undoMemoryStatus ? g_undoMemoryStatus(freeShare) : NordveMDIFrame::ReadMemoryStatus(freeShare);
  // An unknown status asks nothing, and neither does a share of exactly 0.1; 0.05 does.
  if (!known || freeShare >= 0.1) return;
  if (OvMessageBox(nullptr, LoadWorksheetText(22045, "The system is runing low on memory. Do you want to turn 'Undo' off?"), nullptr,
                   MB_YESNO | MB_ICONQUESTION) == IDYES)
    UndoOff();
}
