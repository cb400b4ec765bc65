/*
 * Lists the handler's marking colours as rows with swatches and writes a picked colour into the
 * row's slot. SetMarkingColors supplies the vector, FillColorList rebuilds the rows, selecting a
 * row loads its colour into the button, and OnColourChosen stores the pick and marks the page
 * changed. Row number, image index and vector index are the same number throughout. The page does
 * not own the vector, which must stay alive while the page points to it.
 */
#include "glplotviews/symbols/MarkingColorPage.h"

#include <cstdint>
#include <string>

#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/settings/OvSettingsHandler.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

namespace {

// 16-bit colour images, as the Windows image-list flag.
constexpr UINT kMarkingImageColour16 = 0x0010;
constexpr int kMarkingSwatch = 16;

// Runs at load and again from the constructor; the lookup makes a repeat call do nothing, and the
// page need not rely on the order of static initialisation.
void RegisterMarkingTemplate() {
  if (ui::DialogTemplates::Find(IDD_MARKING_COLOR_PAGE)) return;
  using ui::WidgetKind;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = IDD_MARKING_COLOR_PAGE;
  t.caption = "Marking Color";
  t.rect = CRect(0, 0, 210, 154);
  t.style = WS_CHILD;
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "Set the color to use for marked values", CRect(6, 6, 150, 14)},
      {WidgetKind::ListCtrl, IDC_MARKING_LIST, "", CRect(6, 20, 130, 148),
       field | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, ui::AnchorAll},
      {WidgetKind::Button, IDC_MARKING_COLOR, "Color", CRect(136, 20, 204, 34), field | BS_OWNERDRAW,
       ui::AnchorTop | ui::AnchorRight},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterMarkingTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(MarkingColorPage, OvSettingsPropertyPage)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_MARKING_LIST, &MarkingColorPage::OnItemChanged)
  ON_MESSAGE(CPN_SELENDOK, &MarkingColorPage::OnColourChosen)
END_MESSAGE_MAP()

MarkingColorPage::MarkingColorPage()
    : OvSettingsPropertyPage(IDD_MARKING_COLOR_PAGE), m_colour(std::make_unique<CColourPickerXP>()),
      m_list(std::make_unique<CListCtrl>()), m_images(std::make_unique<CImageList>()) {
  RegisterMarkingTemplate();
}

MarkingColorPage::~MarkingColorPage() = default;

MarkingColorPage* GetMarkingColorPage() {
  static MarkingColorPage page;
  return &page;
}

// The handler is set before Unchanged is called, because Unchanged reports to the current one.
// Without a window only the pointer is stored, and OnInitDialog fills the list later.
void MarkingColorPage::SetMarkingColors(std::vector<unsigned>* colors, OvPlot::OvSettingsHandler* handler) {
  const bool wasChanged = handler && handler->IsChanged();
  SetSettingsHandler(handler);
  m_colors = colors;
  if (GetSafeHwnd()) FillColorList();
  // Showing the colours again must not drop the handler's pending edit of
  // its other page: Apply would then skip it while the page still shows it.
  if (!wasChanged) Unchanged();
}

BOOL MarkingColorPage::OnInitDialog() {
  OvSettingsPropertyPage::OnInitDialog();
  if (GetDlgItem(IDC_MARKING_COLOR)) {
    m_colour->SubclassDlgItem(IDC_MARKING_COLOR, this);
    m_colour->SetStyle(1);
  }
  if (GetDlgItem(IDC_MARKING_LIST)) m_list->SubclassDlgItem(IDC_MARKING_LIST, this);
  // A new window starts with a new image list: the swatches are painted
  // again by FillColorList.
  m_images->DeleteImageList();
  m_images->Create(kMarkingSwatch, kMarkingSwatch, kMarkingImageColour16, 0, 4);
  if (m_list->GetSafeHwnd()) {
    m_list->SetImageList(m_images.get(), LVSIL_SMALL);
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    while (m_list->GetColumnCount() > 0) m_list->DeleteColumn(0);
    // The column leaves room for a vertical scroll bar, so its appearance does not bring a
    // horizontal one: 200 pixels less a 17 pixel bar gives 183.
    CRect client;
    m_list->GetClientRect(&client);
    m_list->InsertColumn(0, "", LVCFMT_LEFT, client.Width() - GetSystemMetrics(SM_CXVSCROLL));
  }
  FillColorList();
  return TRUE;
}

// Images from an earlier fill are kept and reused: after going from 3 colours to 2, images 0 and 1
// are repainted and image 2 is left unused.
void MarkingColorPage::FillColorList() {
  if (!m_list->GetSafeHwnd()) return;
  m_list->DeleteAllItems();
  if (m_colors)
    for (std::size_t i = 0; i < m_colors->size(); ++i)
      SetItemColor(int(i), ("Marking " + std::to_string(i + 1)).c_str(), (*m_colors)[i]);
  // Selecting the first row sends the item-changed notice that loads its colour into the button.
  // An empty list sends none, so the button's state is also set explicitly.
  if (m_list->GetItemCount() > 0) m_list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EnableColorButton();
}

void MarkingColorPage::SetItemColor(int row, const char* text, unsigned color) {
  // No colour is painted as the picker's automatic value shows it: black.
  const std::uint32_t pixel = color == glguiutilities::kEngineAutomatic ? 0u : (color & 0x00FFFFFFu);
  // A 32-bit bitmap pixel has the same 0x00RRGGBB order as the stored colour, so no conversion is
  // needed here, unlike for the button's COLORREF.
  std::vector<std::uint32_t> bits(kMarkingSwatch * kMarkingSwatch, pixel);
  CBitmap swatch;
  swatch.CreateBitmap(kMarkingSwatch, kMarkingSwatch, 1, 32, bits.data());
  // A new image can only go at the end, so new rows must be painted in ascending order for image
  // and row numbers to agree.
  if (row < m_images->GetImageCount())
    m_images->Replace(row, &swatch, nullptr);
  else
    m_images->Add(&swatch, static_cast<CBitmap*>(nullptr));
  if (text && m_list->GetSafeHwnd()) m_list->InsertItem(row, text, row);
}

int MarkingColorPage::SelectedRow() const {
  return m_list->GetSafeHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void MarkingColorPage::EnableColorButton() {
  if (m_colour->GetSafeHwnd()) m_colour->EnableWindow(SelectedRow() >= 0);
}

// Picking another row sends one notice for the row losing the selection and one for the row
// gaining it. Focus changes alone match neither branch.
void MarkingColorPage::OnItemChanged(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  if (!change || !(change->uChanged & LVIF_STATE)) return;
  const bool nowSelected = (change->uNewState & LVIS_SELECTED) != 0;
  const bool wasSelected = (change->uOldState & LVIS_SELECTED) != 0;
  if (nowSelected && !wasSelected) {
    if (m_colors && change->iItem >= 0 && std::size_t(change->iItem) < m_colors->size() && m_colour->GetSafeHwnd())
      m_colour->SetColor(static_cast<COLORREF>(glguiutilities::EngineToColorRef((*m_colors)[change->iItem])));
    EnableColorButton();
  } else if (wasSelected && !nowSelected) {
    EnableColorButton();
  }
}

// Only the handler's vector changes here; the mapper gets the colour on apply. The null text
// repaints the row's image without inserting a second row.
LRESULT MarkingColorPage::OnColourChosen(WPARAM colour, LPARAM id) {
  if (id != LPARAM(IDC_MARKING_COLOR) || !m_colors) return 0;
  const int row = SelectedRow();
  if (row < 0 || std::size_t(row) >= m_colors->size()) return 0;
  const unsigned engine = glguiutilities::ColorRefToEngine(static_cast<unsigned long>(colour));
  (*m_colors)[row] = engine;
  SetItemColor(row, nullptr, engine);
  m_list->RedrawItems(row, row);
  // RedrawItems only marks the row for painting; this paints it at once.
  m_list->UpdateWindow();
  Changed();
  return 0;
}
