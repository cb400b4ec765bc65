/*
 * Implements the favourite kinds, the handle that owns a copy of one, and the builder that
 * recreates them from configuration. Each kind's static sItem registers itself with
 * FavouriteBuilder during static initialisation, and the builder keeps its own copy under the type
 * text. On reading, the builder copies the prototype whose type matches the stored "Type" and lets
 * that copy's Load fill in the keys. Save and Load of the derived kinds call the base class first,
 * which handles the name.
 */
#include "guicomponents/favourites/FavouriteItem.h"

#include <filesystem>

#include "guicomponents/GuiUtilities.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "utilities/config/ConfigurationSection.h"

namespace {
constexpr UINT kFavouriteDefaultNameId = 16130;

CString FavouriteDefaultName() {
  CString text;
  if (!text.LoadString(kFavouriteDefaultNameId) || text.IsEmpty()) text = "Favorites";
  return text;
}

// Null when main is null, is not an MDI frame, or has no active child.
CMDIChildWnd* FavouriteActiveChild(CWnd* main) {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(main);
  return frame != nullptr ? frame->MDIGetActive() : nullptr;
}
}  // namespace

// --- FavouriteItem ---------------------------------------------------------

FavouriteItem::~FavouriteItem() = default;

// Since Trim runs here, constructors and Load share the rule: " Save " is kept as "Save", and null
// becomes an empty name.
void FavouriteItem::SetName(const char* name) {
  m_name = name != nullptr ? name : "";
  m_name.Trim();
}

void FavouriteItem::Save(ConfigurationSection& section) const {
  section.WriteKey("Name", m_name.GetString());
  // The virtual GetType writes the same text that the kind registered under, which is how
  // FavouriteBuilder::Load finds the prototype again.
  section.WriteKey("Type", GetType().GetString());
}

void FavouriteItem::Load(const ConfigurationSection& section) {
  CString name;
  if (section.ReadKey("Name", name)) SetName(name);
}

// --- FavouriteCommandItem --------------------------------------------------

FavouriteCommandItem FavouriteCommandItem::sItem{FavouriteCommandItem::Prototype{}};

// In the constructor body GetType already resolves to this class, so the prototype is registered
// under "CommandItem". Its name is empty and its command ID 0 until Load fills in a copy.
FavouriteCommandItem::FavouriteCommandItem(Prototype) {
  FavouriteBuilder::Instance().Add(GetType(), this);
}

FavouriteCommandItem::FavouriteCommandItem(const char* name, UINT commandID)
    : FavouriteItem(name), m_commandID(commandID) {}

FavouriteCommandItem::FavouriteCommandItem(UINT commandID) : m_commandID(commandID) {
  CString text;
  if (commandID == 0 || !text.LoadString(commandID) || text.IsEmpty()) text = FavouriteDefaultName();
  // With a string such as "Save the document\nSave" the name becomes "Save"; a string without a
  // line feed is used whole.
  const int feed = text.Find('\n');
  if (feed >= 0) text = text.Mid(feed + 1);
  SetName(text);
}

void FavouriteCommandItem::Save(ConfigurationSection& section) const {
  FavouriteItem::Save(section);
  section.WriteInt("CommandID", static_cast<int>(m_commandID));
}

void FavouriteCommandItem::Load(const ConfigurationSection& section) {
  FavouriteItem::Load(section);
  int id = 0;
  // A missing key leaves the present ID alone. The cast undoes the one in Save, so an ID survives
  // the trip through int.
  if (section.ReadInt("CommandID", id)) m_commandID = static_cast<UINT>(id);
}

bool FavouriteCommandItem::Enable() {
  if (AfxGetMainWnd() == nullptr) return false;
  GUI::Enabler enabler;
  return enabler.IsEnable(m_commandID);
}

// Runs the command through the main window and finds its result by comparing the active MDI child
// before and after. SendMessage returns only when the command has been handled, so the second look
// sees its effect. A command that leaves the same child active, or none, gives null; one that
// switches to another child gives that child.
CFrameWnd* FavouriteCommandItem::Open() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr) return nullptr;
  CMDIChildWnd* before = FavouriteActiveChild(main);
  if (m_commandID > 0) main->SendMessage(WM_COMMAND, m_commandID, 0);
  // The main window may have gone while the command ran.
  main = AfxGetMainWnd();
  CMDIChildWnd* after = main != nullptr ? FavouriteActiveChild(main) : nullptr;
  return after != before ? after : nullptr;
}

CString FavouriteCommandItem::GetToolTipText() {
  CString text;
  if (m_commandID != 0) text.LoadString(m_commandID);
  const CString description = PromptPart(text, false);
  // The name stands alone if a description would add nothing, that is when it is empty or differs
  // from the name only in case.
  if (description.IsEmpty() || description.CompareNoCase(GetName()) == 0) return GetName();
  CString tip;
  tip.Format("%s\n\n%s", GetName().GetString(), description.GetString());
  return tip;
}

// --- FavouriteFileItem -----------------------------------------------------

FavouriteFileItem FavouriteFileItem::sItem{FavouriteFileItem::Prototype{}};

FavouriteFileItem::FavouriteFileItem(Prototype) { FavouriteBuilder::Instance().Add(GetType(), this); }

FavouriteFileItem::FavouriteFileItem(const char* name, const char* path)
    : FavouriteItem(name), m_path(path != nullptr ? path : "") {}

void FavouriteFileItem::Save(ConfigurationSection& section) const {
  FavouriteItem::Save(section);
  section.WriteKey("File", m_path.GetString());
}

void FavouriteFileItem::Load(const ConfigurationSection& section) {
  FavouriteItem::Load(section);
  CString path;
  if (section.ReadKey("File", path)) m_path = path;
}

bool FavouriteFileItem::Enable() {
  if (m_path.IsEmpty()) return false;
  std::error_code error;
  // Paths written on the other platform separate folders with "\".
  std::string path = m_path.GetString();
  // The stored spelling is tried first, as a backslash can be a legitimate character of a file
  // name. Only then is "docs\a.txt" looked up as "docs/a.txt". The error_code overload reports
  // failures as false instead of throwing.
  if (std::filesystem::exists(path, error)) return true;
  for (char& c : path)
    if (c == '\\') c = '/';
  return std::filesystem::exists(path, error);
}

CFrameWnd* FavouriteFileItem::Open() {
  if (!Enable()) {
    OvMessageBox(AfxGetMainWnd(), "The file has been moved or removed.", nullptr, MB_OK);
    return nullptr;
  }
  // Null is returned even after a successful opening, so FavouritesManager::Open does not count
  // the document among the frames it arranges.
  if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(m_path);
  return nullptr;
}

// --- FavouriteFolderItem ---------------------------------------------------

FavouriteFolderItem FavouriteFolderItem::sItem{FavouriteFolderItem::Prototype{}};

FavouriteFolderItem::FavouriteFolderItem(Prototype) { FavouriteBuilder::Instance().Add(GetType(), this); }

FavouriteFolderItem::FavouriteFolderItem(const char* name, const char* emptyFolderText)
    : FavouriteItem(name), m_emptyFolderText(emptyFolderText != nullptr ? emptyFolderText : "") {}

void FavouriteFolderItem::Save(ConfigurationSection& section) const {
  FavouriteItem::Save(section);
  section.WriteBool("TreatAsItem", m_treatAsItem);
  section.WriteKey("EmptyFolderText", m_emptyFolderText.GetString());
  section.WriteKey("DefaultItemType", m_defaultItemType.GetString());
}

void FavouriteFolderItem::Load(const ConfigurationSection& section) {
  FavouriteItem::Load(section);
  // Each value is read into a local and stored only when its key exists, so absent keys keep the
  // prototype's defaults.
  bool treat = false;
  if (section.ReadBool("TreatAsItem", treat)) m_treatAsItem = treat;
  CString text;
  if (section.ReadKey("EmptyFolderText", text)) m_emptyFolderText = text;
  if (section.ReadKey("DefaultItemType", text)) m_defaultItemType = text;
}

// --- FavouriteItemHandle ---------------------------------------------------

FavouriteItemHandle::FavouriteItemHandle(const FavouriteItem& item) : FavouriteItem(item), m_item(item.Copy()) {}

FavouriteItemHandle::FavouriteItemHandle(const FavouriteItemHandle& other)
    : FavouriteItem(other), m_item(other.Copy()) {}

FavouriteItemHandle& FavouriteItemHandle::operator=(const FavouriteItemHandle& other) {
  // The cast selects the overload for FavouriteItem; without it this operator would call itself
  // endlessly.
  if (this != &other) *this = static_cast<const FavouriteItem&>(other);
  return *this;
}

// Copy on a handle yields the held favourite, so handles never nest. A source whose Copy gives
// null, such as a SeparatorItem, leaves this handle empty.
FavouriteItemHandle& FavouriteItemHandle::operator=(const FavouriteItem& item) {
  if (&item == this) return *this;
  // Copied before the old one goes: item may be the held favourite itself.
  FavouriteItem* copy = item.Copy();
  delete m_item;
  m_item = copy;
  SetName(item.GetName());
  return *this;
}

FavouriteItemHandle::~FavouriteItemHandle() { delete m_item; }

// --- FavouriteBuilder ------------------------------------------------------

FavouriteBuilder& FavouriteBuilder::Instance() {
  // Built on the first call, so it is ready when the sItem constructors register during static
  // initialisation.
  static FavouriteBuilder builder;
  return builder;
}

void FavouriteBuilder::Add(const CString& type, const FavouriteItem* item) {
  if (item == nullptr) return;
  // The assignment clones item into the handle, so the builder does not depend on the caller's
  // object afterwards.
  m_prototypes[type] = *item;
}

FavouriteItem* FavouriteBuilder::Load(const ConfigurationSection& section) const {
  CString type;
  if (!section.ReadKey("Type", type)) return nullptr;
  const auto found = m_prototypes.find(type);
  if (found == m_prototypes.end()) return nullptr;
  // Copying first gives the right dynamic type; the virtual Load then reads that kind's keys over
  // the prototype's values.
  FavouriteItem* item = found->second.Copy();
  if (item != nullptr) item->Load(section);
  return item;
}
