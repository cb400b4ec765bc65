/*
 * Runs the plot settings window, which links a tree of settings handlers to a sheet showing the
 * pages of the selected one. A view's adder registers its handlers through AddSettingsHandler;
 * each becomes an entry in m_handlers and a node in the tree, with its sub-handlers as child
 * nodes. A selection change leads to OnTreeCtrlSelectionChanged, which reduces the selection to
 * one handler plus a list of its parts and passes both to the sheet. Unapplied edits can sit in
 * the handlers and in the sheet, so applying, clearing and the Apply button deal with both. The
 * dialog object can exist without a window, hence the HasWindow checks.
 */
#include "glplotviews/dialog/OvSettingsDialog.h"

#include <algorithm>

#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "glplotviews/splitter/CSplitterControl.h"
#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/StaticStyles.h"
#include "platform/window/GdiObjects.h"

namespace {

// Called at load and again by the constructor; the lookup makes the second call do nothing. The
// constructor's call means that a dialog finds its template whichever of the two runs first.
void RegisterDialogTemplate() {
  if (ui::DialogTemplates::Find(IDD_PLOT_SETTINGS)) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = IDD_PLOT_SETTINGS;
  t.caption = "Plot Settings";
  t.rect = CRect(0, 0, 334, 222);
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      {WidgetKind::Button, IDOK, "OK", CRect(156, 204, 206, 218), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
       ui::AnchorRight | ui::AnchorBottom},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(215, 204, 265, 218), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
       ui::AnchorRight | ui::AnchorBottom},
      {WidgetKind::Button, IDC_SETTINGS_APPLY, "&Apply", CRect(278, 204, 328, 218),
       WS_CHILD | WS_VISIBLE | WS_TABSTOP, ui::AnchorRight | ui::AnchorBottom},
      {WidgetKind::Static, IDC_SETTINGS_SPLITTER, "", CRect(108, 0, 109, 195), WS_CHILD | WS_VISIBLE},
      {WidgetKind::Static, IDC_SETTINGS_PAGE_AREA, "Static", CRect(114, 6, 330, 192), WS_CHILD | WS_VISIBLE},
      {WidgetKind::Static, IDC_SETTINGS_SEPARATOR, "", CRect(6, 198, 330, 199), kEtchedRule},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterDialogTemplate);

// The tree's place in the template, in dialog units.
const CRect kTreeUnits(7, 7, 107, 192);

}  // namespace

BEGIN_MESSAGE_MAP(OvSettingsDialog, OvDialog)
  ON_BN_CLICKED(IDC_SETTINGS_APPLY, &OvSettingsDialog::OnApplyAll)
  ON_WM_CLOSE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

OvSettingsDialog::OvSettingsDialog(CWnd* parent)
    : OvDialog(IDD_PLOT_SETTINGS, parent, 0xFFFFFFFFu),
      m_splitter(std::make_unique<CSplitterControl>()),
      m_sheet(std::make_unique<OvSettingsPropertySheet>(nullptr)),
      m_tree(std::make_unique<OvSignalTreeCtrl>()),
      m_pictures(std::make_unique<CImageList>()) {
  RegisterDialogTemplate();
  m_pictures->Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 16);
  // Picture 0 stands also when the program has no bitmap for it (a clear
  // square), so that the nodes' own pictures keep their indexes.
  CBitmap node;
  if (!node.LoadBitmap(IDB_SETTINGS_NODE)) node.CreateBitmap(16, 16, 1, 32, nullptr);
  m_pictures->Add(&node, RGB(0, 0, 0));
  // The scoped connections are declared after the controls in the class, so they are destroyed,
  // and thereby disconnected, before the controls whose signals they belong to.
  m_splitterMoved = m_splitter->ChildMoved.connect([this](HWND w) { UpdateSplitterChild(w); });
  m_sheetChanged = m_sheet->SheetChanged.connect([this](OvSettingsPropertySheet*) { UpdateApplyButton(); });
  m_sheetUnchanged = m_sheet->SheetUnchanged.connect([this](OvSettingsPropertySheet*) { UpdateApplyButton(); });
  m_treeSelection = m_tree->SelectionChanged.connect([this] { OnTreeCtrlSelectionChanged(); });
}

OvSettingsDialog::~OvSettingsDialog() {
  // The tree and the splitter are disconnected first, so that destroying their windows below
  // cannot call back into a dialog that is being taken down.
  m_treeSelection.disconnect();
  m_splitterMoved.disconnect();
  m_handlers.clear();
  if (m_tree->GetSafeHwnd()) m_tree->DestroyWindow();
  if (m_sheet->GetSafeHwnd()) m_sheet->DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
}

// Constructed on first use without a window or a parent; ShowDialog creates the window later and
// then takes the main window as its parent.
OvSettingsDialog* OvSettingsDialog::Instance() {
  static OvSettingsDialog dialog(nullptr);
  return &dialog;
}

BOOL OvSettingsDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  CRect treeRect = ui::DialogUnitsToPixels(kTreeUnits);
  m_tree->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x27, treeRect, this, IDC_SETTINGS_TREE);
  m_tree->EnableMultiSelect(true);
  m_tree->SetImageList(m_pictures.get(), TVSIL_NORMAL);
  // Handlers registered before the window existed get their nodes here. ShowDialog creates the
  // window first, so the handlers it adds get theirs in AddSettingsHandler instead.
  for (const auto& entry : m_handlers) {
    if (entry->picture != -1) m_tree->InsertItem(entry->text, entry->picture, entry->picture);
    else m_tree->InsertItem(entry->text);
  }

  m_splitter->m_liveMoving = TRUE;
  m_splitter->m_paintEdge = TRUE;
  m_splitter->m_dragFrame = TRUE;
  // The splitter resizes the tree on its near side and the page area on its far side, and reports
  // each moved child through ChildMoved to UpdateSplitterChild.
  if (m_splitter->Create(IDC_SETTINGS_SPLITTER, this)) {
    m_splitter->AddWindow(IDC_SETTINGS_TREE, CSplitterControl::NearSide, TRUE, TRUE);
    m_splitter->AddWindow(IDC_SETTINGS_PAGE_AREA, CSplitterControl::FarSide, TRUE, TRUE);
  }
  // The page area is only a placeholder: it stays hidden, and its rectangle tells
  // ResizePropertySheet where the sheet belongs.
  if (CWnd* area = GetDlgItem(IDC_SETTINGS_PAGE_AREA)) area->ShowWindow(SW_HIDE);
  // The sheet gets the shared dummy handler before its window is created. The same dummy is used
  // later whenever the selection does not come down to a single handler.
  m_sheet->ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
  m_sheet->Create(this, WS_CHILD | WS_VISIBLE, 0);
  m_sheet->ModifyStyleEx(0, 0x00010000);  // WS_EX_CONTROLPARENT: tab into the pages
  m_sheet->ModifyStyle(0, WS_TABSTOP);

  // The sheet itself has no anchor. It follows the page area, which is why ResizePropertySheet
  // runs at the end and again after each size change.
  AddAnchor(IDC_SETTINGS_SPLITTER, TOP_LEFT, BOTTOM_LEFT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  AddAnchor(IDC_SETTINGS_APPLY, BOTTOM_RIGHT);
  AddAnchor(IDC_SETTINGS_SEPARATOR, BOTTOM_LEFT, BOTTOM_RIGHT);
  AddAnchor(IDC_SETTINGS_TREE, TOP_LEFT, BOTTOM_LEFT);
  AddAnchor(IDC_SETTINGS_PAGE_AREA, TOP_LEFT, BOTTOM_RIGHT);
  UpdateApplyButton();
  ResizePropertySheet();
  return TRUE;
}

void OvSettingsDialog::OnSize(UINT type, int cx, int cy) {
  // The base class must lay out the anchored controls first, because the sheet is then placed on
  // the page area's new rectangle.
  CResizableDialog::OnSize(type, cx, cy);
  ResizePropertySheet();
}

void OvSettingsDialog::ResizePropertySheet() {
  CWnd* area = GetDlgItem(IDC_SETTINGS_PAGE_AREA);
  // A size message can arrive while the dialog is still being created, before the sheet has a
  // window.
  if (!area || !m_sheet->GetSafeHwnd()) return;
  CRect r;
  area->GetWindowRect(&r);
  ScreenToClient(&r);
  m_sheet->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Grows the dialog by exactly what the page area lacks. With an area of 300 x 280 and pages that
// need 340 x 260, wider is 40 and taller is max(0, -20) = 0, so only the width grows.
void OvSettingsDialog::FitSheetToPages() {
  CWnd* area = GetDlgItem(IDC_SETTINGS_PAGE_AREA);
  if (!area || !m_sheet->GetSafeHwnd()) return;
  CRect r;
  area->GetWindowRect(&r);
  const CSize needed = m_sheet->GetChildSheetSize();
  const int wider = std::max<int>(0, needed.cx - r.Width()), taller = std::max<int>(0, needed.cy - r.Height());
  if (wider == 0 && taller == 0) return;
  // The anchors stretch the page area with the dialog; OnSize places the
  // sheet on it again.
  CRect whole;
  GetWindowRect(&whole);
  SetWindowPos(nullptr, 0, 0, whole.Width() + wider, whole.Height() + taller, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OvSettingsDialog::UpdateSplitterChild(HWND window) {
  // The anchors keep the distances a control had when it was anchored:
  // anchoring a moved control again makes the layout take its new place.
  CWnd* w = CWnd::FromHandle(window);
  if (!w) return;
  const int id = w->GetDlgCtrlID();
  if (id == int(IDC_SETTINGS_SPLITTER) || id == int(IDC_SETTINGS_TREE)) AddAnchor(window, TOP_LEFT, BOTTOM_LEFT);
  // Moving the page area does not move the sheet, so it is placed again here.
  if (id == int(IDC_SETTINGS_PAGE_AREA)) {
    AddAnchor(window, TOP_LEFT, BOTTOM_RIGHT);
    ResizePropertySheet();
  }
}

bool OvSettingsDialog::IsApplyEnabled() const {
  if (!HasWindow()) return false;
  CWnd* apply = GetDlgItem(IDC_SETTINGS_APPLY);
  return apply && apply->IsWindowEnabled();
}

void OvSettingsDialog::UpdateApplyButton() {
  if (!HasWindow()) return;
  bool changed = m_sheet->IsChanged();
  // Edits may be pending in handlers that are not on display, so asking the sheet alone would not
  // be enough.
  for (const auto& entry : m_handlers) changed = changed || entry->handler->IsChanged();
  if (CWnd* apply = GetDlgItem(IDC_SETTINGS_APPLY)) apply->EnableWindow(changed);
}

// start affects only the whole-word search; the exact search begins at the root. Returns null for
// an empty text, for a tree without a window, or when nothing matches.
HTREEITEM OvSettingsDialog::FindNode(const CString& text, HTREEITEM start) {
  if (!m_tree->GetSafeHwnd() || text.IsEmpty()) return nullptr;
  // An exact text first, so "Axis" does not land on a node that merely
  // contains the word; then the tree's whole-word search.
  for (HTREEITEM i = m_tree->GetRootItem(); i; i = m_tree->GetNextItem(i))
    if (m_tree->GetItemText(i) == text) return i;
  HTREEITEM from = start ? start : m_tree->GetRootItem();
  if (!from) return nullptr;
  return m_tree->FindItem(text, true, true, true, from);
}

// The first entry with this text wins, so handlers registered together need different texts.
// Entries are held by unique_ptr, so the returned pointer survives growth of the vector, but not
// the removal of its entry.
OvSettingsDialog::HandlerEntry* OvSettingsDialog::EntryOf(const CString& text) {
  for (auto& entry : m_handlers)
    if (entry->text == text) return entry.get();
  return nullptr;
}

void OvSettingsDialog::ShowDialog(OvPropertyHandlerAdder* adder, const std::string& node) {
  const bool wasVisible = HasWindow() && IsWindowVisible();
  // The window belongs to the program's main window, as its other dialogs do.
  if (!HasWindow()) Create(IDD_PLOT_SETTINGS, m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd());
  // A visible dialog already holds its handlers, and adding them again would duplicate the nodes.
  // A hidden one has been emptied, so it is filled here.
  if (!wasVisible && adder) adder->AddProperties(this);
  // A node named by the caller takes precedence over the adder's preferred one.
  std::string target = node.empty() && adder ? adder->GetPreferredActiveHandler() : node;
  if (!target.empty()) SelectNodeByText(target.c_str());
  else OnTreeCtrlSelectionChanged();
  // Shown only after the selection has chosen the pages and fitted the dialog to them, so it does
  // not appear with the old content.
  ShowWindow(SW_SHOW);
  m_tree->Invalidate(TRUE);
}

void OvSettingsDialog::ToggleWindow(OvPropertyHandlerAdder* adder, const std::string& node) {
  if (HasWindow() && IsWindowVisible()) {
    // Lets go of the handlers without calling ClearChanges, so a handler that its view still
    // shares keeps its unapplied edits.
    ClearPropertiesHandler();
    ShowWindow(SW_HIDE);
  } else {
    ShowDialog(adder, node);
  }
}

// Makes the nodes with exactly this text the whole selection. The states are changed one by one,
// and the change is announced at the end, when they are all in place.
void OvSettingsDialog::SelectNodeByText(const CString& text) {
  HTREEITEM found = nullptr;
  for (HTREEITEM i = m_tree->GetRootItem(); i; i = m_tree->GetNextItem(i)) {
    if (m_tree->GetItemText(i) == text) {
      m_tree->SetItemState(i, TVIS_SELECTED, TVIS_SELECTED);
      found = i;
    } else if (m_tree->GetItemState(i, TVIS_SELECTED)) {
      m_tree->SetItemState(i, 0, TVIS_SELECTED);
    }
  }
  if (!found) return;
  if (HTREEITEM parent = m_tree->GetParentItem(found)) m_tree->Expand(parent, TVE_EXPAND);
  m_tree->OnSelectionChanged();
}

// Adds to the selection without clearing it, which suits the freshly rebuilt tree in
// UpdatePropertyHandlers. Texts without a node are skipped, and if none is found no change is
// announced.
void OvSettingsDialog::SelectNodesByText(const std::vector<CString>& texts) {
  bool any = false;
  for (const CString& t : texts) {
    HTREEITEM node = FindNode(t);
    if (!node) continue;
    if (HTREEITEM parent = m_tree->GetParentItem(node)) m_tree->Expand(parent, TVE_EXPAND);
    m_tree->SetItemState(node, TVIS_SELECTED, TVIS_SELECTED);
    any = true;
  }
  if (any) m_tree->OnSelectionChanged();
}

// Replaces the handlers while trying to keep the user's place in the tree. The selection is
// remembered as texts, because the item handles become invalid when the tree is emptied. A null
// adder leaves the dialog empty.
void OvSettingsDialog::UpdatePropertyHandlers(OvPropertyHandlerAdder* adder) {
  std::vector<CString> remembered;
  if (HasWindow())
    for (HTREEITEM i = m_tree->GetFirstSelectedItem(); i; i = m_tree->GetNextSelectedItem(i))
      remembered.push_back(m_tree->GetItemText(i));
  if (remembered.empty() && adder && m_sheet->GetActiveHandler() == OvPlot::DummyPropertiesHandler::Instance()) {
    std::string preferred = adder->GetPreferredActiveHandler();
    if (!preferred.empty()) remembered.push_back(preferred.c_str());
  }
  ClearPropertiesHandler();
  if (!adder) return;
  adder->AddProperties(this);
  if (!HasWindow()) return;
  size_t before = 0;
  // Counts the remembered texts that still lead to a node. If "Axis" and "Legend" were selected
  // and only "Axis" is found, the count is 1 and "Axis" is selected again; the adder's preference
  // is used only when the count is 0.
  for (const CString& t : remembered) before += FindNode(t) ? 1 : 0;
  if (before > 0) {
    SelectNodesByText(remembered);
  } else {
    std::string preferred = adder->GetPreferredActiveHandler();
    if (!preferred.empty()) SelectNodesByText({CString(preferred.c_str())});
  }
  m_tree->Invalidate(TRUE);
}

// Sends the present selection to the sheet again, without registering any handler anew.
void OvSettingsDialog::UpdatePropertyHandler() {
  OnTreeCtrlSelectionChanged();
  if (m_tree->GetSafeHwnd()) m_tree->Invalidate(TRUE);
}

void OvSettingsDialog::AddSettingsHandler(const CString& text,
                                          const std::shared_ptr<OvPlot::OvSettingsHandler>& handler,
                                          const CBitmap* picture) {
  // An index of -1 marks a handler without a picture of its own, and OnInitDialog tests for the
  // same value.
  const int index = picture != nullptr ? m_pictures->Add(const_cast<CBitmap*>(picture), RGB(0, 0, 0)) : -1;
  if (HasWindow()) m_tree->InsertItem(text, index, index);
  auto entry = std::make_unique<HandlerEntry>();
  entry->text = text;
  entry->handler = handler;
  entry->picture = index;
  // The connection lives in the entry, so it ends when the entry is erased. A handler that
  // outlives its registration can then no longer call the dialog.
  entry->subHandlersChanged =
      handler->SubHandlersChanged.connect([this](const OvPlot::OvSettingsHandler* h) { UpdateSettingsHandler(h); });
  m_handlers.push_back(std::move(entry));
  // The child nodes find their parent by its text, so the handler's own node has to be in the tree
  // by now.
  for (unsigned i = 0; i < handler->NumSettingsHandlers(); ++i)
    AddSubPropertiesHandler(handler->GetHandlerString(i).c_str(), text);
}

UINT OvSettingsDialog::PlotPartPicture(const CString& text) {
  static const struct {
    const char* text;
    UINT bitmap;
  } kPictures[] = {{"Cube", 15132},   {"Axis", 15125},    {"Header", 15130}, {"Footer", 15133}, {"Legend", 15129},
                   {"Symbols", 15126}, {"Regions", 15134}, {"Labels", 15127}, {"Colors", 15135}};
  for (const auto& picture : kPictures)
    if (text == picture.text) return picture.bitmap;
  return 0;
}

void OvSettingsDialog::AddPlotPartHandler(const CString& text,
                                          const std::shared_ptr<OvPlot::OvSettingsHandler>& handler) {
  CBitmap picture;
  const UINT id = PlotPartPicture(text);
  // With an id of 0, or a bitmap that cannot be loaded, the handler is still registered, just
  // without a picture.
  AddSettingsHandler(text, handler, id != 0 && picture.LoadBitmap(id) ? &picture : nullptr);
}

void OvSettingsDialog::AddSubPropertiesHandler(const CString& text, const CString& parent) {
  if (!HasWindow()) return;
  // A parent that is not found puts the node at the top level.
  HTREEITEM parentNode = parent.IsEmpty() ? nullptr : FindNode(parent);
  m_tree->InsertItem(text, parentNode ? parentNode : TVI_ROOT);
}

void OvSettingsDialog::RemovePropertiesHandler(const CString& text) {
  HTREEITEM node = FindNode(text, m_tree->GetSafeHwnd() ? m_tree->GetSelectedItem() : nullptr);
  if (node) {
    // The sheet is given a plain pointer, so it is switched to the dummy before the entry, which
    // may be the handler's last owner, is erased.
    if (node == m_tree->GetSelectedItem())
      m_sheet->ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
    m_tree->DeleteItem(node);
  }
  auto it = std::find_if(m_handlers.begin(), m_handlers.end(), [&](const auto& e) { return e->text == text; });
  if (it != m_handlers.end()) m_handlers.erase(it);
}

// Empties the dialog for hiding or refilling. Pictures are removed from the highest index down,
// because a removal shifts those above it: with four pictures, 3, 2 and 1 go in that order.
void OvSettingsDialog::ClearPropertiesHandler() {
  if (HasWindow()) m_tree->DeleteAllItems();
  // The nodes' own pictures go with them; picture 0 stays.
  for (int i = m_pictures->GetImageCount() - 1; i >= 1; --i) m_pictures->Remove(i);
  // Must come before m_handlers.clear(), which may destroy the handler that the sheet is showing.
  m_sheet->ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), {});
  m_handlers.clear();
  UpdateApplyButton();
}

// Compares by identity, not by text; the result is empty for a handler that is not registered.
CString OvSettingsDialog::GetHandlerNode(const std::shared_ptr<OvPlot::OvSettingsHandler>& handler) const {
  for (const auto& entry : m_handlers)
    if (entry->handler == handler) return entry->text;
  return CString();
}

// Rebuilds the child nodes of one handler after its parts have changed. The selected children are
// remembered by text, since deleting the nodes invalidates their handles.
void OvSettingsDialog::UpdateSettingsHandler(const OvPlot::OvSettingsHandler* handler) {
  HandlerEntry* entry = nullptr;
  for (auto& e : m_handlers)
    if (e->handler.get() == handler) entry = e.get();
  if (!entry || !HasWindow()) return;
  HTREEITEM node = FindNode(entry->text);
  if (!node) return;
  std::vector<CString> selected;
  for (HTREEITEM c = m_tree->GetChildItem(node); c; c = m_tree->GetNextSiblingItem(c))
    if (m_tree->GetItemState(c, TVIS_SELECTED)) selected.push_back(m_tree->GetItemText(c));
  while (HTREEITEM c = m_tree->GetChildItem(node)) m_tree->DeleteItem(c);
  for (unsigned i = 0; i < handler->NumSettingsHandlers(); ++i)
    m_tree->InsertItem(handler->GetHandlerString(i).c_str(), node);
  // With no child selected before, there is nothing to restore.
  if (selected.empty()) return;
  bool marked = false;
  for (HTREEITEM c = m_tree->GetChildItem(node); c; c = m_tree->GetNextSiblingItem(c)) {
    auto it = std::find(selected.begin(), selected.end(), m_tree->GetItemText(c));
    if (it == selected.end()) continue;
    m_tree->SetItemState(c, TVIS_SELECTED, TVIS_SELECTED);
    // Each remembered text is used up once. If one of two children named "A" was selected, only
    // the first "A" is marked, not both.
    selected.erase(it);
    marked = true;
  }
  // None of the selected parts exists any more, so the selection moves up to the handler's own
  // node and the sheet is updated to match.
  if (!marked) {
    m_tree->SetItemState(node, TVIS_SELECTED, TVIS_SELECTED);
    OnTreeCtrlSelectionChanged();
  }
}

// Reduces the selected nodes to one handler and a list of (text, index) parts. A handler's own
// node stands for its sub-handlers or, if it has none, for itself with index -1. A child node
// stands for one part. Nodes of two different handlers cannot share the pages, so such a selection
// sets mixed and shows the dummy.
void OvSettingsDialog::OnTreeCtrlSelectionChanged() {
  SubHandlerList list;
  OvPlot::OvSettingsHandler* current = nullptr;
  bool mixed = false;
  // Keeps a part from being listed twice, as when a handler's node and one of its children are
  // both selected.
  auto add = [&list](const std::pair<std::string, int>& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  };
  if (m_tree->GetSafeHwnd()) {
    for (HTREEITEM i = m_tree->GetFirstSelectedItem(); i && !mixed; i = m_tree->GetNextSelectedItem(i)) {
      CString text = m_tree->GetItemText(i);
      if (HandlerEntry* entry = EntryOf(text)) {
        if (current && current != entry->handler.get()) {
          mixed = true;
          break;
        }
        current = entry->handler.get();
        if (current->HasSubHandlers())
          current->GetSubHandlers(list);
        else
          add({std::string(text), -1});
        continue;
      }
      HTREEITEM parent = m_tree->GetParentItem(i);
      if (!parent) continue;
      int index = 0;
      // Counts the siblings before the node: the third child gets index 2. Children are inserted
      // in the order of GetHandlerString(i), so this position is also the handler's own index for
      // the part.
      for (HTREEITEM c = m_tree->GetChildItem(parent); c && c != i; c = m_tree->GetNextSiblingItem(c)) ++index;
      HandlerEntry* owner = EntryOf(m_tree->GetItemText(parent));
      if (!owner) continue;
      if (current && current != owner->handler.get()) {
        mixed = true;
        break;
      }
      current = owner->handler.get();
      add({std::string(text), index});
    }
  }
  if (current && !mixed)
    m_sheet->ChangePropertiesHandler(current, list);
  else
    m_sheet->ChangePropertiesHandler(OvPlot::DummyPropertiesHandler::Instance(), list);
  // The new pages may need more room than the previous ones had.
  FitSheetToPages();
  UpdateApplyButton();
}

void OvSettingsDialog::ClearAllChanges() {
  for (const auto& entry : m_handlers)
    if (entry->handler->IsChanged()) entry->handler->ClearChanges();
  // The sheet keeps a changed state of its own, which would otherwise leave Apply enabled.
  m_sheet->ClearChanged();
  UpdateApplyButton();
}

// Applies the changed handlers in order and stops at the first failure; those before it stay
// applied. The sheet's turn comes only when none has failed. Without pending changes in the
// handlers, the sheet alone decides the result.
bool OvSettingsDialog::OnApply() {
  bool result = true;
  for (const auto& entry : m_handlers) {
    if (!entry->handler->IsChanged()) continue;
    result = entry->handler->ApplyChanges();
    if (!result) break;
  }
  if (result) result = m_sheet->ApplyAllNow();
  UpdateApplyButton();
  return result;
}

void OvSettingsDialog::OnApplyAll() {
  // The sheet is updated only after success, so a refused entry is not replaced while the user
  // corrects it.
  if (OnApply()) m_sheet->UpdatePropertiesHandler();
}

void OvSettingsDialog::OnOK() {
  // A failed apply keeps the window open with the handlers still registered.
  if (!OnApply()) return;
  ShowWindow(SW_HIDE);
  ClearPropertiesHandler();
}

void OvSettingsDialog::OnCancel() {
  ShowWindow(SW_HIDE);
  // Has to precede ClearPropertiesHandler, which empties the list that the changes are cleared
  // through.
  ClearAllChanges();
  ClearPropertiesHandler();
}

void OvSettingsDialog::OnClose() {
  // The close box unregisters the handlers first, so they keep their
  // unapplied edits as when the dialog is toggled away.
  ClearPropertiesHandler();
  // The list of handlers is empty by now, so ClearAllChanges inside OnCancel reaches only the
  // sheet.
  OnCancel();
}
