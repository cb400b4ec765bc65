/*
 * Finds the handler for a message in static tables and calls it. The search starts at the table
 * that the virtual GetMessageMap returns for the object's class and climbs through the base
 * tables, so a derived class's entry wins over its base's for the same message, code and id.
 * OnCmdMsg runs this search either to name the target or to call the handler through its thunk.
 */
#include "platform/window/CCmdTarget.h"

namespace {
const AFX_MSGMAP_ENTRY kCmdTargetNoEntries[] = {{0, 0, 0, 0, nullptr}};
const AFX_MSGMAP kCmdTargetMap = {nullptr, &kCmdTargetNoEntries[0]};

const AFX_MSGMAP_ENTRY* FindMapEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    // An entry with a null thunk ends the table, whatever its other fields hold, so a real entry
    // needs a thunk.
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
      if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
    }
  }
  return nullptr;
}
}  // namespace

CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", nullptr, nullptr};

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kCmdTargetMap; }
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

bool CCmdTarget::HasMapEntry(UINT message, UINT code, UINT id) const {
  return FindMapEntry(GetMessageMap(), message, code, id) != nullptr;
}

BOOL CCmdTarget::DispatchFromMap(UINT message, UINT code, UINT id, ui::MsgArgs& args) {
  const AFX_MSGMAP_ENTRY* entry = FindMapEntry(GetMessageMap(), message, code, id);
  if (entry == nullptr) return FALSE;
  return entry->pfn(this, args);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const UINT code = static_cast<UINT>(nCode);
  if (pHandlerInfo != nullptr) {
    if (!HasMapEntry(WM_COMMAND, code, nID)) return FALSE;
    pHandlerInfo->pTarget = this;
    return TRUE;
  }
  ui::MsgArgs args;
  args.message = WM_COMMAND;
  args.wParam = nID;
  args.lParam = reinterpret_cast<LPARAM>(pExtra);
  return DispatchFromMap(WM_COMMAND, code, nID, args);
}
