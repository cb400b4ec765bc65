/*
 * Holds two lists of column numbers, one for the long and one for the short label, lets a popup
 * menu show them and stores them in a stream. SetSelected changes a list, counts the shared
 * version up and then broadcasts, so receivers find the new state in place. Neither list stays
 * empty after a toggle or a read, since NeverEmpty puts column 1 back. The version count is shared
 * by all objects of the process, and a successful read replaces it with the stored value.
 */
#include "dataset/lists/SelectedLabel.h"

#include <algorithm>
#include <atomic>
#include <istream>
#include <ostream>

#include "dataset/descriptors/DirectoryEntries.h"
#include "dataset/lists/VarObs.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/strings/LanguageString.h"

// The tag is spelled so in every stored project.
OV_DEFINE_USTREAMABLE_DATA(SelectedLabel, 2, "SELECTED_LABLE")

namespace {

std::atomic<std::uint32_t> g_versionCount{1};

// A label without columns shows the primary ID.
void NeverEmpty(NCIntegralVector<int, -99>& label) {
  if (label.Size() == 0) label.push_back(1);
}

bool LabelHasColumn(const NCIntegralVector<int, -99>& label, int column) {
  for (int k = 1; k <= label.Size(); ++k)
    if (label[k] == column) return true;
  return false;
}

}  // namespace

SelectedLabel::SelectedLabel() : m_longLabel(1, 1), m_shortLabel(1, 1) {}

// The streaming flag is not copied, so a copy begins with no pass under way.
SelectedLabel::SelectedLabel(const SelectedLabel& other)
    : UStreamBase(), ConstructDestructMessage(other), m_longLabel(other.m_longLabel), m_shortLabel(other.m_shortLabel) {}

// Takes over the two labels only; it neither counts the version up nor broadcasts.
SelectedLabel& SelectedLabel::operator=(const SelectedLabel& other) {
  if (this != &other) {
    m_longLabel = other.m_longLabel;
    m_shortLabel = other.m_shortLabel;
  }
  return *this;
}

SelectedLabel::~SelectedLabel() = default;

ClassID* SelectedLabel::GetClassID() {
  static ClassID id("SelectedLabel");
  return &id;
}

ClassID* SelectedLabel::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return ConstructDestructMessage::IsClass(level - 1);
}

std::uint32_t SelectedLabel::GetVersionCount() { return g_versionCount.load(); }

// Starting from {1}, toggling 3 gives {1, 3}, toggling 1 then gives {3}, and toggling 3 again
// empties the label, which becomes {1}. Toggling 1 on {1} therefore leaves it as it was, but is
// still counted and broadcast.
void SelectedLabel::SetSelected(int column, bool shortLabel) {
  NCIntegralVector<int, -99>& label = shortLabel ? m_shortLabel : m_longLabel;
  bool removed = false;
  for (int k = 1; k <= label.Size(); ++k)
    if (label[k] == column) {
      label.RemoveValues(k, 1);
      removed = true;
      // Removing shifts the later elements down, so the loop ends here; at most one occurrence is
      // taken out.
      break;
    }
  if (!removed) label.push_back(column);
  NeverEmpty(label);
  ++g_versionCount;
  BroadCast(MessageSelectionChanged, 0, nullptr);
}

void SelectedLabel::OnUpdateLabelPopup(CCmdUI* commandUI, const VarObs* list,
                                       const NCIntegralVector<int, -99>& selected) {
  if (commandUI == nullptr || list == nullptr) return;
  const int n = list->GetNumVarObsIDs();
  if (n <= 1) {
    commandUI->Enable(FALSE);
    return;
  }
  if (CMenu* popup = commandUI->m_pSubMenu) {
    // The first command ID must be read before the items are deleted, as it is known only from
    // them. The popup therefore has to arrive with at least one item.
    const UINT base = popup->GetMenuItemID(0);
    // Deletes at position 0 each time because the remaining items move up.
    for (int count = popup->GetMenuItemCount(); count > 0; --count) popup->DeleteMenu(0, MF_BYPOSITION);
    const int shown = std::min(n, 10);
    for (int i = 1; i <= shown; ++i) {
      const CString text = list->GetIDLabel(i, true);
      const UINT check = LabelHasColumn(selected, i) ? MF_CHECKED : MF_UNCHECKED;
      // Column i gets the ID base + i - 1: with a base of 500, column 3 is 502 and the "More..."
      // item below is 510.
      popup->AppendMenu(MF_STRING | check, base + static_cast<UINT>(i - 1), text.GetString());
    }
    if (n > 10) popup->AppendMenu(MF_STRING | MF_UNCHECKED, base + 10, LanguageString::Get(10150));
  }
  commandUI->Enable(TRUE);
}

// ---------------------------------------------------------------------------
// Persistence

bool SelectedLabel::UStreamableStartWrite(std::ostream& os) {
  // Later calls in the same pass return at once, so the record is written a single time until
  // UStreamableReset clears the flag.
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool SelectedLabel::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void SelectedLabel::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool SelectedLabel::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool SelectedLabel::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool SelectedLabel::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 3);
  // Copied to a local first, as WriteFourBytes takes an address and the counter is atomic.
  const std::uint32_t count = g_versionCount.load();
  WriteFourBytes(&count, 1, dir.GetOutput(0));
  dir.GetOutput(1) << m_longLabel;
  dir.GetOutput(2) << m_shortLabel;
  dir.Close();
  return os.good();
}

// Everything is read into locals and assigned at the end, so a read that fails on the way leaves
// both labels and the shared count unchanged. A version other than 1 or 2 is refused.
bool SelectedLabel::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  std::uint32_t count = 0;
  NCIntegralVector<int, -99> longLabel;
  NCIntegralVector<int, -99> shortLabel;
  const short version = GetUStreamVersionNumber();
  if (version == 1) {
    if (!ReadFourBytes(&count, 1, is)) return false;
    is >> longLabel;
    if (!is.good()) return false;
    is >> shortLabel;
    if (!is.good()) return false;
  } else if (version == 2) {
    try {
      InputStreamDirectory dir(is);
      ReadDirEntryUInt32(count, dir, 0, true);
      ReadDirEntryObject(longLabel, dir, 1, true);
      ReadDirEntryObject(shortLabel, dir, 2, true);
      dir.Close();
    } catch (const OvStreamError&) {
      return false;
    }
    if (!is.good()) return false;
  } else {
    return false;
  }
  // A stored label may be empty, so the rule that a label has a column is restored before the
  // members are set.
  NeverEmpty(longLabel);
  NeverEmpty(shortLabel);
  m_longLabel = longLabel;
  m_shortLabel = shortLabel;
  g_versionCount = count;
  return true;
}
