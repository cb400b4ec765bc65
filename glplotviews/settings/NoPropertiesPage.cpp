/*
 * Builds the placeholder settings page, a single line of static text, and hands out one shared
 * instance of it.
 */
#include "glplotviews/settings/NoPropertiesPage.h"

#include "platform/window/DialogTemplate.h"

namespace {

// Called at load and by the page's constructor; the Find check keeps the first registration, so
// the order of the two does not matter.
void RegisterTemplate() {
  if (ui::DialogTemplates::Find(IDD_NO_PROPERTIES_PAGE)) return;
  ui::DialogTemplate t;
  t.id = IDD_NO_PROPERTIES_PAGE;
  t.caption = "Properties";
  t.rect = CRect(0, 0, 216, 186);
  t.style = WS_CHILD;
  t.controls = {{ui::WidgetKind::Static, IDC_NO_PROPERTIES_TEXT, "There are no property pages for the selection ",
                 CRect(7, 7, 209, 27), WS_CHILD | WS_VISIBLE}};
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterTemplate);

}  // namespace

NoPropertiesPage::NoPropertiesPage() : OvSettingsPropertyPage(IDD_NO_PROPERTIES_PAGE) { RegisterTemplate(); }

NoPropertiesPage* GetNoPropertiesPage() {
  static NoPropertiesPage page;
  return &page;
}
