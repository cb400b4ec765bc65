// The toolkit's lists on screen: the property grid is a
// wxPropertyGridManager (categories, bool, enumeration and number items,
// items with the "..." button as a property of our own whose button is
// the model's in-place button), the report control a wxDataViewListCtrl
// (check items in toggle columns, columns with drop-down entries in choice
// columns), the task panel a scrolled panel of wxCollapsiblePanes holding
// link, text and control items. The widgets are views: an edit, a pick, a
// selection or an expansion in the widget goes to the model as the headless
// driver sends it (EditItemValue, ClickCheckbox, ChooseConstraint, ClickRow,
// ClickItem), so the model's own checks decide, and the widget is then
// filled again from the model (a refused edit shows the old value again).
#include "platform/ui-wx/WxToolkit.h"

#include <wx/bmpbuttn.h>
#include <wx/collpane.h>
#include <wx/dcmemory.h>
#include <wx/dataview.h>
#include <wx/hyperlink.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/settings.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/toolkit/PropertyGrid.h"
#include "platform/toolkit/ReportControl.h"
#include "platform/toolkit/TaskPanel.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/window/InputDelivery.h"

namespace ui::wx {

namespace {

wxString ToolkitText(const CString& text) { return wxString::FromUTF8(text.str().c_str()); }
CString ToolkitText(const wxString& text) { return CString(text.utf8_string().c_str()); }

// A peer that fills its widget from the model once the loop is idle again:
// the model's changes arrive in the middle of the widget's own events (an
// edit's answer invalidates the model), where the widget must not be
// rebuilt under its feet. Several changes give one fill.
class ToolkitSyncedPeer : public WxPeer {
public:
  using WxPeer::WxPeer;

protected:
  virtual void Sync(CWnd& window) = 0;
  void ScheduleSync() {
    if (m_syncPending || m_widget == nullptr) return;
    m_syncPending = true;
    const HWND handle = m_handle;
    m_widget->CallAfter([handle] {
      CWnd* model = CWnd::FromHandle(handle);
      auto* peer = model != nullptr ? dynamic_cast<ToolkitSyncedPeer*>(Of(model)) : nullptr;
      if (peer == nullptr || peer->m_widget == nullptr) return;
      peer->m_syncPending = false;
      peer->m_applying = true;
      peer->Sync(*model);
      peer->m_applying = false;
    });
  }
  void Apply(CWnd& window, Change change) override {
    switch (change) {
      case Change::Invalidate:
        // The widget draws itself: the model's wish to be painted is met,
        // so that its next change reaches the peer again.
        window.SendMessage(WM_PAINT, 0, 0);
        [[fallthrough]];
      case Change::Items:
      case Change::Selection:
      case Change::Text:
      case Change::Style:
      case Change::Check:
        ScheduleSync();
        break;
      case Change::Overlay:
        break;
      default:
        WxPeer::Apply(window, change);
        break;
    }
  }
  template <class Model>
  Model* ModelFor() const {
    return dynamic_cast<Model*>(CWnd::FromHandle(m_handle));
  }

private:
  bool m_syncPending = false;
};

// ---- property grid ----

// True while item is one of the grid's (the widget may still name an item
// the model has since removed).
bool GridHoldsItem(const CXTPPropertyGrid& grid, const CXTPPropertyGridItem* item) {
  std::function<bool(const std::vector<CXTPPropertyGridItem*>&)> holds = [&](const std::vector<CXTPPropertyGridItem*>& items) {
    for (const CXTPPropertyGridItem* i : items)
      if (i == item || holds(i->GetChilds())) return true;
    return false;
  };
  return item != nullptr && holds(grid.GetCategories());
}

// The model's in-place "..." button of item, pressed if the grid still holds
// the item (it may have been rebuilt since the widget was made).
void PressExpandButton(HWND gridWindow, CXTPPropertyGridItem* item) {
  auto* grid = dynamic_cast<CXTPPropertyGrid*>(CWnd::FromHandle(gridWindow));
  if (grid != nullptr && GridHoldsItem(*grid, item)) grid->PressInplaceButton(item, XTP_ID_PROPERTYGRID_EXPANDBUTTON);
}

// An item with the "..." button: the button is the model's in-place button
// 100 (whose hook opens what the program opens); the value comes back from
// the model.
class OvGridButtonProperty : public wxLongStringProperty {
public:
  OvGridButtonProperty(const wxString& label, const wxString& name, const wxString& value, HWND grid,
                       CXTPPropertyGridItem* item)
      : wxLongStringProperty(label, name, value), m_grid(grid), m_item(item) {}

protected:
  bool DisplayEditorDialog(wxPropertyGrid*, wxVariant&) override {
    PressExpandButton(m_grid, m_item);
    return false;
  }

private:
  HWND m_grid;
  CXTPPropertyGridItem* m_item;
};

// A text item whose value holds line breaks (a plot header's format): the
// cell shows each break as a return mark, where the widget would stop at the
// first one and hide the rest; the editor and the model get the text itself.
class OvGridTextProperty : public wxStringProperty {
public:
  using wxStringProperty::wxStringProperty;

  wxString ValueToString(wxVariant& value, int flags = 0) const override {
    wxString text = wxStringProperty::ValueToString(value, flags);
    if ((flags & (wxPG_FULL_VALUE | wxPG_EDITABLE_VALUE)) != 0) return text;
    text.Replace("\r\n", "\n");
    text.Replace("\n", wxString::FromUTF8(" \u21B5 "));
    return text;
  }
};

// A bool shown as a list: the model's own two texts, not the widget's.
class OvGridBoolListProperty : public wxEnumProperty {
public:
  OvGridBoolListProperty(const wxString& label, const wxString& name, const wxString& trueText, const wxString& falseText)
      : wxEnumProperty(label, name, Labels(trueText, falseText), Values()) {}

private:
  static wxArrayString Labels(const wxString& t, const wxString& f) {
    wxArrayString labels;
    labels.Add(t);
    labels.Add(f);
    return labels;
  }
  static wxArrayInt Values() {
    wxArrayInt values;
    values.Add(1);
    values.Add(0);
    return values;
  }
};

// A list of choices that also has the "..." button (a filter's kind, whose
// button opens the filter's settings): the choices and the button side by
// side; the button is the model's in-place button 100, as above.
class OvGridEnumButtonProperty : public wxEnumProperty {
public:
  OvGridEnumButtonProperty(const wxString& label, const wxString& name, const wxArrayString& labels,
                           const wxArrayInt& values, HWND grid, CXTPPropertyGridItem* item)
      : wxEnumProperty(label, name, labels, values), m_grid(grid), m_item(item) {
    SetEditor(wxPGEditor_ChoiceAndButton);
  }

protected:
  bool OnEvent(wxPropertyGrid* pg, wxWindow* primary, wxEvent& event) override {
    if (event.GetEventType() != wxEVT_BUTTON) return wxEnumProperty::OnEvent(pg, primary, event);
    PressExpandButton(m_grid, m_item);
    return false;
  }

private:
  HWND m_grid;
  CXTPPropertyGridItem* m_item;
};

enum class GridKind { Category, CheckBox, BoolList, Enum, EnumButton, Number, Button, EditList, Text };

GridKind GridKindOf(CXTPPropertyGridItem& item) {
  if (item.IsCategory()) return GridKind::Category;
  if (auto* b = dynamic_cast<CXTPPropertyGridItemBool*>(&item)) return b->IsCheckBoxStyle() ? GridKind::CheckBox : GridKind::BoolList;
  if (dynamic_cast<CXTPPropertyGridItemEnum*>(&item) != nullptr)
    return item.GetFlags() & xtpGridItemHasExpandButton ? GridKind::EnumButton : GridKind::Enum;
  if (dynamic_cast<CXTPPropertyGridItemNumber*>(&item) != nullptr) return GridKind::Number;
  if (item.GetFlags() & xtpGridItemHasExpandButton) return GridKind::Button;
  if (!item.GetConstraints()->IsEmpty()) return GridKind::EditList;
  return GridKind::Text;
}

// The grid's manager. The toolkit's manager makes its help box on its
// first size event but lays it out before it has recorded that size, with
// a width no widget may have (the toolkit refuses it with a critical
// warning); here the size is recorded first, so the box is laid out in it.
// The toolkit's grid takes an item's editor down by hiding it, and
// deletes it once the loop is idle; a selection that scrolls the rows in
// between (Down onto a row out of sight) moves that hidden editor with
// them, which the toolkit refuses with a critical warning. Hidden editors
// leave the rows for a hidden holder before they scroll.
class OvPropertyGrid : public wxPropertyGrid {
public:
  void ScrollWindow(int dx, int dy, const wxRect* rect) override {
    std::vector<wxWindow*> hidden;
    for (wxWindow* child : GetChildren())
      if (!child->IsShown()) hidden.push_back(child);
    if (!hidden.empty() && m_holder == nullptr && GetParent() != nullptr) {
      m_holder = new wxWindow(GetParent(), wxID_ANY, wxDefaultPosition, wxSize(1, 1));
      m_holder->Hide();
    }
    if (m_holder != nullptr)
      for (wxWindow* child : hidden) child->Reparent(m_holder);
    wxPropertyGrid::ScrollWindow(dx, dy, rect);
  }

private:
  wxWeakRef<wxWindow> m_holder;
};

class OvGridManager : public wxPropertyGridManager {
public:
  // Made in two steps, so that the manager's grid is ours.
  OvGridManager(wxWindow* parent, const wxPoint& at, const wxSize& size, long style) {
    Create(parent, wxID_ANY, at, size, style);
    // A grid given its help box before its first size event (the model's
    // style comes at the first fill) places the box in the width it was
    // made with: the manager's own is a sentinel until that event, which
    // made the box's width negative. The box sits 3 pixels in from either
    // side.
    m_width = std::max(GetClientSize().x, 6);
    Bind(wxEVT_SIZE, &OvGridManager::OnFirstSize, this);
  }

protected:
  wxPropertyGrid* CreatePropertyGrid() const override { return new OvPropertyGrid(); }

private:
  void OnFirstSize(wxSizeEvent& e) {
    e.Skip();
    if (m_sized) return;
    m_sized = true;
    // Only the width: the height the manager has not seen yet is what
    // places the help box at the bottom once the sizes are recorded.
    m_width = GetClientSize().x;
    RecreateControls();
  }
  bool m_sized = false;
};

class PropertyGridPeer : public ToolkitSyncedPeer {
public:
  using ToolkitSyncedPeer::ToolkitSyncedPeer;

  std::string Describe() const override {
    auto* manager = dynamic_cast<wxPropertyGridManager*>(m_widget.get());
    if (manager == nullptr) return "none";
    const long style = manager->GetWindowStyleFlag();
    std::string out = "wxPropertyGridManager";
    if (style & wxPG_DESCRIPTION) out += " help";
    if (style & wxPG_TOOLBAR) out += " toolbar";
    if (style & wxPG_HIDE_CATEGORIES) out += " alphabetical";
    for (wxPropertyGridIterator it = manager->GetGrid()->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
      wxPGProperty* p = *it;
      out += " | " + p->GetLabel().utf8_string();
      if (p->IsCategory()) {
        out += p->IsExpanded() ? " [+]" : " [-]";
        continue;
      }
      out += "=" + p->GetValueAsString(wxPG_FULL_VALUE).utf8_string();
      if (m_bold.count(p->GetName().utf8_string()) != 0) out += " bold";
      if (p->HasFlag(wxPG_PROP_READONLY)) out += " readonly";
      if (!p->IsVisible()) out += " hidden";
      if (manager->GetGrid()->GetSelection() == p) out += " selected";
    }
    return out;
  }
  // The widget's property of item (for the screen tests, which change it
  // as a user would).
  wxPGProperty* PropertyOf(const CXTPPropertyGridItem* item) const {
    auto at = m_names.find(item);
    auto* manager = dynamic_cast<wxPropertyGridManager*>(m_widget.get());
    return at == m_names.end() || manager == nullptr ? nullptr : manager->GetProperty(at->second);
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) return;
    const wxRect r = ModelRectToWx(window.GetRectInParent());
    auto* manager = new OvGridManager(parent, r.GetPosition(), r.GetSize(), StyleOf(window));
    m_widget = manager;
    // An item's help shows in the grid's help box or as its tip, never in
    // the frame's status bar: that text would stay there on every other
    // view, where the frame's own messages belong.
    manager->SetExtraStyle(manager->GetExtraStyle() | wxPG_EX_HELP_AS_TOOLTIPS);
    manager->AddPage();
    // Up and Down move between the rows from an item's editor too, as they
    // do from the grid itself: the editor's own field keeps its other keys.
    manager->GetGrid()->DedicateKey(WXK_UP);
    manager->GetGrid()->DedicateKey(WXK_DOWN);
    // The grid's events come from the manager (their event object).
    manager->Bind(wxEVT_PG_CHANGED, &PropertyGridPeer::OnChanged, this);
    manager->Bind(wxEVT_PG_SELECTED, &PropertyGridPeer::OnSelected, this);
    manager->Bind(wxEVT_PG_ITEM_EXPANDED, [this](wxPropertyGridEvent& e) { OnExpanded(e, true); });
    manager->Bind(wxEVT_PG_ITEM_COLLAPSED, [this](wxPropertyGridEvent& e) { OnExpanded(e, false); });
    manager->Bind(wxEVT_SIZE, [manager](wxSizeEvent& e) {
      e.Skip();
      manager->CallAfter([manager] { FitNames(*manager); });
    });
    manager->Show((window.GetStyle() & WS_VISIBLE) != 0);
    // Items are usually added right after the grid is made, without a
    // change of their own: the first fill comes when the loop is idle.
    ScheduleSync();
  }

  // An edit still open when the grid goes (its dialog closed by a click on
  // Close, which leaves the editor its focus) is the user's last value, as
  // the focus leaving the editor makes it: it reaches the model while the
  // model is still there. The toolkit would commit it only in the widget's
  // destructor, once the loop is idle, when no one is left to take it.
  void DestroyWidget() override {
    auto* manager = dynamic_cast<wxPropertyGridManager*>(m_widget.get());
    wxPropertyGrid* pg = manager != nullptr ? manager->GetGrid() : nullptr;
    if (pg != nullptr && pg->GetEditorControl() != nullptr && pg->IsEditorsValueModified() && !m_applying)
      pg->CommitChangesFromEditor();
    ToolkitSyncedPeer::DestroyWidget();
  }

  void Sync(CWnd& window) override {
    auto* manager = dynamic_cast<wxPropertyGridManager*>(m_widget.get());
    auto& grid = static_cast<CXTPPropertyGrid&>(window);
    if (manager == nullptr) return;
    long style = StyleOf(window);
    if ((manager->GetWindowStyleFlag() & (wxPG_DESCRIPTION | wxPG_TOOLBAR | wxPG_HIDE_CATEGORIES | wxPG_AUTO_SORT)) !=
        (style & (wxPG_DESCRIPTION | wxPG_TOOLBAR | wxPG_HIDE_CATEGORIES | wxPG_AUTO_SORT))) {
      manager->SetWindowStyleFlag(style);
      // The box is given the model's height, or the grid above it is given
      // a height from a box the manager has not placed yet.
      if ((style & wxPG_DESCRIPTION) != 0) manager->SetDescBoxHeight(CXTPPropertyGrid::kHelpHeight, true);
    }
    std::string shape;
    std::function<void(const std::vector<CXTPPropertyGridItem*>&)> describe = [&](const std::vector<CXTPPropertyGridItem*>& items) {
      shape += "(";
      for (CXTPPropertyGridItem* item : items) {
        shape += std::to_string(static_cast<int>(GridKindOf(*item))) + item->GetCaption().str() + "\x1f";
        for (int i = 0; i < item->GetConstraints()->GetCount(); ++i) shape += item->GetConstraints()->GetAt(i).str() + "\x1e";
        describe(item->GetChilds());
      }
      shape += ")";
    };
    describe(grid.GetCategories());
    if (shape != m_shape) {
      m_shape = shape;
      Rebuild(*manager, grid);
      UpdateValues(*manager, grid);
      FitNames(*manager);
      return;
    }
    UpdateValues(*manager, grid);
  }


private:
  // The names' column as wide as its longest name and the values as wide
  // as the longest value or drop-down choice, where the grid holds both;
  // where it does not, the names stay whole while they need at most two
  // thirds, and the values (a long folder, say) give up the room: a name is
  // all that tells what a row sets, while a value shows whole in its tool
  // tip and when it is edited. Names longer than that give up room in
  // proportion to what each needs, neither keeping less than a third (again
  // after each resize).
  static void FitNames(wxPropertyGridManager& manager) {
    wxPropertyGrid* pg = manager.GetGrid();
    pg->SetSplitterLeft(false);
    const int width = pg->GetClientSize().x;
    if (width <= 0) return;
    const int names = std::max(1, pg->GetSplitterPosition());
    const int values = std::max(1, WidestValue(*pg));
    int splitter = names;
    if (names + values > width && names > width * 2 / 3)
      splitter = static_cast<int>(static_cast<long long>(width) * names / (names + values));
    splitter = std::clamp(splitter, width / 3, width * 2 / 3);
    if (splitter != pg->GetSplitterPosition()) pg->SetSplitterPosition(splitter);
  }
  // What the widest value shown needs, its drop-down's choices counted,
  // with the cell's margins and a drop-down's button.
  static int WidestValue(wxPropertyGrid& pg) {
    constexpr int kCellMargins = 2 * wxPG_XBEFORETEXT + 8;
    const int button = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &pg) + 4;
    int widest = 0;
    for (wxPropertyGridIterator it = pg.GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) {
      wxPGProperty* p = *it;
      if (p->IsCategory()) continue;
      int need = pg.GetTextExtent(p->GetDisplayedString()).x + kCellMargins;
      const wxPGChoices& choices = p->GetChoices();
      if (choices.IsOk())
        for (unsigned i = 0; i < choices.GetCount(); ++i)
          need = std::max(need, pg.GetTextExtent(choices.GetLabel(i)).x + kCellMargins + button);
      widest = std::max(widest, need);
    }
    return widest;
  }
  static long StyleOf(CWnd& window) {
    auto& grid = static_cast<CXTPPropertyGrid&>(window);
    long style = wxPGMAN_DEFAULT_STYLE | wxPG_TOOLTIPS;
    if (grid.IsHelpVisible()) style |= wxPG_DESCRIPTION;
    if (grid.IsBarVisible()) style |= wxPG_TOOLBAR;
    if (grid.GetPropertySort() == xtpGridSortAlphabetical) style |= wxPG_HIDE_CATEGORIES | wxPG_AUTO_SORT;
    return style;
  }

  void Rebuild(wxPropertyGridManager& manager, CXTPPropertyGrid& grid) {
    wxPropertyGrid* pg = manager.GetGrid();
    pg->Clear();
    m_names.clear();
    m_items.clear();
    m_bold.clear();
    std::function<void(wxPGProperty*, const std::vector<CXTPPropertyGridItem*>&, const std::string&)> add =
        [&](wxPGProperty* parent, const std::vector<CXTPPropertyGridItem*>& items, const std::string& path) {
          for (std::size_t i = 0; i < items.size(); ++i) {
            CXTPPropertyGridItem* item = items[i];
            const std::string name = path + "_" + std::to_string(i);
            wxPGProperty* p = Make(*item, grid, wxString::FromUTF8(name));
            p = parent != nullptr ? pg->AppendIn(parent, p) : pg->Append(p);
            if (!item->GetDescription().IsEmpty()) pg->SetPropertyHelpString(p, ToolkitText(item->GetDescription()));
            // Under an item that is not a category the widget names a row
            // after its parent too ("parent.child"): only that name finds
            // it again, or the row never shows the model's later values (a
            // terminology item's singular and plural).
            m_names[item] = p->GetName();
            m_items[p->GetName().utf8_string()] = item;
            add(p, item->GetChilds(), name);
          }
        };
    add(nullptr, grid.GetCategories(), "p");
  }

  wxPGProperty* Make(CXTPPropertyGridItem& item, CXTPPropertyGrid& grid, const wxString& name) {
    const wxString label = ToolkitText(item.GetCaption());
    switch (GridKindOf(item)) {
      case GridKind::Category:
        return new wxPropertyCategory(label, name);
      case GridKind::CheckBox: {
        auto* p = new wxBoolProperty(label, name, static_cast<CXTPPropertyGridItemBool&>(item).GetBool() != FALSE);
        p->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
        return p;
      }
      case GridKind::BoolList: {
        auto& b = static_cast<CXTPPropertyGridItemBool&>(item);
        return new OvGridBoolListProperty(label, name, ToolkitText(b.GetTrueText()), ToolkitText(b.GetFalseText()));
      }
      case GridKind::Enum:
      case GridKind::EnumButton: {
        wxArrayString labels;
        wxArrayInt values;
        CXTPPropertyGridItemConstraints* c = item.GetConstraints();
        for (int i = 0; i < c->GetCount(); ++i) {
          labels.Add(ToolkitText(c->GetAt(i)));
          values.Add(static_cast<int>(c->GetConstraintAt(i)->m_dwData));
        }
        if (GridKindOf(item) == GridKind::EnumButton)
          return new OvGridEnumButtonProperty(label, name, labels, values, grid.GetSafeHwnd(), &item);
        return new wxEnumProperty(label, name, labels, values);
      }
      case GridKind::Number:
        return new wxIntProperty(label, name, static_cast<CXTPPropertyGridItemNumber&>(item).GetNumber());
      case GridKind::Button:
        return new OvGridButtonProperty(label, name, ToolkitText(item.GetValue()), grid.GetSafeHwnd(), &item);
      case GridKind::EditList: {
        wxArrayString labels;
        for (int i = 0; i < item.GetConstraints()->GetCount(); ++i) labels.Add(ToolkitText(item.GetConstraints()->GetAt(i)));
        return new wxEditEnumProperty(label, name, labels, wxArrayInt(), ToolkitText(item.GetValue()));
      }
      case GridKind::Text:
        break;
    }
    return new OvGridTextProperty(label, name, ToolkitText(item.GetValue()));
  }

  // Values, read-only and hidden marks, the changed highlight, expansion
  // and the selection, from the model.
  void UpdateValues(wxPropertyGridManager& manager, CXTPPropertyGrid& grid) {
    wxPropertyGrid* pg = manager.GetGrid();
    wxFont bold = pg->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    for (const auto& [name, item] : m_items) {
      wxPGProperty* p = pg->GetPropertyByName(wxString::FromUTF8(name));
      if (p == nullptr) continue;
      if (!p->IsCategory()) {
        const GridKind kind = GridKindOf(*item);
        if (kind == GridKind::CheckBox) {
          const bool on = static_cast<CXTPPropertyGridItemBool*>(item)->GetBool() != FALSE;
          if (p->GetValue().GetBool() != on) pg->SetPropertyValue(p, on);
        } else if (kind == GridKind::Number) {
          const long n = static_cast<CXTPPropertyGridItemNumber*>(item)->GetNumber();
          if (p->GetValue().GetLong() != n) pg->SetPropertyValue(p, n);
        } else if (p->GetValueAsString(wxPG_FULL_VALUE) != ToolkitText(item->GetValue())) {
          pg->SetPropertyValueString(p, ToolkitText(item->GetValue()));
        }
        const bool readOnly = item->GetReadOnly() != FALSE;
        // The flag tests give the flag's bit, not a bool.
        if ((p->HasFlag(wxPG_PROP_READONLY) != 0) != readOnly) {
          pg->SetPropertyReadOnly(p, readOnly);
          // A read-only item's "..." would open nothing (the item takes no
          // press): its editor has no button while it is read-only.
          if (dynamic_cast<OvGridButtonProperty*>(p) != nullptr) {
            p->SetEditor(readOnly ? wxPGEditor_TextCtrl : wxPGEditor_TextCtrlAndButton);
            if (pg->GetSelection() == p) pg->RefreshEditor();
          }
        }
        const bool drawnBold = grid.IsDrawnChanged(item);
        if (drawnBold != (m_bold.count(name) != 0)) {
          wxPGCell cell = p->GetCell(1);
          cell.SetFont(drawnBold ? bold : pg->GetFont());
          p->SetCell(1, cell);
          if (drawnBold)
            m_bold.insert(name);
          else
            m_bold.erase(name);
          pg->RefreshProperty(p);
        }
      }
      const bool hidden = item->GetHidden() != FALSE;
      // Hiding an item again (as a test against a bool would on every fill)
      // takes the selected item's editor down and leaves its row undrawn.
      if ((p->HasFlag(wxPG_PROP_HIDDEN) != 0) != hidden) pg->HideProperty(p, hidden);
      if (p->GetChildCount() > 0 && p->IsExpanded() != (item->IsExpanded() != FALSE)) {
        if (item->IsExpanded())
          pg->Expand(p);
        else
          pg->Collapse(p);
      }
    }
    CXTPPropertyGridItem* selected = grid.GetSelectedItem();
    wxPGProperty* want = selected != nullptr ? PropertyOf(selected) : nullptr;
    if (pg->GetSelection() != want) {
      if (want != nullptr)
        pg->SelectProperty(want, false);
      else
        pg->ClearSelection(false);
    }
  }

  CXTPPropertyGridItem* ItemOf(wxPGProperty* p) const {
    if (p == nullptr) return nullptr;
    auto at = m_items.find(p->GetName().utf8_string());
    auto* grid = ModelFor<CXTPPropertyGrid>();
    if (at == m_items.end() || grid == nullptr || !GridHoldsItem(*grid, at->second)) return nullptr;
    return at->second;
  }

  // The user ended an edit: the text goes to the model as the in-place
  // editor's, and the widget shows what the model kept.
  void OnChanged(wxPropertyGridEvent& e) {
    auto* grid = ModelFor<CXTPPropertyGrid>();
    CXTPPropertyGridItem* item = ItemOf(e.GetProperty());
    if (m_applying || grid == nullptr || item == nullptr) return;
    CString text;
    if (auto* b = dynamic_cast<CXTPPropertyGridItemBool*>(item); b != nullptr && b->IsCheckBoxStyle())
      text = e.GetProperty()->GetValue().GetBool() ? b->GetTrueText() : b->GetFalseText();
    else
      text = ToolkitText(e.GetProperty()->GetValueAsString(wxPG_FULL_VALUE));
    grid->EditItemValue(item, text);
    ScheduleSync();
  }
  void OnSelected(wxPropertyGridEvent& e) {
    auto* grid = ModelFor<CXTPPropertyGrid>();
    CXTPPropertyGridItem* item = ItemOf(e.GetProperty());
    if (m_applying || grid == nullptr || item == nullptr) return;
    // A row picked with the mouse that makes no editor (a read-only item)
    // leaves the focus where it was: the keys then go to the grid, as they
    // would after a click on any other row.
    auto* manager = dynamic_cast<wxPropertyGridManager*>(m_widget.get());
    wxPropertyGrid* pg = manager != nullptr ? manager->GetGrid() : nullptr;
    wxWindow* focus = wxWindow::FindFocus();
    if (pg != nullptr && (focus == nullptr || (focus != pg && !pg->IsDescendant(focus)))) pg->SetFocus();
    grid->SetSelectedItem(item);
  }
  void OnExpanded(wxPropertyGridEvent& e, bool expanded) {
    CXTPPropertyGridItem* item = ItemOf(e.GetProperty());
    if (m_applying || item == nullptr) return;
    if (expanded)
      item->Expand();
    else
      item->Collapse();
  }

  std::string m_shape;
  std::map<const CXTPPropertyGridItem*, wxString> m_names;
  std::map<std::string, CXTPPropertyGridItem*> m_items;
  std::set<std::string> m_bold;
};

// ---- report control ----

enum class ReportColumnKind { Text, Toggle, Choice };

// The report a drag of records began in: drags run between the reports of
// this program, so the data the toolkit carries only names the format.
HWND g_reportDragSource = nullptr;

class ReportPeer : public ToolkitSyncedPeer {
public:
  using ToolkitSyncedPeer::ToolkitSyncedPeer;

  std::string Describe() const override {
    auto* list = dynamic_cast<wxDataViewListCtrl*>(m_widget.get());
    if (list == nullptr) return "none";
    std::string out = "wxDataViewListCtrl";
    for (unsigned c = 0; c < list->GetColumnCount(); ++c) {
      wxDataViewColumn* column = list->GetColumn(c);
      const ReportColumnKind kind = m_kinds[c];
      out += std::string(c == 0 ? " [" : " | ") + column->GetTitle().utf8_string() +
             (kind == ReportColumnKind::Toggle ? " toggle" : kind == ReportColumnKind::Choice ? " choice" : "");
    }
    if (list->GetColumnCount() > 0) out += "]";
    for (int r = 0; r < list->GetItemCount(); ++r) {
      out += "\n";
      if (list->IsRowSelected(r)) out += "*";
      for (unsigned c = 0; c < list->GetColumnCount(); ++c) {
        wxVariant v;
        list->GetValue(v, static_cast<unsigned>(r), c);
        out += (c == 0 ? "" : "|") + (v.GetType() == "bool" ? std::string(v.GetBool() ? "[x]" : "[ ]") : v.GetString().utf8_string());
      }
    }
    return out;
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) return;
    const wxRect r = ModelRectToWx(window.GetRectInParent());
    auto* list = new wxDataViewListCtrl(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxDV_ROW_LINES | wxDV_MULTIPLE);
    m_widget = list;
    list->Bind(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, &ReportPeer::OnValueChanged, this);
    list->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &ReportPeer::OnSelectionChanged, this);
    list->Bind(wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, &ReportPeer::OnHeaderClick, this);
    list->Bind(wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, &ReportPeer::OnBeginDrag, this);
    list->Bind(wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, &ReportPeer::OnDropPossible, this);
    list->Bind(wxEVT_DATAVIEW_ITEM_DROP, &ReportPeer::OnDrop, this);
    list->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, &ReportPeer::OnContextMenu, this);
    list->Bind(wxEVT_KEY_DOWN, &ReportPeer::OnKeyDown, this);
    if (wxWindow* rows = list->GetMainWindow(); rows != nullptr && rows != list) rows->Bind(wxEVT_KEY_DOWN, &ReportPeer::OnKeyDown, this);
    list->Show((window.GetStyle() & WS_VISIBLE) != 0);
    ScheduleSync();
  }

  void Sync(CWnd& window) override {
    auto* list = dynamic_cast<wxDataViewListCtrl*>(m_widget.get());
    auto& report = static_cast<CXTPReportControl&>(window);
    if (list == nullptr) return;
    const std::vector<CXTPReportRow*> rows = Rows(report);
    // A report that takes part in drag and drop offers and takes its format.
    if (const std::string format = report.GetDragDropFormat().str(); format != m_dragFormat) {
      m_dragFormat = format;
      if (!format.empty()) {
        list->EnableDragSource(wxDataFormat(wxString::FromUTF8(format)));
        list->EnableDropTarget(wxDataFormat(wxString::FromUTF8(format)));
      }
    }
    // The columns: a check item makes a toggle column, drop-down entries a
    // choice column.
    std::vector<int> columns;
    std::vector<ReportColumnKind> kinds;
    std::vector<std::string> titles;
    for (int c = 0; c < report.GetColumns()->GetCount(); ++c) {
      CXTPReportColumn* column = report.GetColumns()->GetAt(c);
      if (!column->IsVisible()) continue;
      ReportColumnKind kind = column->GetEditOptions()->GetConstraints()->GetCount() > 0 ? ReportColumnKind::Choice : ReportColumnKind::Text;
      for (CXTPReportRow* row : rows) {
        CXTPReportRecordItem* item = row->GetRecord()->GetItem(column);
        if (item == nullptr) continue;
        if (item->HasCheckbox()) {
          kind = ReportColumnKind::Toggle;
          break;
        }
        // An item's own list makes the column one of lists too.
        if (item->GetEditOptions(column)->GetConstraints()->GetCount() > 0) kind = ReportColumnKind::Choice;
      }
      columns.push_back(c);
      kinds.push_back(kind);
      std::string title = column->GetCaption().str();
      if (report.GetColumns()->GetSortColumn() == column) title += column->IsSortedIncreasing() ? " \u25B2" : " \u25BC";
      titles.push_back(title);
    }
    if (columns != m_columns || kinds != m_kinds || titles != m_titles) {
      list->DeleteAllItems();
      list->ClearColumns();
      m_columns = columns;
      m_kinds = kinds;
      m_titles = titles;
      m_cells.clear();
      const bool editable = report.IsAllowEdit() != FALSE;
      for (std::size_t i = 0; i < columns.size(); ++i) {
        CXTPReportColumn* column = report.GetColumns()->GetAt(columns[i]);
        const wxString title = wxString::FromUTF8(titles[i]);
        const int width = std::max(column->GetWidth(), 20);
        const auto mode = editable && column->m_bAllowEdit ? wxDATAVIEW_CELL_EDITABLE : wxDATAVIEW_CELL_INERT;
        if (kinds[i] == ReportColumnKind::Toggle) {
          list->AppendToggleColumn(title, wxDATAVIEW_CELL_ACTIVATABLE, width, wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
        } else if (kinds[i] == ReportColumnKind::Choice) {
          // The list GTK opens is the edited cell's own (an item may hold
          // its own entries): it is set when the editing starts. All the
          // entries of the column size it.
          wxArrayString choices;
          for (CXTPReportRow* row : rows)
            for (const wxString& entry : RowChoices(report, row, columns[i]))
              if (choices.Index(entry) == wxNOT_FOUND) choices.Add(entry);
          auto* renderer = new wxDataViewChoiceRenderer(choices, mode);
          list->AppendColumn(new wxDataViewColumn(title, renderer, static_cast<unsigned>(i), width, wxALIGN_LEFT,
                                                  wxDATAVIEW_COL_RESIZABLE));
          g_signal_connect_data(renderer->GetGtkHandle(), "editing-started", G_CALLBACK(&ReportPeer::OnListEditingStarted),
                                new ChoiceCell{window.GetSafeHwnd(), columns[i]},
                                [](gpointer data, GClosure*) { delete static_cast<ChoiceCell*>(data); },
                                GConnectFlags(0));
        } else {
          list->AppendTextColumn(title, mode, width, wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
        }
      }
    }
    // The rows: cells that changed are set again, so a sort, a check or an
    // edit keeps the widget's scroll place.
    std::vector<std::vector<wxVariant>> cells;
    for (CXTPReportRow* row : rows) {
      std::vector<wxVariant> values;
      for (std::size_t i = 0; i < columns.size(); ++i) {
        CXTPReportColumn* column = report.GetColumns()->GetAt(columns[i]);
        CXTPReportRecordItem* item = row->GetRecord()->GetItem(column);
        if (m_kinds[i] == ReportColumnKind::Toggle)
          values.emplace_back(item != nullptr && item->IsChecked());
        else {
          // Children are indented under their parent in the first column.
          std::string text = item != nullptr ? item->GetCaption(column).str() : std::string();
          if (i == 0) text = std::string(static_cast<std::size_t>(2 * row->GetTreeDepth()), ' ') + text;
          values.emplace_back(wxString::FromUTF8(text));
        }
      }
      cells.push_back(std::move(values));
    }
    if (cells.size() != m_cells.size()) {
      list->DeleteAllItems();
      for (const auto& values : cells) {
        wxVector<wxVariant> row(values.begin(), values.end());
        list->AppendItem(row);
      }
    } else {
      for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
          if (cells[r][c] != m_cells[r][c]) list->SetValue(cells[r][c], static_cast<unsigned>(r), static_cast<unsigned>(c));
    }
    m_cells = std::move(cells);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const bool selected = rows[r]->IsSelected() != FALSE;
      if (list->IsRowSelected(static_cast<int>(r)) == selected) continue;
      if (selected)
        list->SelectRow(static_cast<unsigned>(r));
      else
        list->UnselectRow(static_cast<unsigned>(r));
    }
  }

private:
  // The widget's rows: header rows (when shown), the body, footer rows
  // (when shown).
  static std::vector<CXTPReportRow*> Rows(const CXTPReportControl& report) {
    std::vector<CXTPReportRow*> rows;
    if (report.IsHeaderRowsVisible()) rows.assign(report.GetHeaderRows().begin(), report.GetHeaderRows().end());
    for (int i = 0; i < report.GetRowCount(); ++i) rows.push_back(report.GetRow(i));
    if (report.IsFooterRowsVisible()) rows.insert(rows.end(), report.GetFooterRows().begin(), report.GetFooterRows().end());
    return rows;
  }

  // The entries of row's cell in the model's column: the item's own list,
  // else the column's; none for a cell that cannot be edited.
  static wxArrayString RowChoices(const CXTPReportControl& report, CXTPReportRow* row, int modelColumn) {
    wxArrayString choices;
    CXTPReportColumn* column = const_cast<CXTPReportControl&>(report).GetColumns()->GetAt(modelColumn);
    CXTPReportRecordItem* item = row != nullptr && column != nullptr ? row->GetRecord()->GetItem(column) : nullptr;
    if (item == nullptr || !item->IsEditable() || report.IsAllowEdit() == FALSE) return choices;
    CXTPReportRecordItemConstraints* c = item->GetEditOptions(column)->GetConstraints();
    for (int k = 0; k < c->GetCount(); ++k) choices.Add(ToolkitText(c->GetAt(k)->m_strConstraint));
    return choices;
  }
  // The cell of a choice column whose editing GTK starts.
  struct ChoiceCell {
    HWND report;
    int modelColumn;
  };
  // The list opened over a cell holds that cell's entries (a cell without
  // any keeps its own text alone), its caption chosen.
  static void OnListEditingStarted(GtkCellRenderer*, GtkCellEditable* editable, const gchar* path, gpointer data) {
    const auto* cell = static_cast<const ChoiceCell*>(data);
    auto* report = dynamic_cast<CXTPReportControl*>(CWnd::FromHandle(cell->report));
    if (report == nullptr || !GTK_IS_COMBO_BOX(editable) || path == nullptr) return;
    const std::vector<CXTPReportRow*> rows = Rows(*report);
    const int r = std::atoi(path);
    if (r < 0 || r >= static_cast<int>(rows.size())) return;
    CXTPReportRow* row = rows[static_cast<std::size_t>(r)];
    wxArrayString choices = RowChoices(*report, row, cell->modelColumn);
    CXTPReportColumn* column = report->GetColumns()->GetAt(cell->modelColumn);
    CXTPReportRecordItem* item = column != nullptr ? row->GetRecord()->GetItem(column) : nullptr;
    const wxString caption = item != nullptr ? wxString::FromUTF8(item->GetCaption(column).str()) : wxString();
    if (choices.empty()) choices.Add(caption);
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    int active = -1;
    for (size_t k = 0; k < choices.size(); ++k) {
      gtk_list_store_insert_with_values(store, nullptr, static_cast<gint>(k), 0, static_cast<const char*>(choices[k].utf8_str()), -1);
      if (active < 0 && choices[k] == caption) active = static_cast<int>(k);
    }
    gtk_combo_box_set_model(GTK_COMBO_BOX(editable), GTK_TREE_MODEL(store));
    g_object_unref(store);
    gtk_combo_box_set_active(GTK_COMBO_BOX(editable), active);
  }

  // Keys pressed in the list reach the model (which tells its parent), the
  // list's own moves going on as well; a right click asks the model for its
  // context menu at the pointer, as a release of the right button would.
  void OnKeyDown(wxKeyEvent& e) {
    e.Skip();
    CWnd* model = CWnd::FromHandle(m_handle);
    const UINT vk = WxKeyToVirtualKey(e.GetKeyCode());
    if (model != nullptr && vk != 0 && !m_applying) ui::DeliverKeyInput(*model, WM_KEYDOWN, vk, 1);
  }
  void OnContextMenu(wxDataViewEvent&) {
    CWnd* model = CWnd::FromHandle(m_handle);
    if (model == nullptr || m_applying) return;
    const wxPoint at = wxGetMousePosition();
    ui::DeliverKeyInput(*model, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_handle),
                        MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
  }

  void OnValueChanged(wxDataViewEvent& e) {
    auto* list = dynamic_cast<wxDataViewListCtrl*>(m_widget.get());
    auto* report = ModelFor<CXTPReportControl>();
    if (m_applying || list == nullptr || report == nullptr) return;
    const int r = list->ItemToRow(e.GetItem());
    const int c = e.GetColumn();
    const std::vector<CXTPReportRow*> rows = Rows(*report);
    if (r < 0 || r >= static_cast<int>(rows.size()) || c < 0 || c >= static_cast<int>(m_columns.size())) return;
    CXTPReportRow* row = rows[static_cast<std::size_t>(r)];
    const int column = m_columns[static_cast<std::size_t>(c)];
    CXTPReportColumn* modelColumn = report->GetColumns()->GetAt(column);
    CXTPReportRecordItem* item = row->GetRecord()->GetItem(modelColumn);
    wxVariant value;
    list->GetValue(value, static_cast<unsigned>(r), static_cast<unsigned>(c));
    if (item != nullptr) {
      switch (m_kinds[static_cast<std::size_t>(c)]) {
        case ReportColumnKind::Toggle:
          if (value.GetBool() != (item->IsChecked() != FALSE)) report->ClickCheckbox(row, column);
          break;
        case ReportColumnKind::Choice: {
          const int index = item->GetEditOptions(modelColumn)->GetConstraints()->FindConstraint(
              static_cast<LPCTSTR>(ToolkitText(value.GetString())));
          if (index >= 0) report->ChooseConstraint(row, column, index);
          break;
        }
        case ReportColumnKind::Text:
          report->EditItem(row, column, ToolkitText(value.GetString()));
          break;
      }
    }
    // A refused change shows the model's value again.
    m_cells.clear();
    ScheduleSync();
  }

  void OnSelectionChanged(wxDataViewEvent&) {
    auto* list = dynamic_cast<wxDataViewListCtrl*>(m_widget.get());
    auto* report = ModelFor<CXTPReportControl>();
    if (m_applying || list == nullptr || report == nullptr) return;
    const std::vector<CXTPReportRow*> rows = Rows(*report);
    bool first = true;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!list->IsRowSelected(static_cast<int>(r))) continue;
      report->ClickRow(rows[r], first ? 0 : MK_CONTROL);
      first = false;
    }
    if (first) report->ClearSelection();
    ScheduleSync();
  }

  void OnHeaderClick(wxDataViewEvent& e) {
    auto* report = ModelFor<CXTPReportControl>();
    const int c = e.GetColumn();
    if (m_applying || report == nullptr || c < 0 || c >= static_cast<int>(m_columns.size())) return;
    report->ClickHeader(m_columns[static_cast<std::size_t>(c)]);
  }

  // Drag and drop: the model's selected rows are what a drag carries (the
  // press on a row not selected selects it first); the model of the report
  // under the pointer hears them pass and drop on the row there.
  void OnBeginDrag(wxDataViewEvent& e) {
    auto* list = dynamic_cast<wxDataViewListCtrl*>(m_widget.get());
    auto* report = ModelFor<CXTPReportControl>();
    if (list == nullptr || report == nullptr || !report->IsDragSource()) {
      e.Veto();
      return;
    }
    const std::vector<CXTPReportRow*> rows = Rows(*report);
    const int r = list->ItemToRow(e.GetItem());
    if (r >= 0 && r < static_cast<int>(rows.size()) && !rows[static_cast<std::size_t>(r)]->IsSelected())
      report->ClickRow(rows[static_cast<std::size_t>(r)]);
    if (!report->BeginDragRecords()) {
      e.Veto();
      return;
    }
    g_reportDragSource = m_handle;
    auto* data = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(m_dragFormat)));
    const char token[] = "records";
    data->SetData(sizeof(token), token);
    e.SetDataObject(data);
    e.SetDragFlags(wxDrag_DefaultMove);
  }
  // The drag's source and the target row (null below the last row) with a
  // point on it in the model's client coordinates.
  struct DropAt {
    CXTPReportControl* source = nullptr;
    CXTPReportRow* row = nullptr;
    CPoint point;
  };
  // False, with the event refused, when this report takes nothing from the
  // drag.
  bool DropPlace(wxDataViewEvent& e, DropAt& at) {
    auto* list = dynamic_cast<wxDataViewListCtrl*>(m_widget.get());
    auto* report = ModelFor<CXTPReportControl>();
    CXTPReportControl*& source = at.source;
    CXTPReportRow*& row = at.row;
    CPoint& point = at.point;
    source = dynamic_cast<CXTPReportControl*>(CWnd::FromHandle(g_reportDragSource));
    if (list == nullptr || report == nullptr || source == nullptr || !report->AcceptsDragFrom(*source)) {
      e.Veto();
      return false;
    }
    const std::vector<CXTPReportRow*> rows = Rows(*report);
    // The row under the pointer (GTK's drop row can be the one before it);
    // the event's row when the pointer's cannot be had.
    wxDataViewItem item = e.GetItem();
    wxDataViewColumn* column = nullptr;
    wxDataViewItem under;
    list->HitTest(list->GetMainWindow()->ScreenToClient(wxGetMousePosition()), under, column);
    if (under.IsOk()) item = under;
    const int r = item.IsOk() ? list->ItemToRow(item) : -1;
    row = r >= 0 && r < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(r)] : nullptr;
    if (row != nullptr) {
      point = report->GetItemRect(row, 0).CenterPoint();
    } else {
      CRect client;
      report->GetClientRect(&client);
      point = CPoint(client.left + 1, client.bottom - 1);
    }
    return true;
  }
  void OnDropPossible(wxDataViewEvent& e) {
    DropAt at;
    if (!DropPlace(e, at)) return;
    ModelFor<CXTPReportControl>()->DragRecordsOver(*at.source, at.point);
    e.SetDropEffect(wxDragMove);
  }
  void OnDrop(wxDataViewEvent& e) {
    DropAt at;
    if (!DropPlace(e, at)) return;
    g_reportDragSource = nullptr;
    // After the toolkit's drop has run: the parent repopulates both
    // reports, whose rows the toolkit's drag still names.
    const HWND target = m_handle, from = at.source->GetSafeHwnd();
    CXTPReportRecord* record = at.row != nullptr ? at.row->GetRecord() : nullptr;
    const CPoint point = at.point;
    m_widget->CallAfter([target, from, record, point] {
      auto* report = dynamic_cast<CXTPReportControl*>(CWnd::FromHandle(target));
      auto* origin = dynamic_cast<CXTPReportControl*>(CWnd::FromHandle(from));
      if (report == nullptr || origin == nullptr) return;
      // The drag passes the drop point last (GTK may not have reported
      // the pass over this list).
      report->DragRecordsOver(*origin, point);
      if (CWnd::FromHandle(target) != report || CWnd::FromHandle(from) != origin) return;
      report->DropRecords(*origin, record != nullptr ? report->FindRow(record) : nullptr, point);
    });
  }

  std::vector<int> m_columns;
  std::vector<ReportColumnKind> m_kinds;
  std::vector<std::string> m_titles;
  std::vector<std::vector<wxVariant>> m_cells;
  std::string m_dragFormat;
};

// ---- task panel ----

class TaskPanelPeer : public ToolkitSyncedPeer {
public:
  using ToolkitSyncedPeer::ToolkitSyncedPeer;
  ~TaskPanelPeer() override { ReleaseHosted(); }

  std::string Describe() const override {
    if (m_widget == nullptr) return "none";
    std::string out = "wxCollapsiblePanes";
    for (const Pane& pane : m_panes) {
      if (pane.pane == nullptr) continue;
      out += " | " + pane.caption + (pane.pane->IsExpanded() ? " [+]" : " [-]") + (pane.remove ? " (remove)" : "");
      for (wxWindow* child : pane.pane->GetPane()->GetChildren()) {
        if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(child))
          out += std::string(" link ") + link->GetLabel().utf8_string() + (link->IsEnabled() ? "" : " (disabled)");
        else if (auto* text = dynamic_cast<wxStaticText*>(child))
          out += " text " + text->GetLabel().utf8_string();
        else
          out += " control";
      }
    }
    return out;
  }
  // The widget of a group (for the screen tests).
  wxCollapsiblePane* PaneOf(const CXTPTaskPanelGroup* group) const {
    for (const Pane& pane : m_panes)
      if (pane.group == group) return pane.pane;
    return nullptr;
  }
  // The remove button beside a group's caption, when its theme gives the
  // group a remove sign.
  wxWindow* RemoveButtonOf(const CXTPTaskPanelGroup* group) const {
    for (const Pane& pane : m_panes)
      if (pane.group == group) return pane.remove.get();
    return nullptr;
  }
  wxHyperlinkCtrl* LinkOf(const CXTPTaskPanelGroupItem* item) const {
    auto at = m_links.find(item);
    return at == m_links.end() ? nullptr : at->second.get();
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) return;
    const wxRect r = ModelRectToWx(window.GetRectInParent());
    auto* panel = new wxScrolledWindow(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxVSCROLL);
    panel->SetScrollRate(0, 10);
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_widget = panel;
    // The model's controls wait in a hidden window beside the panel until a
    // group shows them: hidden children of the scrolled panel would be
    // given places by every scroll step, which GTK refuses for hidden
    // widgets.
    m_store = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1));
    m_store->Hide();
    panel->Show((window.GetStyle() & WS_VISIBLE) != 0);
    ScheduleSync();
  }

  wxWindow* ChildParent() const override { return m_store ? m_store.get() : m_widget.get(); }

  void DestroyWidget() override {
    ReleaseHosted();
    ToolkitSyncedPeer::DestroyWidget();
    if (m_store) m_store->Destroy();
  }

  void Sync(CWnd& window) override {
    auto* panel = dynamic_cast<wxScrolledWindow*>(m_widget.get());
    auto& model = static_cast<CXTPTaskPanel&>(window);
    if (panel == nullptr) return;
    CXTPTaskPanelPaintManager* paint = model.GetPaintManager();
    if (paint != nullptr) panel->SetBackgroundColour(ToWx(paint->m_panelBack));
    std::string shape;
    for (int g = 0; g < model.GetGroupCount(); ++g) {
      CXTPTaskPanelGroup* group = model.GetAt(g);
      shape += "(" + group->GetCaption().str() + (group->IsVisible() ? "v" : "h") + (group->IsSpecialGroup() ? "s" : "n") +
               std::to_string(paint != nullptr ? paint->GetCaptionSign(group) : xtpTaskCaptionSignExpand);
      for (int i = 0; i < group->GetItemCount(); ++i) {
        CXTPTaskPanelGroupItem* item = group->GetAt(i);
        shape += std::to_string(item->GetType()) + item->GetCaption().str() + (item->IsVisible() ? "v" : "h") +
                 std::to_string(reinterpret_cast<std::uintptr_t>(item->GetControlHandle())) + "\x1f";
      }
      shape += ")";
    }
    for (CWnd* child : LooseChildren(model))
      shape += "[" + std::to_string(reinterpret_cast<std::uintptr_t>(child->GetSafeHwnd())) + "]";
    if (shape != m_shape) {
      m_shape = shape;
      Rebuild(*panel, model);
    } else {
      FollowNewItems(model);
    }
    for (Pane& pane : m_panes) {
      if (pane.pane == nullptr) continue;
      const bool expanded = pane.group->IsExpanded() != FALSE;
      if (pane.pane->IsExpanded() != expanded) pane.pane->Collapse(!expanded);
      KeepCaptionRow(*pane.pane);
    }
    for (auto& [item, link] : m_links)
      if (link != nullptr && link->IsEnabled() != (item->GetEnabled() != FALSE)) link->Enable(item->GetEnabled() != FALSE);
    panel->FitInside();
    panel->Layout();
    KeepInsideTheWidth(*panel, model);
  }

private:
  struct Pane {
    CXTPTaskPanelGroup* group;
    wxWeakRef<wxCollapsiblePane> pane;
    std::string caption;  // GTK's expander keeps the label to itself
    wxWeakRef<wxWindow> remove;  // the remove sign's button, if any
  };

  // The remove sign as the panel's model draws it: a red cross in an 8 by
  // 8 square, each stroke two pixels wide, on a transparent ground.
  static wxBitmap RemoveSignPicture() {
    wxImage image(16, 16);
    image.InitAlpha();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) image.SetAlpha(x, y, 0);
    for (int d = 0; d <= 8; ++d)
      for (const auto& [x, y] : {std::pair{4 + d, 4 + d}, std::pair{4 + d - 1, 4 + d}, std::pair{4 + d, 12 - d},
                                 std::pair{4 + d + 1, 12 - d}})
        if (x >= 4 && x <= 12 && y >= 4 && y <= 12) {
          image.SetRGB(x, y, 192, 47, 23);
          image.SetAlpha(x, y, 255);
        }
    return wxBitmap(image);
  }

  // The panel scrolls only up and down: what its model lays out wider than
  // the room the screen gives (the scroll bar, the expanders' frames and
  // margins take their part of the width) would be cut at the right edge.
  // The model is told what the screen takes and lays its groups and
  // windows out again in the rest; the next pass sees whether it fits.
  void KeepInsideTheWidth(wxScrolledWindow& panel, CXTPTaskPanel& model) {
    int over = panel.GetVirtualSize().x - panel.GetClientSize().x;
    CRect client;
    model.GetClientRect(&client);
    // A form asks for no width of its own and takes what its pane leaves
    // inside the borders (4 round the pane, 3 round the item), which is
    // less than the model gives it in its own margins: its controls laid
    // out in the model's width would reach past the form's right edge and
    // be cut there. Only a pane that has the panel's width yet tells.
    for (const auto& [widget, handle] : m_hosted) {
      CWnd* control = CWnd::FromHandle(handle);
      if (widget == nullptr || control == nullptr || control->GetWidgetKind() != WidgetKind::Dialog) continue;
      const wxWindow* inside = widget->GetParent();
      const wxWindow* pane = inside != nullptr ? inside->GetParent() : nullptr;
      if (pane == nullptr || !widget->IsShownOnScreen() || pane->GetSize().x + 2 * 4 != panel.GetClientSize().x ||
          inside->GetSize().x - 2 * 3 != widget->GetSize().x || client.Width() != panel.GetClientSize().x)
        continue;
      over = std::max(over, control->GetRectInParent().Width() - widget->GetSize().x);
    }
    if (over <= 0 || model.GetLayoutInset() + over > client.Width() / 2) return;
    model.SetLayoutInset(model.GetLayoutInset() + over);
    ScheduleSync();
  }

  // GTK measures a collapsed expander as nothing at all: it keeps the
  // height of its caption row then, and its own measure when open.
  static void KeepCaptionRow(wxCollapsiblePane& pane) {
    const int height = pane.IsCollapsed() ? pane.GetCharHeight() + 10 : -1;
    if (pane.GetMinSize().y != height) pane.SetMinSize(wxSize(-1, height));
  }

  // Hosted windows go back to the panel before their pane goes.
  void ReleaseHosted() {
    wxWindow* store = ChildParent();
    for (auto& [hosted, handle] : m_hosted) {
      if (auto* peer = Of(CWnd::FromHandle(handle))) peer->SetPlacedByHolder(false);
      if (hosted != nullptr && store != nullptr && hosted->GetParent() != store) {
        hosted->Reparent(store);
        hosted->Hide();
      }
    }
    m_hosted.clear();
  }

  // The panel's own shown child windows that no item hosts (the buttons a
  // panel keeps below its groups), top to bottom, left to right.
  static std::vector<CWnd*> LooseChildren(CXTPTaskPanel& model) {
    std::set<HWND> hosted;
    for (int g = 0; g < model.GetGroupCount(); ++g)
      for (int i = 0; i < model.GetAt(g)->GetItemCount(); ++i)
        if (HWND control = model.GetAt(g)->GetAt(i)->GetControlHandle()) hosted.insert(control);
    std::vector<CWnd*> loose;
    for (CWnd* child : model.GetChildren())
      if (child != nullptr && (child->GetStyle() & WS_VISIBLE) && hosted.count(child->GetSafeHwnd()) == 0 &&
          !child->GetRectInParent().IsRectEmpty())
        loose.push_back(child);
    std::stable_sort(loose.begin(), loose.end(), [](CWnd* a, CWnd* b) {
      const CRect ra = a->GetRectInParent(), rb = b->GetRectInParent();
      return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    return loose;
  }

  // The links of the model's link items, in the order Rebuild makes them.
  static std::vector<CXTPTaskPanelGroupItem*> LinkItems(CXTPTaskPanel& model) {
    std::vector<CXTPTaskPanelGroupItem*> items;
    for (int g = 0; g < model.GetGroupCount(); ++g) {
      CXTPTaskPanelGroup* group = model.GetAt(g);
      if (!group->IsVisible()) continue;
      for (int i = 0; i < group->GetItemCount(); ++i) {
        CXTPTaskPanelGroupItem* item = group->GetAt(i);
        if (item->IsVisible() && item->GetType() == xtpTaskItemTypeLink && !(item->GetID() == 0 && item->GetEnabled() == FALSE))
          items.push_back(item);
      }
    }
    return items;
  }
  // A pane that makes its items anew with the same captions keeps its
  // widgets (and the focus in them); the links name the new items, so that
  // they follow their state and a click tells of the item as it is now.
  void FollowNewItems(CXTPTaskPanel& model) {
    const std::vector<CXTPTaskPanelGroupItem*> items = LinkItems(model);
    if (items.size() != m_linkOrder.size()) return;
    std::map<const CXTPTaskPanelGroupItem*, wxWeakRef<wxHyperlinkCtrl>> links;
    for (std::size_t i = 0; i < items.size(); ++i) {
      links[items[i]] = m_linkOrder[i];
      m_linkItems[m_linkOrder[i].get()] = {items[i], items[i]->GetID()};
    }
    m_links = std::move(links);
  }

  // A note wider than the panel (the apply group's sentence) wraps at the
  // panel's width inside its group, as a static text does not by itself.
  static void WrapTaskPanelText(wxScrolledWindow& panel, wxStaticText& text) {
    // The group's margins and the expander's indent on both sides.
    const int room = panel.GetClientSize().GetWidth() - 2 * (4 + 3) - 24;
    // Measured in the font it is drawn with (a special group's is bold).
    if (text.GetParent() != nullptr) text.SetFont(text.GetParent()->GetFont());
    if (room > 40 && text.GetBestSize().GetWidth() > room) {
      text.Wrap(room);
      text.InvalidateBestSize();
      text.SetMinSize(text.GetBestSize());
    }
  }

  void Rebuild(wxScrolledWindow& panel, CXTPTaskPanel& model) {
    ReleaseHosted();
    panel.GetSizer()->Clear(false);
    if (m_footer) m_footer->Destroy();
    for (Pane& pane : m_panes) {
      if (pane.pane != nullptr) pane.pane->Destroy();
      if (pane.remove != nullptr) pane.remove->Destroy();
    }
    m_panes.clear();
    m_links.clear();
    m_linkOrder.clear();
    m_linkItems.clear();
    const HWND handle = m_handle;
    for (int g = 0; g < model.GetGroupCount(); ++g) {
      CXTPTaskPanelGroup* group = model.GetAt(g);
      if (!group->IsVisible()) continue;
      auto* pane = new wxCollapsiblePane(&panel, wxID_ANY, ToolkitText(group->GetCaption()), wxDefaultPosition, wxDefaultSize,
                                         wxCP_DEFAULT_STYLE | wxCP_NO_TLW_RESIZE);
      if (group->IsSpecialGroup()) pane->SetFont(pane->GetFont().Bold());
      wxWindow* inside = pane->GetPane();
      if (CXTPTaskPanelPaintManager* paint = model.GetPaintManager())
        inside->SetBackgroundColour(ToWx(paint->GetGroupColors(group->IsSpecialGroup())->clrClient.Resolved()));
      auto* sizer = new wxBoxSizer(wxVERTICAL);
      for (int i = 0; i < group->GetItemCount(); ++i) {
        CXTPTaskPanelGroupItem* item = group->GetAt(i);
        if (!item->IsVisible()) continue;
        switch (item->GetType()) {
          case xtpTaskItemTypeLink: {
            // A link without a command that cannot be clicked is the
            // panel's caption text, in the disabled colour.
            if (item->GetID() == 0 && item->GetEnabled() == FALSE) {
              auto* text = new wxStaticText(inside, wxID_ANY, ToolkitText(item->GetCaption()));
              text->Disable();
              WrapTaskPanelText(panel, *text);
              sizer->Add(text, 0, wxALL, 3);
              break;
            }
            // The address is only a name: a click goes to the model, never
            // to a browser.
            auto* link = new wxHyperlinkCtrl(inside, wxID_ANY, ToolkitText(item->GetCaption()),
                                             "ozmira-task:" + std::to_string(item->GetID()));
            link->Enable(item->GetEnabled() != FALSE);
            // The tip is the item's, never the link's made-up address: a
            // GTK link button without a tip of its own shows its address,
            // so a link without a description shows its text.
            link->SetToolTip(ToolkitText(item->GetTooltip().IsEmpty() ? item->GetCaption() : item->GetTooltip()));
            link->Bind(wxEVT_HYPERLINK, [this, handle, link](wxHyperlinkEvent&) {
              auto* owner = dynamic_cast<CXTPTaskPanel*>(CWnd::FromHandle(handle));
              auto at = m_linkItems.find(link);
              if (owner == nullptr || at == m_linkItems.end()) return;
              // The item only when the panel still has it.
              if (owner->FindItem(at->second.second) == at->second.first) owner->ClickItem(at->second.first);
            });
            m_links[item] = link;
            m_linkOrder.emplace_back(link);
            m_linkItems[link] = {item, item->GetID()};
            sizer->Add(link, 0, wxALL, 3);
            break;
          }
          case xtpTaskItemTypeText: {
            auto* text = new wxStaticText(inside, wxID_ANY, ToolkitText(item->GetCaption()));
            WrapTaskPanelText(panel, *text);
            sizer->Add(text, 0, wxALL, 3);
            break;
          }
          case xtpTaskItemTypeControl: {
            WxPeer* hostedPeer = Of(CWnd::FromHandle(item->GetControlHandle()));
            wxWindow* hosted = hostedPeer != nullptr ? hostedPeer->Widget() : nullptr;
            if (hosted == nullptr || hosted->IsTopLevel()) break;
            hosted->Reparent(inside);
            hosted->Show();
            CWnd* control = CWnd::FromHandle(item->GetControlHandle());
            const CRect r = control->GetRectInParent();
            // A form lays its controls out again in whatever width the
            // group gives it (its anchors); a single control keeps its own.
            const bool form = control->GetWidgetKind() == WidgetKind::Dialog;
            hosted->SetMinSize(wxSize(form ? 1 : std::max(r.Width(), 1), std::max(r.Height(), 1)));
            hostedPeer->SetPlacedByHolder(true);
            m_hosted.emplace_back(hosted, item->GetControlHandle());
            sizer->Add(hosted, 0, wxALL | wxEXPAND, 3);
            break;
          }
          default:
            break;
        }
      }
      inside->SetSizer(sizer);
      pane->Collapse(group->IsExpanded() == FALSE);
      KeepCaptionRow(*pane);
      pane->Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [this, handle, group](wxCollapsiblePaneEvent& e) {
        auto* owner = dynamic_cast<CXTPTaskPanel*>(CWnd::FromHandle(handle));
        if (m_applying || owner == nullptr) return;
        bool known = false;
        for (int g = 0; g < owner->GetGroupCount(); ++g) known = known || owner->GetAt(g) == group;
        // A group that may not fold stays as the model has it.
        if (known && (group->IsExpanded() != FALSE) == e.GetCollapsed()) owner->ClickItem(group);
        ScheduleSync();
      });
      panel.GetSizer()->Add(pane, 0, wxEXPAND | wxALL, 4);
      wxWindow* remove = nullptr;
      if (model.GetPaintManager() != nullptr && model.GetPaintManager()->GetCaptionSign(group) == xtpTaskCaptionSignRemove) {
        // The sign is a button of its own over the right end of the
        // caption row (GTK's expander has no room for one in its row), so
        // that the group's form keeps the pane's whole width.
        auto* button = new wxBitmapButton(&panel, wxID_ANY, RemoveSignPicture(), wxDefaultPosition, wxDefaultSize,
                                          wxBU_EXACTFIT | wxBORDER_NONE);
        button->SetBackgroundColour(panel.GetBackgroundColour());
        const wxWeakRef<wxWindow> follower(button);
        auto follow = [pane, follower](wxEvent& e) {
          e.Skip();
          if (follower == nullptr) return;
          const wxSize size = follower->GetBestSize();
          // In the caption row: an open group's form begins right below
          // its caption's text (GTK's expander keeps no room under it), and
          // a button reaching down would cover the top of its first control.
          // The items' place is measured on the screen once they are laid
          // out (GTK counts their position from the expander's border).
          int row = pane->GetCharHeight();
          const int items = pane->GetPane() != nullptr
                                ? pane->GetPane()->GetScreenPosition().y - pane->GetScreenPosition().y
                                : 0;
          if (items > 0) row = std::min(row, items);
          // A button taller than the row (GTK keeps its padding) rises into
          // the margin above the group instead.
          const int top = size.y <= row ? (row - size.y) / 2 : std::max(-4, row - size.y);
          follower->SetSize(pane->GetPosition().x + pane->GetSize().x - size.x - 2, pane->GetPosition().y + top,
                            size.x, size.y);
          follower->Raise();
        };
        pane->Bind(wxEVT_SIZE, follow);
        pane->Bind(wxEVT_MOVE, follow);
        // The group's items are placed after the group itself.
        pane->GetPane()->Bind(wxEVT_MOVE, follow);
        pane->GetPane()->Bind(wxEVT_SIZE, follow);
        button->Bind(wxEVT_BUTTON, [handle, group](wxCommandEvent&) {
          // After the click's own handling: the model's answer removes the
          // group, and with it this button.
          wxTheApp->CallAfter([handle, group] {
            auto* owner = dynamic_cast<CXTPTaskPanel*>(CWnd::FromHandle(handle));
            if (owner == nullptr || owner->GetPaintManager() == nullptr) return;
            bool known = false;
            for (int g = 0; g < owner->GetGroupCount(); ++g) known = known || owner->GetAt(g) == group;
            if (!known) return;
            // The click the model takes for one on the sign: a release at
            // the middle of the sign's box on the caption it laid out.
            const CPoint at =
                owner->GetPaintManager()->GetCaptionSignRect(group, group->GetCaptionRect()).CenterPoint();
            owner->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
          });
        });
        remove = button;
      }
      m_panes.push_back({group, pane, group->GetCaption().str(), remove});
    }
    // The loose children below the groups in rows as the model places them
    // (one row for those of one top): the widest of a row takes what is
    // left of the panel's width.
    // They sit on a panel of their own, which paints the panel's colour
    // between them.
    const std::vector<CWnd*> loose = LooseChildren(model);
    if (loose.empty()) return;
    auto* footer = new wxPanel(&panel);
    footer->SetBackgroundColour(panel.GetBackgroundColour());
    auto* rows = new wxBoxSizer(wxVERTICAL);
    footer->SetSizer(rows);
    panel.GetSizer()->Add(footer, 0, wxEXPAND);
    m_footer = footer;
    wxBoxSizer* row = nullptr;
    int rowTop = 0;
    for (CWnd* child : loose) {
      WxPeer* childPeer = Of(child);
      wxWindow* widget = childPeer != nullptr ? childPeer->Widget() : nullptr;
      if (widget == nullptr || widget->IsTopLevel()) continue;
      const CRect r = child->GetRectInParent();
      if (row == nullptr || r.top != rowTop) {
        row = new wxBoxSizer(wxHORIZONTAL);
        rows->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
        rowTop = r.top;
      }
      widget->Reparent(footer);
      widget->Show();
      // In the model's size (the control draws what the model holds); a
      // second one of a row keeps to the right as the model puts it.
      widget->SetMinSize(wxSize(std::max(r.Width(), 1), std::max(r.Height(), 1)));
      widget->SetSize(widget->GetMinSize());
      childPeer->SetPlacedByHolder(true);
      m_hosted.emplace_back(widget, child->GetSafeHwnd());
      if (!row->IsEmpty()) row->AddStretchSpacer();
      row->Add(widget, 0, wxRIGHT, 2);
    }
  }

  std::string m_shape;
  std::vector<Pane> m_panes;
  std::map<const CXTPTaskPanelGroupItem*, wxWeakRef<wxHyperlinkCtrl>> m_links;
  std::vector<wxWeakRef<wxHyperlinkCtrl>> m_linkOrder;
  std::map<const wxHyperlinkCtrl*, std::pair<CXTPTaskPanelGroupItem*, UINT>> m_linkItems;
  std::vector<std::pair<wxWeakRef<wxWindow>, HWND>> m_hosted;
  wxWeakRef<wxWindow> m_store;
  wxWeakRef<wxWindow> m_footer;  // the loose children's panel
};

}  // namespace

bool ToolkitGridEditorHasKey(wxWindow* target, bool escape) {
  for (wxWindow* w = target; w != nullptr; w = w->GetParent())
    if (auto* pg = dynamic_cast<wxPropertyGrid*>(w)) {
      wxWindow* editor = pg->GetEditorControl();
      wxPGProperty* p = pg->GetSelection();
      if (editor == nullptr || p == nullptr || (target != editor && !editor->IsDescendant(target))) return false;
      // Escape drops the edit here: the dialog's window would otherwise
      // take it as Cancel before the editor sees it.
      if (escape) {
        pg->EditorsValueWasNotModified();
        p->GetEditorClass()->SetControlStringValue(p, editor, p->GetDisplayedString());
        pg->UnfocusEditor();
      }
      return true;
    }
  return false;
}

wxPGProperty* ToolkitGridPropertyOf(const CWnd& grid, const CXTPPropertyGridItem* item) {
  auto* peer = dynamic_cast<PropertyGridPeer*>(WxPeer::Of(&grid));
  return peer != nullptr ? peer->PropertyOf(item) : nullptr;
}

std::string ToolkitGridOnScreen(const CWnd& grid) {
  auto* peer = dynamic_cast<PropertyGridPeer*>(WxPeer::Of(&grid));
  auto* manager = peer != nullptr ? dynamic_cast<wxPropertyGridManager*>(peer->Widget()) : nullptr;
  if (manager == nullptr || !manager->IsShownOnScreen()) return {};
  wxPropertyGrid* pg = manager->GetGrid();
  auto rect = [](const wxRect& r) {
    return std::to_string(r.x) + "\t" + std::to_string(r.y) + "\t" + std::to_string(r.width) + "\t" +
           std::to_string(r.height);
  };
  wxWindow* focus = wxWindow::FindFocus();
  const bool focused = focus != nullptr && (focus == pg || pg->IsDescendant(focus));
  std::string out = "grid\t" + rect(pg->GetScreenRect()) + "\t" + (focused ? "1" : "0") + "\t" +
                    (focus != nullptr ? wxString(focus->GetClassInfo()->GetClassName()).utf8_string() : "") + "\n";
  const wxPoint origin = pg->GetPanel()->GetScreenPosition();
  int splitter = 0;
  pg->CalcScrolledPosition(pg->GetSplitterPosition(), 0, &splitter, nullptr);
  for (wxPropertyGridIterator it = pg->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) {
    wxPGProperty* p = *it;
    wxRect row = pg->GetPropertyRect(p, p);
    int top = 0;
    pg->CalcScrolledPosition(0, row.y, nullptr, &top);
    row.y = top;
    row.Offset(origin);
    std::string label = p->GetLabel().utf8_string();
    for (char& c : label)
      if (c == '\t' || c == '\n') c = ' ';
    std::string value = p->IsCategory() ? std::string() : p->GetValueAsString(wxPG_FULL_VALUE).utf8_string();
    for (char& c : value)
      if (c == '\t' || c == '\n') c = ' ';
    out += "row\t" + label + "\t" + (pg->GetSelection() == p ? "1" : "0") + "\t" + rect(row) + "\t" +
           std::to_string(origin.x + splitter) + "\t" + value + "\n";
  }
  for (wxWindow* editor : {pg->GetEditorControl(), pg->GetEditorControlSecondary()})
    if (editor != nullptr)
      out += "editor\t" + wxString(editor->GetClassInfo()->GetClassName()).utf8_string() + "\t" +
             (editor->IsShownOnScreen() ? "1" : "0") + "\t" + rect(editor->GetScreenRect()) + "\t" +
             (wxWindow::FindFocus() == editor ? "1" : "0") + "\n";
  return out;
}

wxCollapsiblePane* ToolkitTaskPaneOf(const CWnd& panel, const CXTPTaskPanelGroup* group) {
  auto* peer = dynamic_cast<TaskPanelPeer*>(WxPeer::Of(&panel));
  return peer != nullptr ? peer->PaneOf(group) : nullptr;
}

wxWindow* ToolkitTaskRemoveButtonOf(const CWnd& panel, const CXTPTaskPanelGroup* group) {
  auto* peer = dynamic_cast<TaskPanelPeer*>(WxPeer::Of(&panel));
  return peer != nullptr ? peer->RemoveButtonOf(group) : nullptr;
}

wxHyperlinkCtrl* ToolkitTaskLinkOf(const CWnd& panel, const CXTPTaskPanelGroupItem* item) {
  auto* peer = dynamic_cast<TaskPanelPeer*>(WxPeer::Of(&panel));
  return peer != nullptr ? peer->LinkOf(item) : nullptr;
}

std::unique_ptr<Peer> MakeToolkitPeer(CWnd& window) {
  const HWND handle = window.GetSafeHwnd();
  if (dynamic_cast<CXTPPropertyGrid*>(&window) != nullptr) return std::make_unique<PropertyGridPeer>(handle);
  if (dynamic_cast<CXTPReportControl*>(&window) != nullptr) return std::make_unique<ReportPeer>(handle);
  if (dynamic_cast<CXTPTaskPanel*>(&window) != nullptr) return std::make_unique<TaskPanelPeer>(handle);
  return MakeToolkitWindowPeer(window);
}

}  // namespace ui::wx
