/*
 * Builds the templates of the stock dialogs in memory and registers them under their numbers, then
 * adds the style sheet that InfoDialog passes along with its HTML. One guarded function does all
 * of this; it is named to the load-time macro at the end and is also called by the constructors of
 * InfoDialog and ScrollMessageBox. Those dialogs find controls by the numbers given here and
 * partly rely on their positions and initial visibility, so a changed box or style can change
 * their run-time layout.
 */
#include "guicomponents/dialogs/GuiDialogTemplates.h"

#include <cstring>
#include <mutex>

#include "platform/win/HtmlResources.h"
#include "platform/window/DialogTemplate.h"

namespace {

using ui::ControlTemplate;
using ui::WidgetKind;

// x, y, width, height in dialog units.
CRect Box(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// The low style bits depend on the control class, so each constant fits only its own kind of
// control: 0x0003 is a pick-only list on a combo box but an automatic check box on a button.
constexpr DWORD kLvsReport = 0x0001;
constexpr DWORD kLvsShowSelAlways = 0x0008;
constexpr DWORD kCbsDropDown = 0x0002;
constexpr DWORD kCbsDropDownList = 0x0003;
constexpr DWORD kBsAutoRadio = 0x0009;
constexpr DWORD kBsAutoCheck = 0x0003;

const char kInfoCss[] =
    "body, p, td, li { font-family: Verdana; font-size: 8.0pt; color: black }\n"
    "body { margin: 2pt 2pt 2pt 2pt }\n"
    "h1 { font-family: Verdana; font-size: 10.0pt; font-weight: bold }\n"
    "h2, h3, h4 { font-family: Verdana; font-size: 8.0pt; font-weight: bold }\n"
    "code { font-family: Verdana; font-style: italic }\n"
    "a:link, a:visited { color: blue; text-decoration: underline }\n";

void RegisterOnce(const ui::DialogTemplate& t) {
  if (ui::DialogTemplates::Find(t.id) == nullptr) ui::DialogTemplates::Register(t);
}

}  // namespace

void OvRegisterGuiDialogTemplates() {
  static std::once_flag once;
  // Callers on other threads wait until the first run has finished. If a run throws, the flag
  // stays open and the next call starts again; RegisterOnce then skips the templates that are
  // already in.
  std::call_once(once, [] {
    using namespace GuiDialogIds;
    // The static only reserves a rectangle and a number for the view that InfoDialog puts there.
    // Close is the one push button; others are added to its left at run time.
    ui::DialogTemplate info;
    info.id = kInfoDialog;
    info.caption = "Info Dialog";
    info.rect = Box(0, 0, 292, 169);
    info.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    info.controls = {
        {WidgetKind::Button, IDCANCEL, "&Close", Box(234, 150, 50, 14), kTab},
        {WidgetKind::Static, kInfoPlaceholder, "Place holder for a CEdit, OvRichEdit or CHtmlCtrl.",
         Box(6, 6, 276, 138), kChild},
        {WidgetKind::Button, kInfoDontShowAgain, "Don't show again", Box(6, 150, 71, 12), kTab | kBsAutoCheck},
    };
    RegisterOnce(info);

    // Buttons without WS_VISIBLE wait for OnInitDialog to show them. The one-unit marker gives the
    // left edge of a three-button row: from 44, three buttons of 50 units with gaps of 5 end at
    // 204, leaving 46 of the 250 units on the right.
    ui::DialogTemplate scroll;
    scroll.id = kScrollMessageBox;
    scroll.rect = Box(0, 0, 250, 86);
    scroll.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    scroll.controls = {
        {WidgetKind::Button, IDOK, "OK", Box(99, 68, 50, 14), kTab | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", Box(182, 68, 50, 14), WS_CHILD | WS_TABSTOP},
        {WidgetKind::Static, kScrollIcon, "", Box(6, 6, 21, 20), kChild},
        {WidgetKind::Edit, kScrollText, "", Box(36, 6, 210, 48),
         kTab | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_VSCROLL},
        {WidgetKind::Button, IDYES, "&Yes", Box(72, 68, 50, 14), WS_CHILD | WS_TABSTOP},
        {WidgetKind::Button, IDNO, "&No", Box(127, 68, 50, 14), WS_CHILD | WS_TABSTOP},
        {WidgetKind::Static, kScrollMarker, "", Box(44, 68, 1, 11), WS_CHILD},
        {WidgetKind::Static, kScrollMore, "<more ...>", Box(36, 56, 32, 8), kChild},
    };
    RegisterOnce(scroll);

    ui::DialogTemplate items;
    items.id = kSelectItems;
    items.caption = "Dialog";
    items.rect = Box(0, 0, 198, 114);
    items.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    items.controls = {
        {WidgetKind::Button, IDOK, "OK", Box(84, 96, 50, 14), kTab | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", Box(138, 96, 50, 14), kTab},
        {WidgetKind::Static, kSelectMessage, "", Box(6, 6, 180, 8), kChild},
        {WidgetKind::ListCtrl, kSelectList, "", Box(6, 20, 186, 72), kTab | WS_BORDER | kLvsReport | kLvsShowSelAlways},
    };
    RegisterOnce(items);

    // WS_GROUP on the first radio button opens the group that the others join. Their numbers have
    // gaps (16261 is followed by 16266), so they cannot be reached by counting up.
    ui::DialogTemplate options;
    options.id = kSelectItemsOptions;
    options.caption = "Dialog";
    options.rect = Box(0, 0, 198, 135);
    options.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    options.controls = {
        {WidgetKind::Button, IDOK, "OK", Box(87, 118, 50, 14), kTab | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", Box(141, 118, 50, 14), kTab},
        {WidgetKind::Static, kSelectMessage, "", Box(6, 6, 180, 8), kChild},
        {WidgetKind::Button, 16260, "Option 1", Box(7, 20, 175, 10), kTab | kBsAutoRadio | WS_GROUP},
        {WidgetKind::Button, 16261, "Option 2", Box(7, 32, 175, 10), kChild | kBsAutoRadio},
        {WidgetKind::Button, 16266, "Option 3", Box(7, 120, 40, 10), kChild | kBsAutoRadio},
        {WidgetKind::Button, 16267, "Option 4", Box(7, 120, 40, 10), kChild | kBsAutoRadio},
        {WidgetKind::Button, 16268, "Option 5", Box(7, 120, 40, 10), kChild | kBsAutoRadio},
        {WidgetKind::Button, 16270, "Option 6", Box(7, 120, 40, 10), kChild | kBsAutoRadio},
        {WidgetKind::ListCtrl, kSelectList, "", Box(7, 44, 186, 69), kTab | WS_BORDER | kLvsReport | kLvsShowSelAlways},
    };
    RegisterOnce(options);

    // The two combo boxes share one rectangle, one with an edit field and one pick-only. Their
    // height of 101 units includes the dropped list, so it may exceed the dialog's 75.
    ui::DialogTemplate cls;
    cls.id = kSelectClass;
    cls.caption = "Select Class";
    cls.rect = Box(0, 0, 183, 75);
    cls.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    cls.controls = {
        {WidgetKind::Button, IDOK, "OK", Box(74, 54, 50, 14), kTab | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", Box(126, 54, 50, 14), kTab},
        {WidgetKind::ComboBox, kClassEditable, "", Box(34, 31, 142, 101), kTab | WS_VSCROLL | kCbsDropDown},
        {WidgetKind::ComboBox, kClassList, "", Box(34, 31, 142, 101), kTab | WS_VSCROLL | kCbsDropDownList},
        {WidgetKind::Static, kClassInstruction, "", Box(7, 7, 169, 21), kChild},
        {WidgetKind::Static, kClassLabel, "", Box(7, 33, 20, 8), kChild},
    };
    RegisterOnce(cls);

    const void* data = nullptr;
    std::size_t size = 0;
    if (!OvFindHtmlResource(kInfoStyle, data, size)) {
      // Static, so that the array's address stays valid after the lambda returns. The size leaves
      // out the terminating null.
      static const OvHtmlResource style[] = {{kInfoStyle, kInfoCss, sizeof kInfoCss - 1}};
      OvRegisterHtmlResources(style, 1);
    }
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&OvRegisterGuiDialogTemplates);
