/*
 * Fills the menu with plain buttons whose ids run on from ID_FILE_MRU_FILE1, one per recent file.
 * The same id range lets the next opening recognise and remove them, so the menu items that follow
 * are left alone.
 */
#include "app/shell/mainframe/RecentFileListButton.h"

#include <unistd.h>

#include <string>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WinDefs.h"

IMPLEMENT_DYNCREATE(RecentFileListButton, PopupFillingButton)

namespace {

constexpr int kMostEntries = 16;

bool IsEntryCommand(int id) {
  return id >= static_cast<int>(ID_FILE_MRU_FILE1) && id < static_cast<int>(ID_FILE_MRU_FILE1) + kMostEntries;
}

CRecentFileList* RecentFiles() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pRecentFileList : nullptr;
}

std::string CurrentFolder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

}  // namespace

void RecentFileListButton::RemoveEntries() {
  CXTPControls* controls = GetControls();
  // The index stays put because each removal moves the next control into its place; the first
  // foreign id ends the loop.
  const int at = GetIndex() + 1;
  while (at < controls->GetCount() && IsEntryCommand(controls->GetAt(at)->GetID())) controls->Remove(at);
}

bool RecentFileListButton::HasContent() const {
  CRecentFileList* list = RecentFiles();
  // Judged by the first slot alone: a list with slots but a blank first name counts as empty.
  return list != nullptr && list->GetSize() > 0 && !(*list)[0].IsEmpty();
}

void RecentFileListButton::AddEntries() {
  CRecentFileList* list = RecentFiles();
  if (list == nullptr) return;
  const std::string folder = CurrentFolder();
  for (int i = 0; i < list->GetSize() && i < kMostEntries; ++i) {
    CString name;
    if (!list->GetDisplayName(name, i, folder.c_str(), static_cast<int>(folder.size()))) break;
    // "&&" keeps an ampersand of the name from becoming a mnemonic.
    name.Replace("&", "&&");
    CString caption;
    // The first nine entries get a digit as mnemonic: i of 0 gives "&1 name", i of 9 gives "10
    // name".
    caption.Format(i < 9 ? "&%d %s" : "%d %s", i + 1, name.GetString());
    // A plain button: the create-control request would make the first one
    // another list.
    if (CXTPControl* entry = AddEntry(new CXTPControlButton, static_cast<int>(ID_FILE_MRU_FILE1) + i, caption))
      entry->SetTooltip((*list)[i]);
  }
}
