/*
 * Describes the page's dialog in code, fills its list with the themes and passes a choice straight
 * to the user settings. Because the list sorts its rows, a row's position says nothing about the
 * theme, so each row carries its theme number as item data, and both the first selection and later
 * choices are read from there.
 */
#include "app/shell/ThemePage.h"

#include "app/core/UserSettings.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"

namespace {

void RegisterThemePageTemplate() {
  // Registration is asked for at load and again by each constructor; this test makes the repeats
  // harmless.
  if (ui::DialogTemplates::Find(ThemePage::kTemplateId) != nullptr) return;
  ui::DialogTemplate t;
  t.id = ThemePage::kTemplateId;
  t.caption = "Theme";
  t.rect = CRect(0, 0, 220, 60);
  t.style = WS_CHILD | WS_CAPTION;
  t.controls = {
      {ui::WidgetKind::Static, IDC_STATIC, "Theme:", CRect(7, 9, 50, 19)},
      {ui::WidgetKind::ComboBox, ThemePage::kThemeListId, "", CRect(55, 7, 210, 100),
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterThemePageTemplate);

// The order the themes go into the list; the list shows them sorted.
const int kInsertionOrder[] = {3, 4, 0, 1, 2, 6, 7, 8, 5, 9, 10, 11, 12};

}  // namespace

BEGIN_MESSAGE_MAP(ThemePage, CPropertyPage)
ON_CBN_SELCHANGE(ThemePage::kThemeListId, &ThemePage::OnThemeChanged)
END_MESSAGE_MAP()

ThemePage::ThemePage() : CPropertyPage((RegisterThemePageTemplate(), kTemplateId)) {}
ThemePage::~ThemePage() = default;

void ThemePage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kThemeListId), m_themes);
}

BOOL ThemePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  int count = 0;
  const ThemeDescription* themes = UserSettings::GetThemes(count);
  const int current = UserSettings::Instance().GetTheme();
  for (int number : kInsertionOrder) {
    // Numbers the settings do not offer are skipped: with a count of 10, the entries 10, 11 and 12
    // are left out.
    if (number >= count) continue;
    const int index = m_themes.AddString(themes[number].caption);
    if (index >= 0) m_themes.SetItemData(index, static_cast<DWORD_PTR>(number));
  }
  // The current theme is selected in a second pass, because each sorted insertion can shift the
  // rows added before it.
  for (int i = 0; i < m_themes.GetCount(); ++i) {
    if (static_cast<int>(m_themes.GetItemData(i)) == current) m_themes.SetCurSel(i);
  }
  return TRUE;
}

void ThemePage::OnThemeChanged() {
  const int selected = m_themes.GetCurSel();
  // A negative index means that no row is selected, so there is no item data to read.
  if (selected < 0) return;
  UserSettings::Instance().SetTheme(static_cast<int>(m_themes.GetItemData(selected)));
}
