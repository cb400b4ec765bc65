/*
 * Build is the entry point: it registers the resources, creates the window, starts the command
 * bars, makes the gallery items and ends in CreateRibbon, which relies on the command bars and the
 * items. After that the boolean members are switches a test sets and the update and tab handlers
 * read. The lists, the tab text and the reset counter work the other way: handlers write them and
 * a test reads them.
 */
#pragma once
// A main frame built like the program's: a ribbon with three tabs, groups,
// a split button with a menu popup, a combo box, a font combo box and a
// gallery, Quick Access defaults, and handlers that record what reached
// the frame's command routing.
#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"

namespace ribbontest {

// Two values serve twice: 57637 is both kPaste and kGroupClipboard, and 32891 is both kScores and
// kGroupPlots. A string registered for one of a pair is therefore also found under the other,
// which is how kPaste gets its text without an entry of its own.
enum : int {
  kTabReport = 32951, kTabModel = 32947, kTabTools = 32948,
  kGroupClipboard = 57637, kGroupFont = 57696, kGroupFilter = 32793, kGroupPlots = 32891, kGroupEditing = 33090,
  kCut = 57635, kCopy = 57634, kPaste = 57637, kUndo = 57643,
  kFontName = 29321, kFontSize = 29322,
  kScores = 32891, kGallery = 32835, kTemplates = 32923,
  kSort = 33082, kSortUp = 33038, kSortDown = 33039,
  kSave = 32818, kPrint = 57607, kNew = 57600, kAbout = 57664, kAppButton = 32851,
  kSortMenu = 1187,
};

// The tables and registrars are function statics, so registration happens once, on the first call,
// however many frames are built, and the tables stay valid until the program ends.
inline void RegisterResources() {
  // Where a string has a newline, the part before it is the status bar prompt and the part after
  // it the tooltip.
  static const OvStringResource strings[] = {
      {kTabReport, "Report"},
      {kTabModel, "&Model"},
      {kTabTools, "&Tools"},
      {kGroupClipboard, "Paste the clipboard\nPaste"},
      {kCut, "Cut the selection\nCut"},
      {kCopy, "Copy the selection\nCopy"},
      {kUndo, "Undo the last action\nUndo"},
      {kFontName, "Font name"},
      {kFontSize, "Font size"},
      {kSave, "Save the project\nSave"},
      {kPrint, "Print the report\nPrint"},
      {kNew, "New project\nNew"},
      {kSortUp, "Sort ascending"},
      {kSortDown, "Sort descending"},
  };
  static const OvStringResourceRegistrar registrar(strings, std::size(strings));
  // A flat menu template: the MF_POPUP entry opens a submenu and the entries after it are its
  // children. MF_END marks the last entry of each level, so it stands on the popup as well as on
  // the second sort command.
  static const OvMenuTemplateItem sortMenu[] = {
      {MF_POPUP | MF_END, 0, "Sort"},
      {MF_STRING, kSortUp, "Sort ascending"},
      {MF_STRING | MF_END, kSortDown, "Sort descending"},
  };
  static const OvResource resources[] = {{RT_MENU, kSortMenu, nullptr, sortMenu, sizeof sortMenu}};
  static const OvResourceRegistrar menus(nullptr, resources, std::size(resources));
}

class MainFrame : public CXTPMDIFrameWnd {
public:
  std::vector<int> commands;
  // Creation requests, tab changes and popup openings share this list, so their order relative to
  // one another can be checked.
  std::vector<std::string> notes;
  // The switches take effect only when the matching handler next runs, not when they are set.
  bool hideCopy = false;
  bool disablePaste = false;
  bool refuseTabChange = false;
  bool hideFontGroup = false;
  std::string tabRowSaw;
  int resets = 0;
  int galleryPick = -2;
  CXTPRibbonBar* ribbon = nullptr;
  CXTPControlGalleryItems* galleryItems = nullptr;

  // Gives up the reference taken in Build. The pointer is still null if Build stopped before
  // making the items.
  ~MainFrame() override {
    if (galleryItems != nullptr) galleryItems->InternalRelease();
  }

  bool Build() {
    RegisterResources();
    if (!Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 700))) return false;
    if (!InitCommandBars()) return false;
    galleryItems = CXTPControlGalleryItems::CreateItems(GetCommandBars(), kGallery);
    galleryItems->SetItemSize(CSize(72, 56));
    galleryItems->AddLabel("Scores");
    galleryItems->AddItem("t1 vs t2", 1, 0);
    galleryItems->AddItem("t1 vs Num", 2, 10);
    return CreateRibbon();
  }

  bool CreateRibbon() {
    // Add returns the general command bar type; the cast gives null if no bar came back or it is
    // not a ribbon.
    ribbon = dynamic_cast<CXTPRibbonBar*>(GetCommandBars()->Add("The Ribbon", xtpBarTop, RUNTIME_CLASS(CXTPRibbonBar)));
    if (ribbon == nullptr) return false;
    ribbon->EnableFrameTheme();
    ribbon->AddSystemButton(kAppButton);
    ribbon->GetControls()->Add(xtpControlButton, kAbout, "About")->SetFlags(xtpFlagRightAlign);

    CXTPRibbonTab* report = ribbon->AddTab(kTabReport);
    CXTPRibbonGroup* clipboard = report->AddGroup("Clipboard", kGroupClipboard);
    clipboard->Add(xtpControlButton, kCut);
    clipboard->Add(xtpControlButton, kCopy);
    clipboard->Add(xtpControlButton, kPaste, "Paste");
    clipboard->Add(xtpControlButton, kUndo);
    CXTPRibbonGroup* font = report->AddGroup("Font", kGroupFont);
    font->Add(new CXTPControlFontComboBox(1), kFontName);
    auto* size = new CXTPControlComboBox;
    size->SetDropDownListStyle();
    for (const char* s : {"1", "2", "3", "4", "5", "6", "7"}) size->AddString(s);
    size->SetWidth(40);
    font->Add(size, kFontSize);
    // OnCreateControl recognises this id and supplies its own control, captioned "Templates".
    font->Add(xtpControlPopup, kTemplates);

    CXTPRibbonTab* model = ribbon->AddTab(kTabModel);
    model->AddGroup("Filter", kGroupFilter)->Add(xtpControlButton, 32830, "Unfiltered");
    CXTPRibbonGroup* plots = model->AddGroup("Observation plots", kGroupPlots);
    auto* scores = dynamic_cast<CXTPControlPopup*>(plots->Add(xtpControlSplitButtonPopup, kScores, "Scores"));
    CXTPPopupBar* scoresPopup = CXTPPopupBar::CreatePopupBar(GetCommandBars());
    auto* gallery = new CXTPControlGallery;
    gallery->SetControlSize(CSize(298, 280));
    // This gallery and the in-ribbon one below share a single items object, so they show the same
    // entries at different control sizes.
    gallery->SetItems(galleryItems);
    scoresPopup->GetControls()->Add(gallery, kGallery);
    scores->SetCommandBar(scoresPopup);
    // Drops the local reference from CreatePopupBar. It must come after SetCommandBar, when the
    // split button already holds the popup.
    scoresPopup->InternalRelease();
    auto* inRibbon = new CXTPControlGallery;
    inRibbon->SetControlSize(CSize(150, 56));
    inRibbon->SetItems(galleryItems);
    plots->Add(inRibbon, kGallery);

    CXTPRibbonTab* tools = ribbon->AddTab(kTabTools);
    CXTPRibbonGroup* editing = tools->AddGroup("Editing", kGroupEditing);
    auto* sort = dynamic_cast<CXTPControlPopup*>(editing->Add(xtpControlSplitButtonPopup, kSort, "Sort"));
    CMenu menu;
    menu.LoadMenu(kSortMenu);
    // Submenu 0 is the "Sort" entry of the template, so the button gets the two sort commands
    // rather than a menu with one popup in it.
    sort->SetCommandBar(menu.GetSubMenu(0));

    CXTPControls* quick = ribbon->GetQuickAccessControls();
    quick->Add(xtpControlButton, kSave);
    quick->Add(xtpControlButton, kPrint);
    // Records the present buttons as the set a reset goes back to, so it must follow the Add
    // calls.
    quick->CreateOriginalControls();
    return true;
  }

  // Each request is noted before the id is checked, for example "create 57635 toolbar" for kCut
  // when bToolBar is set. TRUE tells the toolkit to use the control placed in pControl; FALSE
  // leaves the creation to the toolkit.
  int OnCreateControl(LPCREATECONTROLSTRUCT request) override {
    notes.push_back("create " + std::to_string(request->nID) + (request->bToolBar ? " toolbar" : " menu"));
    if (request->nID == static_cast<UINT>(kTemplates)) {
      CXTPControlPopup* popup = CXTPControlPopup::CreateControlPopup(xtpControlButtonPopup);
      popup->SetCaption("Templates");
      request->pControl = popup;
      return TRUE;
    }
    return FALSE;
  }

  void OnCommandBarsReset(CXTPCommandBar*) override { ++resets; }

protected:
  // Each command handler appends its own id, so the list keeps both the order and any repeats.
  void OnCut() { commands.push_back(kCut); }
  void OnCopy() { commands.push_back(kCopy); }
  void OnPaste() { commands.push_back(kPaste); }
  void OnScores() { commands.push_back(kScores); }
  void OnSortUp() { commands.push_back(kSortUp); }
  void OnSortDown() { commands.push_back(kSortDown); }
  void OnSort() { commands.push_back(kSort); }
  void OnFontSize() { commands.push_back(kFontSize); }
  void OnSave() { commands.push_back(kSave); }
  void OnPrint() { commands.push_back(kPrint); }
  void OnGallery() { commands.push_back(kGallery); }
  void OnUpdateCopy(CCmdUI* ui) {
    // FromUI gives null when the update is not for a toolkit control; then only the enabled state
    // is set.
    if (CXTPControl* c = CXTPControl::FromUI(ui)) c->SetVisible(!hideCopy);
    ui->Enable(TRUE);
  }
  void OnUpdatePaste(CCmdUI* ui) { ui->Enable(!disablePaste); }
  // The tab row's rule: shows or hides a whole group.
  void OnUpdateTabs(CCmdUI* ui) {
    auto* row = dynamic_cast<CXTPRibbonControlTab*>(CXTPControl::FromUI(ui));
    // For any other sender tabRowSaw keeps its earlier value.
    if (row == nullptr) return;
    tabRowSaw = row->GetSelectedItem() != nullptr ? row->GetSelectedItem()->GetCaption().str() : "";
    if (CXTPRibbonGroup* group = row->GetRibbonBar()->FindGroup(kGroupFont)) group->SetVisible(!hideFontGroup);
  }
  // A result of 1 refuses the change. The note is written either way, so a refused change still
  // leaves its "changing" entry; an id of -1 means that no tab was passed.
  void OnTabChanging(NMHDR* hdr, LRESULT* result) {
    auto* note = reinterpret_cast<NMXTPTABCHANGE*>(hdr);
    notes.push_back("changing " + std::to_string(note->pTab != nullptr ? note->pTab->GetID() : -1));
    *result = refuseTabChange ? 1 : 0;
  }
  void OnTabChanged(NMHDR* hdr, LRESULT* result) {
    auto* note = reinterpret_cast<NMXTPTABCHANGE*>(hdr);
    notes.push_back("changed " + std::to_string(note->pTab != nullptr ? note->pTab->GetID() : -1));
    *result = 0;
  }
  LRESULT OnInitPopup(WPARAM, LPARAM lParam) {
    auto* popup = reinterpret_cast<CXTPPopupBar*>(lParam);
    // Records how many controls the popup has when the message arrives; -1 stands for a null
    // popup, as distinct from 0 for an empty one.
    notes.push_back("initpopup " + std::to_string(popup != nullptr ? popup->GetControls()->GetCount() : -1));
    return 0;
  }

  DECLARE_MESSAGE_MAP()
};

}  // namespace ribbontest
