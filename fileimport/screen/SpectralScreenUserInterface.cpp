#include "fileimport/screen/SpectralScreenUserInterface.h"

#include <mutex>

#include "fileimport/jcamp/JcampSelectorDialog.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/ResizableLayout.h"
#include "winframework/dialogs/DialogHelpers.h"

namespace {

using ui::WidgetKind;

constexpr DWORD kTabStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kReport = 0x0001;
constexpr DWORD kSingleSelection = 0x0004;

CRect SpectralBox(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

// The interpolation dialog over its model: one row per page of the
// selected blocks; the user picks the series every other is interpolated
// onto.
class ScreenInterpolationDialog : public CResizableDialog {
public:
  ScreenInterpolationDialog(JcampSelectorDialog& model, CWnd* parent)
      : CResizableDialog(SpectralScreenUserInterface::kInterpolationTemplate, parent), m_model(model) {}

protected:
  BOOL OnInitDialog() override {
    CResizableDialog::OnInitDialog();
    SetDlgItemText(static_cast<int>(SpectralScreenUserInterface::kMessageId), m_model.Message().c_str());
    m_list.SubclassDlgItem(SpectralScreenUserInterface::kListId, this);
    CRect client;
    m_list.GetClientRect(&client);
    for (int c = 0; c < JcampSelectorDialog::kColumnCount; ++c)
      m_list.InsertColumn(c, JcampSelectorDialog::kColumnTitles[c], LVCFMT_LEFT,
                          static_cast<int>(client.Width() * JcampSelectorDialog::kColumnWidths[c] / 100.0f));
    int row = 0;
    for (const std::vector<std::string>& cells : m_model.Rows()) {
      m_list.InsertItem(row, cells.empty() ? "" : cells[0].c_str());
      for (std::size_t c = 1; c < cells.size(); ++c) m_list.SetItemText(row, static_cast<int>(c), cells[c].c_str());
      ++row;
    }
    if (m_model.SelectedRow() >= 0)
      m_list.SetItemState(m_model.SelectedRow(), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    AddAnchor(SpectralScreenUserInterface::kMessageId, TOP_LEFT, TOP_RIGHT);
    AddAnchor(SpectralScreenUserInterface::kListId, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(IDCANCEL, BOTTOM_RIGHT);
    return TRUE;
  }
  void OnOK() override {
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // Without a chosen series nothing can be interpolated: the dialog stays.
    if (row < 0) return;
    m_model.SelectRow(row);
    CResizableDialog::OnOK();
  }

private:
  JcampSelectorDialog& m_model;
  CListCtrl m_list;
};

SpectralScreenUserInterface& SpectralScreenUi() {
  static SpectralScreenUserInterface ui;
  return ui;
}

SpectralImportUserInterface* g_previousSpectral = nullptr;
bool g_spectralInstalled = false;

}  // namespace

void SpectralScreenUserInterface::RegisterTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (ui::DialogTemplates::Find(kInterpolationTemplate) != nullptr) return;
    ui::DialogTemplate t;
    t.id = kInterpolationTemplate;
    t.caption = "Interpolation Dialog";
    t.rect = SpectralBox(0, 0, 320, 190);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    t.controls = {
        {WidgetKind::Static, kMessageId, "", SpectralBox(7, 7, 306, 32), WS_CHILD | WS_VISIBLE},
        {WidgetKind::ListCtrl, kListId, "", SpectralBox(7, 42, 306, 122),
         kTabStop | WS_BORDER | kReport | kSingleSelection},
        {WidgetKind::Button, IDOK, "OK", SpectralBox(209, 169, 50, 14), kTabStop | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", SpectralBox(263, 169, 50, 14), kTabStop},
    };
    ui::DialogTemplates::Register(t);
  });
}

void SpectralScreenUserInterface::InstallOnScreen() {
  if (g_spectralInstalled) return;
  RegisterTemplates();
  g_previousSpectral = SpectralImportUserInterface::Install(&SpectralScreenUi());
  g_spectralInstalled = true;
}

void SpectralScreenUserInterface::Uninstall() {
  if (!g_spectralInstalled) return;
  SpectralImportUserInterface::Install(g_previousSpectral);
  g_previousSpectral = nullptr;
  g_spectralInstalled = false;
}

bool SpectralScreenUserInterface::ChooseItems(const char* title, const char* prompt, const char* heading,
                                              const std::vector<std::string>& items, std::vector<int>& selected) {
  std::vector<int> checked = selected;
  if (OvMultiSelectItemDialog(title, prompt, heading, items, &checked, false, OvSafeOwner(nullptr)) != IDOK)
    return false;
  selected = checked;
  return true;
}

bool SpectralScreenUserInterface::ChooseOne(const char* title, const char* prompt, const char* heading,
                                            const std::vector<std::string>& items, int& selected) {
  int chosen = selected >= 0 && selected < static_cast<int>(items.size()) ? selected : 0;
  if (OvSingleSelectItemDialog(title, prompt, heading, items, &chosen, false, OvSafeOwner(nullptr)) != IDOK)
    return false;
  selected = chosen;
  return true;
}

bool SpectralScreenUserInterface::ChooseSeries(JcampSelectorDialog& dialog) {
  RegisterTemplates();
  ScreenInterpolationDialog screen(dialog, OvSafeOwner(nullptr));
  return screen.DoModal() == IDOK;
}
