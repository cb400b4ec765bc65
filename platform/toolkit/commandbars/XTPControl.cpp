/*
 * Runs the controls of command bars: how a click becomes a notification and then a command, how
 * update handlers set a control's state, how popups hold and open their bars, and how a bar's list
 * owns its controls. Lifetimes rest on reference counts: a control starts with one reference, the
 * list takes that one over on adding, and removal gives it up. A control reaches its windows
 * through the parent that the list sets, so outside a list it has neither owner nor site and
 * executing it does nothing. New controls for a command id are first offered to the site window,
 * which may supply the control or change its type.
 */
#include "platform/toolkit/commandbars/XTPControl.h"

#include <algorithm>
#include <string>

#include "platform/classlib/CMenu.h"
#include "platform/toolkit/Markup.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/window/CFrameWnd.h"

IMPLEMENT_DYNCREATE(CXTPControl, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPControlButton, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlPopup, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlLabel, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlMarkupLabel, CXTPControlLabel)

CXTPControl::CXTPControl() = default;
CXTPControl::~CXTPControl() = default;

// The control deletes itself here, so it must come from new, and the caller must not touch its
// pointer after giving up its reference.
void CXTPControl::InternalRelease() {
  if (--m_refs == 0) delete this;
}

CXTPControl* CXTPControl::FromUI(CCmdUI* cmdUI) {
  // The cast also yields null for a null cmdUI, so a handler can pass on whatever it was given and
  // test only the result.
  auto* ui = dynamic_cast<CXTPControlCmdUI*>(cmdUI);
  return ui != nullptr ? ui->m_pControl : nullptr;
}

void CXTPControl::SetCaption(LPCTSTR caption) { m_caption = caption != nullptr ? caption : ""; }

// For the string "Opens a file\nOpen", cut is 12: the description becomes "Opens a file", caption
// and tooltip become "Open". Without a line break the description keeps its old value, and when
// the string cannot be loaded all three texts stay as they were. The caption goes through the
// virtual SetCaption, so a markup label parses it as markup.
void CXTPControl::SetCaptionsFromResource(UINT id) {
  CString text;
  if (!text.LoadString(id)) return;
  const int cut = text.Find('\n');
  if (cut < 0) {
    SetCaption(text);
    m_tooltip = text;
    return;
  }
  m_description = text.Left(cut);
  SetCaption(text.Mid(cut + 1));
  m_tooltip = text.Mid(cut + 1);
}

int CXTPControl::GetIndex() const { return m_controls != nullptr ? m_controls->IndexOf(this) : -1; }

CWnd* CXTPControl::SiteWindow() const { return m_parent != nullptr ? m_parent->GetSite() : nullptr; }

// A bar without an owner window of its own reports to the site instead, so both notification and
// command then reach the same window.
CWnd* CXTPControl::OwnerWindow() const {
  if (m_parent != nullptr && m_parent->GetOwnerWindow() != nullptr) return m_parent->GetOwnerWindow();
  return SiteWindow();
}

void CXTPControl::OnClick(BOOL, CPoint) { OnExecute(); }

void CXTPControl::OnExecute() {
  // The owner hears first (a gallery's owner takes its clicks this way);
  // a command the owner did not take goes through the site's routing.
  const int id = m_id;
  // The note lives on the stack and SendMessage returns only after the handler has run, so a
  // handler may read it during the call but must not keep its address. A nonzero answer means the
  // owner took the click, and no command follows.
  if (CWnd* owner = OwnerWindow()) {
    NMXTPCONTROL note{};
    note.hdr.hwndFrom = m_parent != nullptr ? m_parent->GetSafeHwnd() : nullptr;
    note.hdr.idFrom = static_cast<UINT_PTR>(id);
    note.hdr.code = XTP_FN_CLICK;
    note.pControl = this;
    if (owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&note)) != 0) return;
  }
  // Id 0 stands for no command: such a control is known only through the notification above.
  if (id == 0) return;
  // High word 0 and a null LPARAM give the message the shape of a menu command. The id is cut to
  // 16 bits here, while the notification carries it whole, so command ids have to stay within
  // 65535.
  if (CWnd* site = SiteWindow()) site->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

// The run-time class picks the class of the copy, so a derived control needs its own DYNCREATE
// macros to be cloned as itself; otherwise the copy has the nearest base class that has them. The
// caller receives the copy's first reference.
CXTPControl* CXTPControl::Clone(BOOL recursive) {
  CCmdTarget* made = GetRuntimeClass()->CreateObject();
  auto* copy = dynamic_cast<CXTPControl*>(made);
  if (copy == nullptr) {
    delete made;
    copy = new CXTPControl;
  }
  copy->Copy(this, recursive);
  return copy;
}

// Takes over what the control shows and does, but not its parent, list, group, temporary flag or
// reference count, which belong to the place each control has. Overrides call this first and then
// add the fields of their own class.
void CXTPControl::Copy(CXTPControl* from, BOOL) {
  if (from == nullptr || from == this) return;
  m_type = from->m_type;
  m_id = from->m_id;
  m_caption = from->m_caption;
  m_tooltip = from->m_tooltip;
  m_description = from->m_description;
  m_parameter = from->m_parameter;
  m_iconId = from->m_iconId;
  m_style = from->m_style;
  m_flags = from->m_flags;
  m_enabled = from->m_enabled;
  m_checked = from->m_checked;
  m_visible = from->m_visible;
  m_beginGroup = from->m_beginGroup;
  m_width = from->m_width;
  m_height = from->m_height;
  m_tag = from->m_tag;
}

namespace {
const char* KindName(XTPControlType type) {
  switch (type) {
    case xtpControlButton: return "button";
    case xtpControlPopup: return "popup";
    case xtpControlButtonPopup: return "buttonpopup";
    case xtpControlSplitButtonPopup: return "splitbutton";
    case xtpControlComboBox: return "combobox";
    case xtpControlEdit: return "edit";
    case xtpControlCustom: return "custom";
    case xtpControlLabel: return "label";
    case xtpControlCheckBox: return "checkbox";
    case xtpControlGallery: return "gallery";
    case xtpControlRadioButton: return "radiobutton";
    default: return "control";
  }
}
}  // namespace

// A disabled, checked button with id 5 and caption "Save" gives "button 5 Save disabled checked".
// An empty caption is left out together with its space.
std::string CXTPControl::Describe() const {
  std::string line = std::string(KindName(m_type)) + " " + std::to_string(m_id);
  if (!m_caption.IsEmpty()) line += " " + m_caption.str();
  if (!m_enabled) line += " disabled";
  if (m_checked == 1) line += " checked";
  if (m_checked == 2) line += " indeterminate";
  return line;
}

bool CXTPControl::ChooseEntry(int) { return false; }

// ---- update object ----

CXTPControlCmdUI::CXTPControlCmdUI(CXTPControl& control) : m_pControl(&control) {
  // Update handlers are found by this id, so it has to match the control's before the object is
  // routed.
  m_nID = static_cast<UINT>(control.GetID());
}

// Each of these overrides runs the base class first and then writes the same choice to the
// control, so the state is on the control as soon as the handler returns.
void CXTPControlCmdUI::Enable(BOOL on) {
  CCmdUI::Enable(on);
  m_bEnableChanged = TRUE;
  m_pControl->SetEnabled(on);
}

void CXTPControlCmdUI::SetCheck(int check) {
  CCmdUI::SetCheck(check);
  m_pControl->SetChecked(check);
}

// Radio state has no store of its own: it lands in the same checked value as SetCheck, as 1 or 0.
void CXTPControlCmdUI::SetRadio(BOOL on) {
  CCmdUI::SetRadio(on);
  m_pControl->SetChecked(on ? 1 : 0);
}

void CXTPControlCmdUI::SetText(LPCTSTR text) {
  CCmdUI::SetText(text);
  m_pControl->SetCaption(text);
}

// ---- popups ----

CXTPControlPopup::CXTPControlPopup() { SetTypeInternal(xtpControlPopup); }

// Gives back the reference SetCommandBar took; the bar lives on if somebody else still holds it.
CXTPControlPopup::~CXTPControlPopup() {
  if (m_bar != nullptr) m_bar->InternalRelease();
}

CXTPControlPopup* CXTPControlPopup::CreateControlPopup(XTPControlType type) {
  auto* popup = new CXTPControlPopup;
  popup->SetTypeInternal(type);
  return popup;
}

// The new bar gains its reference before the old one loses its own, so a new bar that is kept
// alive only by the old one survives the exchange. Passing null just drops the present bar.
void CXTPControlPopup::SetCommandBar(CXTPCommandBar* bar) {
  if (bar == m_bar) return;
  if (bar != nullptr) bar->InternalAddRef();
  if (m_bar != nullptr) m_bar->InternalRelease();
  m_bar = bar;
}

void CXTPControlPopup::SetCommandBar(CMenu* menu) {
  // The command bars come from the parent, so the control should be in a bar's list before this
  // call; otherwise the popup is made without any.
  CXTPCommandBars* bars = GetParent() != nullptr ? GetParent()->GetCommandBars() : nullptr;
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
  popup->LoadMenu(menu);
  SetCommandBar(popup);
  // SetCommandBar has taken its own reference, so the one from creation is dropped and the
  // control's remains.
  popup->InternalRelease();
}

void CXTPControlPopup::OnClick(BOOL keyboard, CPoint point) {
  // The main part of a split button executes like a plain button; its popup is opened by calling
  // OpenPopup directly. The other popup kinds open on any click and send no command of their own.
  if (GetType() == xtpControlSplitButtonPopup) {
    CXTPControl::OnClick(keyboard, point);
    return;
  }
  OpenPopup();
}

void CXTPControlPopup::OpenPopup() {
  auto* popup = dynamic_cast<CXTPPopupBar*>(m_bar);
  if (popup == nullptr) return;
  // Command bars and owner are filled in only where the popup has none, so a popup set up with its
  // own keeps them.
  if (popup->GetCommandBars() == nullptr && GetParent() != nullptr) popup->SetCommandBars(GetParent()->GetCommandBars());
  if (popup->GetOwnerWindow() == nullptr && GetParent() != nullptr) popup->SetOwnerWindow(GetParent()->GetOwnerWindow());
  // The bar must outlive a handler that replaces it while it is open.
  popup->InternalAddRef();
  CPoint at(0, 0);
  // The callback may have written to the point before returning false, so it is set back to 0, 0,
  // the same value used when there is no callback.
  if (m_popupPlace && !m_popupPlace(at)) at = CPoint(0, 0);
  popup->Popup(at.x, at.y, 0, nullptr);
  popup->InternalRelease();
}

// A plain copy shares the source's bar, each control holding a reference, so a change to that bar
// shows in both. A recursive copy gets a cloned bar of its own. A source without a bar leaves the
// present one in place.
void CXTPControlPopup::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControl::Copy(from, recursive);
  auto* other = dynamic_cast<CXTPControlPopup*>(from);
  if (other == nullptr || other->m_bar == nullptr) return;
  if (!recursive) {
    SetCommandBar(other->m_bar);
    return;
  }
  CXTPCommandBar* copy = other->m_bar->Clone();
  SetCommandBar(copy);
  copy->InternalRelease();
}

CXTPControlLabel::CXTPControlLabel() { SetTypeInternal(xtpControlLabel); }

void CXTPControlMarkupLabel::SetCaption(LPCTSTR markup) {
  m_markup = markup != nullptr ? markup : "";
  CXTPMarkupContext context;
  std::unique_ptr<CXTPMarkupUIElement> root = context.Parse(m_markup);
  m_valid = root != nullptr;
  if (!m_valid) {
    CXTPControl::SetCaption(m_markup);
    return;
  }
  // The plain caption: the runs' texts in document order.
  std::string text;
  // Walks the tree depth first without recursion. Children are pushed last to first so that the
  // first is popped next: a root with children "Save" and " as" gives "Save as". The stack holds
  // plain pointers into the tree, which root keeps alive until the end of the method.
  std::vector<const CXTPMarkupUIElement*> stack{root.get()};
  while (!stack.empty()) {
    const CXTPMarkupUIElement* e = stack.back();
    stack.pop_back();
    text += e->GetText();
    const auto& children = e->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
  CXTPControl::SetCaption(text.c_str());
}

// ---- the control list ----

CXTPControls::CXTPControls(CXTPCommandBar* parent) : m_parent(parent) {}

CXTPControls::~CXTPControls() { RemoveAll(); }

CXTPControl* CXTPControls::CreateControl(CXTPCommandBar* bar, XTPControlType type, int id) {
  CXTPCommandBars* bars = bar != nullptr ? bar->GetCommandBars() : nullptr;
  CWnd* site = bars != nullptr ? bars->GetSite() : nullptr;
  // The site is asked only when its window exists and the id is not 0. Answer 0 keeps the
  // requested type; a nonzero answer with pControl set hands over that control and its reference;
  // a nonzero answer without one lets the site change the type, which the switch below then uses.
  if (site != nullptr && site->GetSafeHwnd() != nullptr && id != 0) {
    XTP_COMMANDBARS_CREATECONTROL request;
    request.nID = static_cast<UINT>(id);
    request.controlType = type;
    request.pCommandBar = bar;
    request.bToolBar = bar != nullptr && bar->GetType() != xtpBarTypePopup;
    if (site->SendMessage(WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&request)) != 0) {
      if (request.pControl != nullptr) return request.pControl;
      type = request.controlType;
    }
  }
  switch (type) {
    case xtpControlPopup:
    case xtpControlButtonPopup:
    case xtpControlSplitButtonPopup:
      return CXTPControlPopup::CreateControlPopup(type);
    case xtpControlLabel:
      return new CXTPControlLabel;
    default: {
      auto* control = new CXTPControlButton;
      // Kinds without a class in this switch, such as combo boxes or galleries, become plain
      // buttons that only carry the type. xtpControlError is turned into an ordinary button.
      control->SetTypeInternal(type == xtpControlError ? xtpControlButton : type);
      return control;
    }
  }
}

// Takes over the caller's reference without adding one, and control must not be null. In a list of
// three, before 1 inserts at index 1, while -1 or 3 appends.
void CXTPControls::Attach(CXTPControl* control, int before) {
  control->m_parent = m_parent;
  control->m_controls = this;
  control->m_group = m_group;
  if (before < 0 || before >= GetCount())
    m_controls.push_back(control);
  else
    m_controls.insert(m_controls.begin() + before, control);
}

CXTPControl* CXTPControls::Add(XTPControlType type, int id, LPCTSTR parameter, int before, BOOL temporary) {
  CXTPControl* control = CreateControl(m_parent, type, id);
  return Add(control, id, parameter, before, temporary);
}

CXTPControl* CXTPControls::Add(CXTPControl* control, int id, LPCTSTR parameter, int before, BOOL temporary) {
  if (control == nullptr) return nullptr;
  // Id 0 keeps the id the control already has. The id must be set before the texts are chosen,
  // since the string resource is looked up by it.
  if (id != 0) control->m_id = id;
  control->m_temporary = temporary;
  // A control made for a command id takes its texts from that id's string
  // unless a caption is given.
  if (parameter != nullptr && *parameter != '\0') {
    // The parameter is stored in any case but becomes the caption only if the control has none, so
    // a caption set by the site's handler wins.
    control->m_parameter = parameter;
    if (control->m_caption.IsEmpty()) control->SetCaption(parameter);
  } else if (control->m_caption.IsEmpty() && control->m_id > 0) {
    control->SetCaptionsFromResource(static_cast<UINT>(control->m_id));
  }
  Attach(control, before);
  return control;
}

// The clone's first reference becomes the list's, and the source stays where it is. The texts come
// from the source and are not loaded again.
CXTPControl* CXTPControls::AddClone(CXTPControl* control, int before, BOOL recursive) {
  if (control == nullptr) return nullptr;
  CXTPControl* copy = control->Clone(recursive);
  Attach(copy, before);
  return copy;
}

CXTPControl* CXTPControls::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_controls[static_cast<std::size_t>(index)] : nullptr;
}

CXTPControl* CXTPControls::FindControl(int id) const { return FindControl(xtpControlError, id, FALSE, FALSE); }

// Searches depth first: a control's own bar is searched before its next neighbour. xtpControlError
// matches any type. The visible test applies to the control that matches, not to the popups on the
// way, so a visible item inside a hidden popup is still found. A bar whose list is this very one
// is skipped, as it would recurse without end.
CXTPControl* CXTPControls::FindControl(XTPControlType type, int id, BOOL visible, BOOL recursive) const {
  for (CXTPControl* c : m_controls) {
    if ((type == xtpControlError || c->GetType() == type) && c->GetID() == id && (!visible || c->IsVisible())) return c;
    if (recursive && c->GetCommandBar() != nullptr && c->GetCommandBar()->GetControls() != this)
      if (CXTPControl* inner = c->GetCommandBar()->GetControls()->FindControl(type, id, visible, recursive)) return inner;
  }
  return nullptr;
}

int CXTPControls::IndexOf(const CXTPControl* control) const {
  auto it = std::find(m_controls.begin(), m_controls.end(), control);
  return it == m_controls.end() ? -1 : static_cast<int>(it - m_controls.begin());
}

// A control that is not in the list gives index -1, which the other overload ignores.
void CXTPControls::Remove(CXTPControl* control) { Remove(IndexOf(control)); }

void CXTPControls::Remove(int index) {
  if (index < 0 || index >= GetCount()) return;
  CXTPControl* control = m_controls[static_cast<std::size_t>(index)];
  m_controls.erase(m_controls.begin() + index);
  // The links are cleared before the release because others may still hold the control; it then
  // reports no parent and index -1 instead of pointing at a list that may be gone.
  control->m_parent = nullptr;
  control->m_controls = nullptr;
  control->m_group = nullptr;
  control->InternalRelease();
}

// Removing from the end spares moving the remaining entries each time.
void CXTPControls::RemoveAll() {
  while (!m_controls.empty()) Remove(GetCount() - 1);
}

void CXTPControls::CreateOriginalControls() {
  m_original.clear();
  // Kept apart from the vector so that an empty recorded set still counts: Reset then empties the
  // list rather than doing nothing.
  m_hasOriginal = true;
  for (CXTPControl* c : m_controls) m_original.emplace_back(c->GetID(), c->GetType());
}

void CXTPControls::Reset() {
  if (!m_hasOriginal) return;
  // Works on a copy because Add can call the site's handler, and recording a new set there would
  // otherwise change the vector under the loop. Only ids and types are recorded, so captions,
  // styles and other changes made since creation are not restored.
  const auto original = m_original;
  RemoveAll();
  for (const auto& [id, type] : original) Add(type, id);
}
