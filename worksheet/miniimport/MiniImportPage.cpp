/*
 * Runs the wizard page around a worksheet interface that it borrows and does not own. The
 * constructor hooks two callbacks into the interface and the destructor removes them. The row and
 * column type lists hold one type number, counted from 1, for each row and column, so their
 * lengths have to follow the table. Dialog start and page activation both go through Update, which
 * renews the buttons and the automatic marking if the type list or the table size has changed.
 * Commands are offered to the worksheet window before the page, and Next and Finish depend on
 * CheckData.
 */
#include "worksheet/miniimport/MiniImportPage.h"

#include <algorithm>

#include "platform/win/MessageBox.h"
#include "platform/window/Accelerators.h"
#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/ResizableLayout.h"
#include "winframework/colors/StandardColor.h"
#include "worksheet/interface/WorksheetCommands.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace OvMiniImport {

namespace {
constexpr DWORD kPushLike = 0x1000;

// The page's keys, used when the program's resources hold no table 22050.
const ACCEL kPageKeys[] = {
    {FVIRTKEY | FCONTROL, 'C', 57634},       {FVIRTKEY | FCONTROL, VK_INSERT, 57634},
    {FVIRTKEY | FCONTROL, 'P', 57607},       {FVIRTKEY | FCONTROL, 'V', 57637},
    {FVIRTKEY | FSHIFT, VK_INSERT, 57637},   {FVIRTKEY | FALT, VK_BACK, 57643},
    {FVIRTKEY | FCONTROL, 'Z', 57643},       {FVIRTKEY, VK_DELETE, 57632},
    {FVIRTKEY | FSHIFT, VK_DELETE, 57635},   {FVIRTKEY | FCONTROL, 'X', 57635},
};
}  // namespace

// The button id less 22048 is the type number that reaches OnButton: 22051 calls OnImpwizButton3,
// which marks with type 3. Ids and handlers have to stay in step.
BEGIN_MESSAGE_MAP(Page, OvPropertyPage)
  ON_COMMAND(22049, &Page::OnImpwizButton1)
  ON_COMMAND(22050, &Page::OnImpwizButton2)
  ON_COMMAND(22051, &Page::OnImpwizButton3)
  ON_COMMAND(22052, &Page::OnImpwizButton4)
  ON_COMMAND(22053, &Page::OnImpwizButton5)
  ON_COMMAND(22054, &Page::OnImpwizButton6)
  ON_COMMAND(22055, &Page::OnImpwizButton7)
END_MESSAGE_MAP()

CBitmap* CreateBitmap(COLORREF colour, CWnd* window) {
  // The bitmap is made to match the window's DC. A fresh memory DC holds a monochrome bitmap, and
  // one made to match that would lose the colour.
  CClientDC windowDc(window);
  auto* bitmap = new CBitmap;
  // The caller gets null when the bitmap cannot be made and has to be ready for it.
  if (!bitmap->CreateCompatibleBitmap(&windowDc, 13, 13)) {
    delete bitmap;
    return nullptr;
  }
  CDC dc;
  dc.CreateCompatibleDC(&windowDc);
  CBitmap* old = dc.SelectObject(bitmap);
  // The black square is painted first and the colour over it from (1, 1) with size 11, which
  // leaves a frame one pixel wide on each side.
  dc.FillSolidRect(0, 0, 13, 13, RGB(0, 0, 0));
  dc.FillSolidRect(1, 1, 11, 11, colour);
  // The bitmap has to leave the DC before the DC is destroyed, and before it can be selected into
  // another one.
  dc.SelectObject(old);
  return bitmap;
}

void Page::RegisterTemplate() {
  // A template already registered under this id wins, so the call at load and the one in each
  // constructor can both happen without a duplicate.
  if (ui::DialogTemplates::Find(kTemplateId) != nullptr) return;
  ui::DialogTemplate page;
  page.id = kTemplateId;
  page.caption = "Local Centering Specification";
  page.rect = CRect(0, 0, 351, 190);
  page.style = WS_CHILD;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // Turns position and size into corners: at(0, 36, 78, 14) gives the rectangle (0, 36, 78, 50).
  auto at = [](int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); };
  // The seven type buttons need consecutive ids, since DoDataExchange and Update compute them from
  // the first one. Their captions here are provisional: Update writes the type names over them.
  page.controls = {
      {ui::WidgetKind::Static, 22047, "Local centering specification", at(30, 7, 54, 17), child},
      {ui::WidgetKind::Static, 22048,
       "Check that the correct columns for batch, phase, variables and data are marked. Select entire rows/columns "
       "and use the formatting buttons to change the specification.",
       at(88, 7, 263, 26), child},
      {ui::WidgetKind::Button, 22049, "Batch ID", at(0, 36, 78, 14), child | WS_TABSTOP | BS_OWNERDRAW},
      {ui::WidgetKind::Button, 22050, "Phase ID", at(0, 57, 78, 14), child | WS_TABSTOP | BS_OWNERDRAW},
      {ui::WidgetKind::Button, 22051, "Variable ID", at(0, 78, 78, 14), child | WS_TABSTOP | BS_OWNERDRAW},
      {ui::WidgetKind::Button, 22052, "Data", at(0, 99, 78, 14), child | WS_TABSTOP | BS_OWNERDRAW},
      {ui::WidgetKind::Button, 22053, "Data", at(0, 119, 78, 14), child | WS_TABSTOP | BS_OWNERDRAW},
      {ui::WidgetKind::Button, 22054, "Exclude", at(0, 137, 78, 14), child | WS_TABSTOP | BS_OWNERDRAW},
      {ui::WidgetKind::Button, 22055, "skla", at(0, 157, 78, 14), child | WS_TABSTOP | BS_OWNERDRAW},
      {ui::WidgetKind::Button, 22056, "Commands", at(0, 176, 78, 14), child | WS_TABSTOP | BS_AUTOCHECKBOX | kPushLike},
      {ui::WidgetKind::Static, 22057, "", at(87, 36, 264, 153), child},
      {ui::WidgetKind::Static, 22058, "", at(5, 4, 20, 20), child},
  };
  ui::DialogTemplates::Register(page);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&Page::RegisterTemplate);

// Owns the type list from here on; a null list is replaced by an empty one, so m_types can be
// dereferenced from the start.
Page::Page(Interface* sheet, TypeList* types, int defaultRowType, int defaultColumnType, UINT menuId)
    : OvPropertyPage(kTemplateId, 0, nullptr, 0xFFFFFFFFu),
      m_menuId(menuId),
      m_interface(sheet),
      m_types(types ? types : new TypeList),
      m_defaultRowType(defaultRowType),
      m_defaultColumnType(defaultColumnType) {
  RegisterTemplate();
  m_interface->SetDefaultColor(StandardColor::GetComment());
  m_interface->SetDefaultType(FieldDef::DynamicField);
  m_control.SetInterface(m_interface);
  // Both lambdas capture this as a plain pointer, which is why the destructor has to clear them.
  m_interface->SetGetFieldDefCallbak([this](int c, int r, int& x) { return GetDynamicFieldDef(c, r, x); });
  m_interface->SetUserResizeCallBack(
      [this](int first, int count, Interface::ResizeAction action) { UserResize(first, count, action); });
  // A negative size would turn into a huge unsigned length, so it is raised to 0 first.
  m_columnTypes.assign(static_cast<std::size_t>(std::max(0, SizeColumns())), m_defaultColumnType);
  m_rowTypes.assign(static_cast<std::size_t>(std::max(0, SizeRows())), m_defaultRowType);
}

Page::~Page() {
  // The interface outlives the page: it must not call back into it.
  m_interface->SetGetFieldDefCallbak(nullptr);
  m_interface->SetUserResizeCallBack(nullptr);
  // The page receives the popup menu's commands: the menu goes with the
  // page, so that a window showing the interface elsewhere never sends them
  // here.
  m_interface->SetPopupMenu(nullptr, 0, nullptr);
  m_interface->ReleaseOwnedWindow();
  if (m_accelerators) DestroyAcceleratorTable(m_accelerators);
  m_menu.DestroyMenu();
}

BOOL Page::Create(UINT id, CWnd* parent) { return CDialog::Create(id, parent); }

void Page::DoDataExchange(CDataExchange* dx) {
  OvPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kCommandsButton, m_commands);
  // Array index 0 belongs to id 22049, which is type 1; TypeButton takes the type number and
  // subtracts the one.
  for (int i = 0; i < 7; ++i) DDX_Control(dx, static_cast<int>(kFirstTypeButton) + i, m_typeButtons[i]);
}

BOOL Page::OnInitDialog() {
  // The base call runs the data exchange that attaches the buttons. Before it their handles are
  // null and Update would pass over them.
  OvPropertyPage::OnInitDialog();
  m_control.SubclassDlgItem(kWorksheetPlace, this);
  m_interface->SetColumnWidth(0, m_interface->GetDefaultColumnWidth());
  m_accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(kAccelerators));
  if (m_accelerators == nullptr)
    m_accelerators = CreateAcceleratorTable(kPageKeys, static_cast<int>(sizeof kPageKeys / sizeof kPageKeys[0]));
  if (!m_longDescription.IsEmpty()) SetDlgItemText(22048, m_longDescription);
  if (!m_shortDescription.IsEmpty()) {
    SetDlgItemText(22047, m_shortDescription);
    SetWizardCaption(m_shortDescription);
  }
  AddAnchor(22047u, TOP_LEFT);
  AddAnchor(22048u, TOP_LEFT, TOP_RIGHT);
  for (UINT id = 22049; id <= 22055; ++id) AddAnchor(id, TOP_LEFT);
  AddAnchor(kCommandsButton, BOTTOM_LEFT);
  if (VirtualWorksheet* worksheet = m_control.GetWorksheetWindow()) AddAnchor(worksheet->GetSafeHwnd(), TOP_LEFT, BOTTOM_RIGHT);
  // With menu id 0 or a failed load the commands button has nothing to drop down and is hidden.
  if (m_menuId != 0 && m_menu.LoadMenu(m_menuId)) {
    // The submenu belongs to m_menu, so m_menu must stay loaded as long as the button can show it.
    m_commands.SetMenu(m_menu.GetSubMenu(0));
    m_commands.SetNoPushDown(true);
    m_interface->SetPopupMenu(nullptr, m_menuId, this);
  } else {
    m_commands.ShowWindow(SW_HIDE);
  }
  Update();
  return TRUE;
}

void Page::Update() {
  // The sizes are compared before the elements, as std::equal would otherwise read past the end of
  // a shorter list. An unchanged state returns early, which keeps the user's marking when the page
  // is entered again; a sixth column where five were recorded starts the marking afresh.
  bool same = m_lastShownTypes.size() == m_types->size() &&
              std::equal(m_lastShownTypes.begin(), m_lastShownTypes.end(), m_types->begin()) &&
              static_cast<int>(m_columnTypes.size()) == SizeColumns() && static_cast<int>(m_rowTypes.size()) == SizeRows();
  if (same) return;
  const int n = static_cast<int>(m_types->size());
  for (int i = 1; i <= 7; ++i) {
    OvMultiButton& button = TypeButton(i);
    if (button.GetSafeHwnd() == nullptr) continue;
    if (i > n) {
      button.ShowWindow(SW_HIDE);
      continue;
    }
    const InDataTypes& type = (*m_types)[static_cast<std::size_t>(i - 1)];
    button.ShowWindow(SW_SHOW);
    button.SetWindowText(type.name);
    // The page keeps the swatch alive, because SetID is handed a plain pointer. The reset drops
    // the former bitmap, so SetID has to follow with the new one.
    m_swatches[i - 1].reset(CreateBitmap(type.colour, this));
    button.SetID(kFirstTypeButton - 1 + static_cast<unsigned long>(i), type.name, m_swatches[i - 1].get());
  }
  OnReColorSpreadSheet();
}

void Page::OnReColorSpreadSheet() {
  AutoColorSpreadSheet();
  // Keeps a copy and not the pointer, so that Update also notices types changed in place within
  // the same list.
  m_lastShownTypes = *m_types;
}

void Page::ReColorSpreadSheet() { Redraw(); }

BOOL Page::OnSetActive() {
  Update();
  // The cast gives null when the page stands outside such a sheet, and then there are no wizard
  // buttons to set.
  if (auto* sheet = dynamic_cast<OvPropertySheet*>(GetSheet())) {
    const int count = sheet->GetPageCount(), index = sheet->GetPageIndex(this);
    unsigned long buttons;
    // The single page is tested first because it is also the last one and would otherwise get a
    // Back button. With three pages the results are Next, Back and Next, then Back and Finish.
    if (count == 1) buttons = PSWIZB_FINISH;
    else if (index == count - 1) buttons = PSWIZB_BACK | PSWIZB_FINISH;
    else if (index == 0) buttons = PSWIZB_NEXT;
    else buttons = PSWIZB_BACK | PSWIZB_NEXT;
    sheet->SetWizardButtons(buttons);
  }
  if (!m_longDescription.IsEmpty()) SetDlgItemText(22048, m_longDescription);
  return CPropertyPage::OnSetActive();
}

// A result of -1 keeps the wizard on this page, while 0 lets it move on.
LRESULT Page::OnWizardNext() { return CheckData() ? 0 : -1; }

BOOL Page::OnWizardFinish() {
  if (!CheckData()) return FALSE;
  return OvPropertyPage::OnWizardFinish();
}

BOOL Page::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  VirtualWorksheet* worksheet = m_control.GetWorksheetWindow();
  if (worksheet != nullptr && worksheet->GetSafeHwnd() != nullptr && worksheet->OnCmdMsg(id, code, extra, info)) {
    // A command may have changed the table size. If the lists no longer fit, their entries cannot
    // be matched to rows and columns, so the whole marking falls back to the defaults.
    if (static_cast<int>(m_columnTypes.size()) != SizeColumns() || static_cast<int>(m_rowTypes.size()) != SizeRows()) {
      ResetFormating(m_defaultRowType, m_defaultColumnType);
      Redraw();
    }
    return TRUE;
  }
  return OvPropertyPage::OnCmdMsg(id, code, extra, info);
}

BOOL Page::PreTranslateMessage(void* message) {
  MSG* msg = static_cast<MSG*>(message);
  VirtualWorksheet* worksheet = m_control.GetWorksheetWindow();
  // Keys are translated just for messages to the worksheet window, so other controls keep their
  // own Ctrl+C or Delete. A translated message must be reported as handled, or it would be
  // dispatched a second time.
  if (msg != nullptr && worksheet != nullptr && m_accelerators != nullptr && msg->hwnd == worksheet->GetSafeHwnd() &&
      TranslateAccelerator(worksheet->GetSafeHwnd(), m_accelerators, msg))
    return TRUE;
  return CPropertyPage::PreTranslateMessage(message);
}

}  // namespace OvMiniImport
