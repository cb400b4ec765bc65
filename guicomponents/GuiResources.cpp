/*
 * Supplies the library's built-in texts and its property-page template. The strings are registered
 * by a static object while the program loads; the template goes through OvRegisterGuiResources,
 * which is also named to the load-time list and does its work once however often it is called.
 */
#include "guicomponents/GuiResources.h"

#include <mutex>

#include "guicomponents/GuiWinDefs.h"
#include "platform/win/Resources.h"
#include "platform/window/DialogTemplate.h"

namespace {
// A text with a placeholder, such as the %d in 16152, needs a formatting call with an argument of
// that type.
const OvStringResource kGuiStrings[] = {
    {16106, "All Files (*.*)|*.*||"},
    {16107, "Select Folder"},
    {16130, "Favorites"},
    {16149, "Not all favorites could be opened."},
    {16150, "The selected favorites could not be opened."},
    {16151, "The selected favorite could not be opened."},
    {16152, "'Open Favorites' was cancelled. The item number %d became invalid.\r\n"},
    {16153, "No description available"},
    {16154, "No selection"},
    {16155, "Disabled"},
    {16156, "Enabled"},
    {16157, "False"},
    {16158, "No"},
    {16159, "True"},
    {16160, "Yes"},
};
const OvStringResourceRegistrar kGuiStringsRegistrar(kGuiStrings, sizeof kGuiStrings / sizeof kGuiStrings[0]);
}  // namespace

void OvRegisterGuiResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A template already registered under this number is kept. The test runs only inside the once
    // block, so only registrations made before the first call count.
    if (ui::DialogTemplates::Find(16083) != nullptr) return;
    ui::DialogTemplate page;
    page.id = 16083;
    page.caption = "Property Page";
    page.rect = CRect(0, 0, 286, 156);
    page.style = WS_CHILD;
    // The three controls share these bits: visible children that the Tab key reaches.
    const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    page.controls = {
        {ui::WidgetKind::ListBox, 16038, "", CRect(6, 6, 282, 132),
         tab | WS_BORDER | WS_VSCROLL | guiwin::kLbsNotify | LBS_SORT | guiwin::kLbsOwnerDrawVariable |
             guiwin::kLbsNoIntegralHeight,
         ui::AnchorAll},
        {ui::WidgetKind::Button, 16030, "&Reset", CRect(228, 138, 278, 152), tab,
         ui::AnchorRight | ui::AnchorBottom},
        {ui::WidgetKind::Button, 16031, "&Show Details", CRect(6, 138, 56, 152),
         tab | BS_AUTOCHECKBOX | guiwin::kBsPushLike, ui::AnchorLeft | ui::AnchorBottom},
    };
    ui::DialogTemplates::Register(page);
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&OvRegisterGuiResources);
