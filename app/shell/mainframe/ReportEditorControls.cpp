/*
 * Links the ribbon's Font group and related drop-downs to the report view that is shown. The view
 * is looked up through ActiveReportEditor at each use, and finding none is a normal case.
 * AddFontGroupControls builds the controls; after that RouteReportEditorCommand answers both the
 * update pass and the plain button commands, while the boxes, the font gallery and the colour grid
 * act on the view from their own OnExecute. The update pass also brings the format and size boxes
 * in line with the report.
 */
#include "app/shell/mainframe/ReportEditorControls.h"

#include <algorithm>
#include <iterator>

#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "app/report/ReportTabbedView.h"
#include "app/report/ReportView.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/taskpane/galleries/FontFaceGalleryItem.h"
#include "app/taskpane/galleries/PlotLabelGallery.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CWinApp.h"
#include "reportgen/editor/GenerateReportView.h"

namespace {

// The report page of a view: the report view itself, or the page of the
// report's tabs while that page is the tab shown.
GenerateReportView* ReportPageOf(CView* view) {
  if (auto* report = dynamic_cast<GenerateReportView*>(view)) return report;
  if (auto* tabbed = dynamic_cast<ReportTabbedView*>(view)) {
    ReportView* page = tabbed->GetReportView();
    return page != nullptr && tabbed->GetActiveView() == page ? page : nullptr;
  }
  return nullptr;
}

// The ribbon commands that the report view carries out while it is shown.
bool IsReportEditorCommand(UINT id) {
  using namespace ReportCommand;
  // RouteReportEditorCommand turns away a button id found neither here nor in the block-format
  // range, so a new report command must be entered here to be enabled or run through it.
  static const UINT ids[] = {Cut,      Copy,        Paste,      Undo,       Redo,          Bold,
                             Italic,   Underline,   ColorButton, AutomaticColor, MoreColors, Image, UnorderedList,
                             OrderedList, Outdent,  Indent,     AlignLeft,  Center,        AlignRight,
                             Print,    PrintPreview, FontDialog, ApplyStylesheet};
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids) ||
         (id >= FirstBlockFormat && id <= LastBlockFormat);
}

CXTPControlComboBox* EditableCombo(CXTPControlComboBox* combo, int width, bool list) {
  combo->SetWidth(width);
  combo->SetDropDownListStyle(list ? TRUE : FALSE);
  return combo;
}

// The font-size box's entries: the seven HTML font sizes.
void AddFontSizes(CXTPControlComboBox& box, const std::vector<CString>& sizes) {
  // The order of sizes must be kept: ReportFontSizeComboBox passes the chosen position, not the
  // text, to the view.
  box.ResetContent();
  for (const CString& size : sizes) box.AddString(size);
}

// The text-colour drop-down: automatic colour, the grid, more colours; torn
// off as "Text Color"; not customisable.
CXTPControlPopupColor* MakeTextColorPopup(CXTPCommandBars* bars, const std::vector<UINT>& ids, const CString& caption) {
  auto* colour = new CXTPControlPopupColor;
  CXTPPopupToolBar* palette = CXTPPopupToolBar::CreatePopupToolBar(bars);
  for (UINT id : ids) {
    if (id == ReportCommand::ColorSelector) {
      palette->GetControls()->Add(new ReportColorSelector, static_cast<int>(id));
      continue;
    }
    // The automatic colour's row shows the colour it gives; "More
    // Colors..." opens the colour dialog and shows none.
    auto* button = new CXTPControlButtonColor;
    const bool automatic = id == ReportCommand::AutomaticColor;
    palette->GetControls()->Add(button, static_cast<int>(id));
    // A caption that the control already has for its id is kept. Otherwise any id but
    // AutomaticColor is labelled as the way to more colours.
    if (button->GetCaption().IsEmpty()) button->SetCaption(automatic ? "Automatic" : "More Colors...");
    button->SetColor(GetSysColor(COLOR_BTNTEXT));
    button->SetShowColor(automatic ? TRUE : FALSE);
  }
  palette->SetTearOffPopup(caption, ReportCommand::ColorSelector);
  palette->EnableCustomization(FALSE);
  colour->SetCommandBar(palette);
  // The drop-down holds the palette now, so the reference from its creation is given up; doing
  // this before SetCommandBar could destroy the palette.
  palette->InternalRelease();
  return colour;
}

}  // namespace

namespace {

// One editor of the "Edit with" drop-down: runs its item on the report
// shown when it is chosen.
class ReportEditWithEntry : public CXTPControlButton {
public:
  explicit ReportEditWithEntry(EditWithControl* item) : m_item(item) {}
  void OnExecute() override {
    if (m_item != nullptr) m_item->OnExecute(reporteditor::ActiveReportEditor());
  }

private:
  EditWithControl* m_item;  // the drop-down's, made anew at each opening
};

bool IsEditWithEntry(int id) {
  // The id of the "No program" notice counts as well; otherwise the notice would stay behind and a
  // further opening would add a second one.
  return (id >= static_cast<int>(EditWithPopup::kFirstId) && id <= static_cast<int>(EditWithPopup::kLastId)) ||
         id == ReportEditWithButton::kNoEditorId;
}

}  // namespace

// ---- "Edit with" ----

IMPLEMENT_DYNCREATE(ReportEditWithButton, PopupFillingButton)

void ReportEditWithButton::RemoveEntries() {
  // Runs before AddEntries renews the items in m_editors, so the popup keeps no entry that points
  // to an item already gone. The index is fixed since the controls behind move up at each removal.
  CXTPControls* controls = GetControls();
  const int at = GetIndex() + 1;
  while (at < controls->GetCount() && IsEditWithEntry(controls->GetAt(at)->GetID())) controls->Remove(at);
}

void ReportEditWithButton::AddEntries() {
  GenerateReportView* view = reporteditor::ActiveReportEditor();
  // The items of the last opening go with their copies of the report.
  const std::vector<EditWithControl*> items = m_editors.OnCalcDynamicSize(view);
  if (view == nullptr) return;
  if (items.empty()) {
    // AddEntry marks the notice for manual update, so the toolkit's update pass does not enable it
    // again.
    if (CXTPControl* none = AddEntry(new CXTPControlButton, kNoEditorId, "No program for editing HTML pages is installed"))
      none->SetEnabled(FALSE);
    return;
  }
  for (EditWithControl* item : items)
    AddEntry(new ReportEditWithEntry(item), static_cast<int>(item->GetID()), item->GetCaption());
}

// ---- the controls ----

IMPLEMENT_DYNCREATE(ReportFormatComboBox, CXTPControlComboBox)

void ReportFormatComboBox::Refresh(GenerateReportView& view) {
  m_formats.Update(view);
  const std::vector<CString>& entries = m_formats.Entries();
  // This runs at each update of the box's command, so the box is refilled only when the count or a
  // text differs. The selection is set every time, because the cursor may have moved to another
  // format.
  bool same = GetCount() == static_cast<int>(entries.size());
  for (int i = 0; same && i < GetCount(); ++i) same = GetLBText(i) == entries[static_cast<std::size_t>(i)];
  if (!same) {
    ResetContent();
    for (const CString& name : entries) AddString(name);
  }
  SetCurSel(m_formats.GetCurSel());
}

void ReportFormatComboBox::OnExecute() {
  GenerateReportView* view = reporteditor::ActiveReportEditor();
  if (view == nullptr) return;
  m_formats.SetCurSel(GetCurSel());
  m_formats.OnExecute([view](UINT command) { view->OnReportCommand(command); });
}

void ReportFormatComboBox::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControlComboBox::Copy(from, recursive);
  // OnExecute works through m_formats, so a clone needs the model as well as what the base class
  // copies.
  if (auto* other = dynamic_cast<ReportFormatComboBox*>(from)) m_formats = other->m_formats;
}

IMPLEMENT_DYNCREATE(ReportFontComboBox, CXTPControlComboBox)

void ReportFontComboBox::OnExecute() {
  // A list choice wins over typed text; with no selection the index is negative and the edit text
  // counts. An empty name changes nothing in the report.
  const CString name = GetCurSel() >= 0 ? GetLBText(GetCurSel()) : GetEditText();
  if (GenerateReportView* view = reporteditor::ActiveReportEditor(); view != nullptr && !name.IsEmpty())
    view->SetFontName(name);
}

IMPLEMENT_DYNCREATE(ReportFontGallery, CXTPControlGallery)

void ReportFontGallery::OnExecute() {
  CXTPControlGalleryItem* item = GetItem(GetSelectedItem());
  if (item == nullptr || item->IsLabel()) return;
  GenerateReportView* view = reporteditor::ActiveReportEditor();
  if (view != nullptr) view->SetFontName(item->GetCaption());
  // The ribbon's font-name box shows the chosen name.
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
    if (CXTPRibbonBar* ribbon = frame->GetRibbonBar())
      if (CXTPRibbonGroup* group = ribbon->FindGroup(reporteditor::kFontGroup))
        if (auto* box = dynamic_cast<CXTPControlComboBox*>(group->FindControl(ReportCommand::FontNameBox)))
          box->SetEditText(item->GetCaption());
}

IMPLEMENT_DYNCREATE(ReportFontSizeComboBox, CXTPControlComboBox)

void ReportFontSizeComboBox::OnExecute() {
  if (GenerateReportView* view = reporteditor::ActiveReportEditor(); view != nullptr && GetCurSel() >= 0)
    view->SetFontSizeIndex(GetCurSel());
}

IMPLEMENT_DYNCREATE(ReportColorSelector, CXTPControlColorSelector)

void ReportColorSelector::OnExecute() {
  if (GenerateReportView* view = reporteditor::ActiveReportEditor()) view->SetTextColor(GetColor());
}

namespace reporteditor {

// Tries the active child window first. In workspace mode 2 the current document's report is taken
// even if another window is active; in other modes the answer is then null.
GenerateReportView* ActiveReportEditor() {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (frame == nullptr) return nullptr;
  if (CMDIChildWnd* child = frame->MDIGetActive())
    if (GenerateReportView* page = ReportPageOf(child->GetActiveView())) return page;
  // In the report workspace the report is the page shown.
  if (frame->GetWorkspaceMode() != 2) return nullptr;
  // Goes through ReportPageOf again, so a tabbed view that shows another tab still gives null.
  return ReportPageOf(FindReportView(GetCurrentDocument(false)));
}

void FillFontGalleryItems(CXTPControlGalleryItems& items) {
  items.RemoveAll();
  const std::vector<CString> names = GetFontFaceGalleryNames();
  // The first name is the heading: three names make one label and two fonts to choose. An empty
  // list leaves the gallery empty.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i == 0)
      items.AddLabel(names[i]);
    else
      items.AddItem(new CGalleryItemFontFace(names[i]));
  }
}

void AddFontGroupControls(CXTPRibbonGroup& group) {
  CXTPCommandBars* bars = group.GetRibbonBar() != nullptr ? group.GetRibbonBar()->GetCommandBars() : nullptr;
  using GenerateReportCommandBars::OnCreateControl;
  // The report generator tells what its boxes are; the ribbon gives them
  // the sizes of its Font group.
  group.Add(CreateReportControl(OnCreateControl(ReportCommand::FormatBox, true, true), bars),
            static_cast<int>(ReportCommand::FormatBox));

  auto* font = EditableCombo(new ReportFontComboBox, 145, false);
  font->EnableAutoComplete(TRUE);
  CXTPControlComboBoxGalleryPopupBar* drop = CXTPControlComboBoxGalleryPopupBar::CreateComboBoxGalleryPopupBar(bars);
  CXTPControlGalleryItems* items = CXTPControlGalleryItems::CreateItems(bars, kFontGallery);
  items->SetItemSize(CSize(0, kFontGalleryItemHeight));
  FillFontGalleryItems(*items);
  auto* gallery = new ReportFontGallery;
  gallery->SetControlSize(CSize(kFontGalleryWidth, kFontGalleryHeight));
  gallery->SetResizable(FALSE, TRUE);
  gallery->SetItems(items);
  // The gallery has its hold on the items by now, so the creation reference can go; the popup bar
  // is treated alike once the box holds it.
  items->InternalRelease();
  drop->GetControls()->Add(gallery, kFontGallery);
  font->SetCommandBar(drop);
  drop->InternalRelease();
  group.Add(font, static_cast<int>(ReportCommand::FontNameBox));

  auto* size = EditableCombo(new ReportFontSizeComboBox, 40, false);
  // The description is a temporary that lasts to the end of this statement, which is long enough
  // for its entries to be read into the box.
  AddFontSizes(*size, OnCreateControl(ReportCommand::FontSizeBox, true, true).entries);
  group.Add(size, static_cast<int>(ReportCommand::FontSizeBox));

  if (CXTPControl* bold = group.Add(xtpControlButton, ReportCommand::Bold)) bold->SetBeginGroup(TRUE);
  group.Add(xtpControlButton, ReportCommand::Italic);
  group.Add(xtpControlButton, ReportCommand::Underline);
  if (CXTPControl* colour = group.Add(CreateReportControl(OnCreateControl(ReportCommand::ColorButton, true, true), bars),
                                      static_cast<int>(ReportCommand::ColorButton)))
    colour->SetBeginGroup(TRUE);
  if (CXTPControl* image = group.Add(xtpControlButton, ReportCommand::Image)) image->SetBeginGroup(TRUE);
}

// Each call makes a new control, which the caller must add to a bar or group. bars is needed for
// the colour popup alone; a kind without a case gives null.
CXTPControl* CreateReportControl(const GenerateReportCommandBars::CreatedControl& wanted, CXTPCommandBars* bars) {
  using GenerateReportCommandBars::ControlKind;
  switch (wanted.kind) {
    case ControlKind::FormatCombo: return EditableCombo(new ReportFormatComboBox, wanted.width, true);
    case ControlKind::FontNameCombo: {
      auto* box = new CXTPControlFontComboBox(1);
      box->SetDropDownListStyle(TRUE);
      return box;
    }
    case ControlKind::FontSizeCombo: {
      auto* box = EditableCombo(new ReportFontSizeComboBox, wanted.width, true);
      AddFontSizes(*box, wanted.entries);
      return box;
    }
    case ControlKind::ColorPopup: return MakeTextColorPopup(bars, wanted.popupIds, wanted.caption);
    default: return nullptr;
  }
}

// TRUE means that the command or update is settled here; FALSE leaves it to the caller. With a
// report shown, Bold is run by the view and gives TRUE; without one, running Bold gives FALSE,
// while its update greys the control and gives TRUE.
BOOL RouteReportEditorCommand(UINT id, int code, void* extra) {
  using namespace ReportCommand;
  const bool update = code == static_cast<int>(CN_UPDATE_COMMAND_UI);
  if (!update && code != static_cast<int>(CN_COMMAND)) return FALSE;
  // extra is read as a CCmdUI for updates only. ui stays null when a command is run, and the test
  // for a missing view below uses that to tell the two apart.
  auto* ui = update ? static_cast<CCmdUI*>(extra) : nullptr;
  // The font gallery is always there to pick from.
  if (id == static_cast<UINT>(kFontGallery)) {
    if (ui != nullptr) ui->Enable(TRUE);
    // An update is settled; a choice is not, because ReportFontGallery applies the font in its own
    // OnExecute.
    return update;
  }
  const bool box = id == FormatBox || id == FontNameBox || id == FontSizeBox || id == ColorSelector;
  if (!box && !IsReportEditorCommand(id)) return FALSE;
  GenerateReportView* view = ActiveReportEditor();
  if (view == nullptr) {
    // Only the Font and Paragraph groups are the report's alone: they rest
    // while no report is shown; the clipboard and print commands belong to
    // whatever window is active.
    if (ui == nullptr || id == Cut || id == Copy || id == Paste || id == Undo || id == Redo || id == Print ||
        id == PrintPreview)
      return FALSE;
    ui->Enable(FALSE);
    return TRUE;
  }
  if (!update) {
    // The boxes and the grid act through their own controls.
    if (!box) view->OnReportCommand(id);
    return TRUE;
  }
  const ReportCommandState state = view->QueryReportCommand(id);
  ui->Enable(state.enabled ? TRUE : FALSE);
  if (!box) ui->SetCheck(state.checked ? 1 : 0);
  if (state.textSet) ui->SetText(state.text);
  // The same command can be shown by another kind of control or by none; the casts then give null
  // and nothing further is filled.
  CXTPControl* control = CXTPControl::FromUI(ui);
  if (auto* formats = dynamic_cast<ReportFormatComboBox*>(control)) formats->Refresh(*view);
  if (auto* sizes = dynamic_cast<ReportFontSizeComboBox*>(control)) {
    int index = -1;
    // When the view reports no size, the box keeps its selection.
    if (view->GetFontSizeIndex(index)) sizes->SetCurSel(index);
  }
  return TRUE;
}

}  // namespace reporteditor
