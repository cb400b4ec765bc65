/*
 * Holds the framework's shared texts and dialog layouts as data and hands both to the resource
 * registries. The string table goes in through a static registrar object when the program loads.
 * The dialogs are built by FrameworkTemplates from small helpers for rectangles and styles, then
 * registered once by OvRegisterFrameworkTemplates, which also runs at load. Dialog code refers to
 * templates and controls by number, so the ids here must agree with the ones used there.
 */
#include "winframework/resources/FrameworkResources.h"

#include <mutex>

#include "platform/win/Resources.h"
#include "platform/window/DialogTemplate.h"

namespace {

// Entries are found by id, and the ids are not in strict order (13199 stands before 13197).
// Placeholders are part of the contract with the code that formats a text: 13180 takes two
// strings, 13197 two integers, and 13195 uses the numbered insert syntax of FormatMessage instead
// of printf's. The texts 13325 to 13327 form one passage when joined, so the trailing spaces of
// the first two matter. Some ids share a text, such as 13345 and 13346, yet remain separate
// entries.
const OvStringResource kFrameworkStrings[] = {
    {13180, "The location of the %s install folder was not found in the registry. Make sure you have used the "
            "setup program to install %s."},
    {13195, "&About %1!s!..."},
    {13199, "&Don't show this message again"},
    {13197, "Please enter a number between %d and %d."},
    {13202, "Please enter a number greater than %d."},
    {13204, "Please enter a number less than %d."},
    {13205, "No further information available."},
    {13206, "&Details >>"},
    {13207, "Hide &Details"},
    {13223, "The operating system is out\nof memory or resources."},
    {13224, "The specified file was not found."},
    {13225, "The specified path was not found."},
    {13226, "The operating system denied\naccess to the specified file."},
    {13227, "There was not enough memory to complete the operation."},
    {13228, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {13229, "A sharing violation occurred. "},
    {13230, "The filename association is\nincomplete or invalid."},
    {13231, "The DDE transaction could not\nbe completed because the request timed out."},
    {13232, "The DDE transaction failed."},
    {13233, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {13234, "There is no application associated\nwith the given filename extension."},
    {13235, "The specified dynamic-link library was not found."},
    {13236, "Unknown Error (%d) occurred."},
    {13237, "Unable to open hyperlink:\n\n"},
    {13238, "Ignore"},
    {13276, "Select folder"},
    {13277, "Invalid Folder"},
    {13278, "This path does not exist. Do you want to create it?"},
    {13279, "Could not create folder:"},
    {13280, "Select"},
    {13281, "Current Folder"},
    {13293, "A system exception occurred: "},
    {13294, "Memory access violation"},
    {13295, "Data type memory misalignment"},
    {13296, "Breakpoint encountered"},
    {13297, "Single step exception"},
    {13298, "Array bounds exceeded"},
    {13299, "One of the operands in a floating point operation is denormal."},
    {13300, "Division by zero"},
    {13301, "The result of a floating point operation cannot be represented exactly as a decimal fraction"},
    {13302, "Unknown floating point exception"},
    {13303, "The exponent of a floating point operation is greater than the magnitude allowed by the corresponding type"},
    {13304, "The stack overflowed or underflowed as the result of a floating point operation"},
    {13305, "The exponent of a floating point operation is less than the magnitude allowed by the corresponding type"},
    {13306, "The thread attempted to divide an integer value by an integer divisor of zero"},
    {13307, "The result of an integer operation caused a carry out of the most significant bit of the result"},
    {13308, "The thread attempted to execute an instruction whose operation is not allowed in the current machine mode"},
    {13309, "The thread tried to access a page that was not present, and the system was unable to load the page"},
    {13310, "The thread tried to execute an invalid instruction"},
    {13311, "The thread attempted to continue execution after a noncontinuable exception occurred"},
    {13312, "The thread used up its stack"},
    {13313, "An exception handler returned an invalid disposition to the exception dispatcher"},
    {13314, "Guard page exception"},
    {13315, "Invalid handle exception"},
    {13316, "Unknown exception."},
    {13317, "Unknown error occurred."},
    {13318, "%s has encountered a problem and needs\nto close. "},
    {13319, "We are sorry for the inconvenience."},
    {13321, "There were no more information about this problem."},
    {13322, "Error reported by the exception handler:\n\n%s"},
    {13323, "R&estart"},
    {13324, "&Exit"},
    {13325, "An internal error has occurred. It is recommended "},
    {13326, "that you close the application immediately without saving anything "},
    {13327, "(or saving under a new name - where applicable)."},
    {13332, "ActiveX control"},
    {13333, "The %s is not correctly registered. Make sure you have run the setup program to install this program."},
    {13334, "The %s could not be found. Make sure you have run the setup program to install this program."},
    {13343, "Yes"},
    {13344, "Yes to All"},
    {13345, "No"},
    {13346, "No"},
    {13347, "No to All"},
    {13348, "Yes"},
};
// The count comes from the array itself, so a new entry needs no change here. The registrar stands
// below the table because objects in one source file are initialised in the order of their
// definition.
const OvStringResourceRegistrar kFrameworkStringsRegistrar(kFrameworkStrings,
                                                           sizeof kFrameworkStrings / sizeof kFrameworkStrings[0]);

using ui::ControlTemplate;
using ui::DialogTemplate;
using ui::WidgetKind;

// Style sets for the templates below: kChild is for visible controls that take no focus by Tab,
// kTab for those that do.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Lacks WS_VISIBLE, so such a control stays hidden until the dialog's code shows it.
constexpr DWORD kHiddenTab = WS_CHILD | WS_TABSTOP;
constexpr DWORD kResizable = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
// Read-only rather than disabled, so the user can still scroll, select and copy the text.
constexpr DWORD kReadOnlyEdit = kTab | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER;

// Turns a position and size into the corner form CRect expects: At(36, 6, 228, 36) gives left 36,
// top 6, right 264, bottom 42.
CRect At(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// cx and cy are the size of the dialog, whose rectangle starts at 0, 0. The controls are taken by
// value and moved into the template, so a caller may pass a braced list or a vector it still
// needs.
DialogTemplate Make(unsigned id, const char* caption, int cx, int cy, DWORD style,
                    std::vector<ControlTemplate> controls) {
  DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.rect = CRect(0, 0, cx, cy);
  t.style = style;
  t.controls = std::move(controls);
  return t;
}

// Builds a fresh list on every call and registers nothing itself. Buttons with ids 1, 2, 6, 7 and
// 9 use the standard Windows numbers for OK, Cancel, Yes, No and Help; the larger ids belong to
// the single dialogs.
std::vector<DialogTemplate> FrameworkTemplates() {
  std::vector<DialogTemplate> all;
  // A message box with its possible buttons all present but hidden, so the dialog can show the set
  // it needs. The positions are no finished layout for all of them together: Yes ends at 134 while
  // No starts at 132, and the check box shares the same row.
  all.push_back(Make(13099, "", 270, 73, kResizable,
                     {{WidgetKind::Static, 13074, "", At(6, 6, 20, 20), kChild},
                      {WidgetKind::Static, 13080, "Your message here.", At(36, 6, 228, 36), kChild},
                      {WidgetKind::Button, 13038, "Don't show this message again", At(30, 54, 173, 10),
                       kTab | BS_AUTOCHECKBOX},
                      {WidgetKind::Button, 9, "Help", At(216, 54, 50, 14), kHiddenTab},
                      {WidgetKind::Button, 1, "OK", At(36, 54, 50, 14), kHiddenTab | BS_DEFPUSHBUTTON},
                      {WidgetKind::Button, 2, "Cancel", At(180, 54, 50, 14), kHiddenTab},
                      {WidgetKind::Button, 6, "&Yes", At(84, 54, 50, 14), kHiddenTab},
                      {WidgetKind::Button, 7, "&No", At(132, 54, 50, 14), kHiddenTab},
                      {WidgetKind::Static, 13351, "", At(30, 54, 1, 12), WS_CHILD}}));
  // The details field covers y 48 to 115 of a height of 121, so the template has the size of the
  // opened state, with the message and both buttons above it.
  all.push_back(Make(13100, "Dialog", 250, 121, kResizable,
                     {{WidgetKind::Static, 13066, "", At(6, 12, 20, 20), kChild},
                      {WidgetKind::Static, 13043,
                       "Message goes here.\n\nThis static will resize itself to ensure that the whole message is visible.",
                       At(34, 6, 151, 34), kChild},
                      {WidgetKind::Button, 1, "OK", At(192, 6, 50, 14), kTab | BS_DEFPUSHBUTTON},
                      {WidgetKind::Button, 13042, "Details >>", At(192, 27, 50, 14), kTab},
                      {WidgetKind::Edit, 13041, "", At(6, 48, 236, 67), kReadOnlyEdit}}));
  // The horizontal scroll bar keeps long lines in the text field unwrapped; the similar field of
  // template 10008 has none.
  all.push_back(Make(10007, "Dialog", 250, 145, kResizable,
                     {{WidgetKind::Edit, 10001, "", At(6, 6, 238, 108), kReadOnlyEdit | WS_HSCROLL},
                      {WidgetKind::Static, 10000, "", At(6, 120, 21, 20), kChild},
                      {WidgetKind::Button, 1, "OK", At(186, 126, 50, 14), kTab | BS_DEFPUSHBUTTON}}));
  // WS_CHILD with no caption or popup style makes this a page to be placed inside another window.
  // The texts with %s hold raw placeholders that must be filled in before display.
  all.push_back(Make(13110, "", 270, 89, WS_CHILD,
                     {{WidgetKind::Button, 13040, "&Restart %s.", At(6, 30, 200, 10), kTab | BS_AUTOCHECKBOX},
                      {WidgetKind::Static, 13068,
                       "If you have made changes to your work, %s will try to recover it when you restart the program.",
                       At(6, 6, 258, 20), kChild},
                      {WidgetKind::Static, IDC_STATIC,
                       "Nordveil recommends that you restart the application without saving (or, if applicable, save "
                       "under a new name).",
                       At(6, 48, 258, 20), kChild},
                      {WidgetKind::Static, IDC_STATIC, "Please", At(6, 74, 24, 8), kChild},
                      {WidgetKind::Static, 13083, "report", At(32, 74, 24, 8), kChild},
                      {WidgetKind::Static, IDC_STATIC, "this problem if it persists.", At(58, 74, 100, 8), kChild},
                      {WidgetKind::Button, 13026, "&Error Details...", At(209, 72, 55, 14), kTab}}));
  // Kept in a named vector so that the loop below can append the row of buttons to the three fixed
  // controls.
  std::vector<ControlTemplate> allButtons = {
      {WidgetKind::Edit, 13091, "", At(7, 7, 346, 131), kReadOnlyEdit},
      {WidgetKind::Static, 13094, "", At(7, 142, 346, 17), kChild},
      {WidgetKind::Static, IDC_STATIC, "", At(7, 161, 20, 20), kChild}};
  // Labels and ids are paired by index, so both arrays must keep the same order and length, and
  // the loop bound of 5 must match them.
  const char* labels[] = {"&Yes", "Yes to &All", "&No", "N&o to All", "Cancel"};
  const UINT ids[] = {13095, 13096, 13092, 13093, 2};
  // The buttons are 50 wide at a pitch of 56, which leaves gaps of 6: they start at 80, 136, 192,
  // 248 and 304, and the last ends at 354 within the width of 359.
  for (int i = 0; i < 5; ++i)
    allButtons.push_back({WidgetKind::Button, ids[i], labels[i], At(80 + 56 * i, 167, 50, 14), kTab});
  all.push_back(Make(13118, "", 359, 186, kResizable, allButtons));
  // Yes and No carry ids 1 and 2, the standard OK and Cancel numbers, not 6 and 7. Code that tests
  // the result must compare with those.
  all.push_back(Make(10008, "", 250, 138, kResizable,
                     {{WidgetKind::Edit, 10001, "", At(6, 6, 238, 108), kReadOnlyEdit},
                      {WidgetKind::Static, 10004, "Do you want to continue?", At(6, 120, 132, 12), kChild},
                      {WidgetKind::Button, 1, "Yes", At(138, 120, 50, 14), kTab | BS_DEFPUSHBUTTON},
                      {WidgetKind::Button, 2, "No", At(192, 120, 50, 14), kTab}}));
  // Has no WS_THICKFRAME, so unlike the other popups here it cannot be resized. Yes again has id
  // 1, and the four buttons start 61 units apart, at 7, 68, 129 and 190.
  all.push_back(Make(13119, "", 248, 70, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     {{WidgetKind::Static, 13072, "", At(7, 7, 234, 38), kChild},
                      {WidgetKind::Button, 1, "&Yes", At(7, 49, 50, 14), kTab | BS_DEFPUSHBUTTON},
                      {WidgetKind::Button, 13029, "Yes to &All", At(68, 49, 50, 14), kTab},
                      {WidgetKind::Button, 13027, "&Special", At(129, 49, 50, 14), kTab},
                      {WidgetKind::Button, 2, "&Cancel", At(190, 49, 50, 14), kTab}}));
  // The three controls common to both input dialogs, one with a plain text field and one with an
  // added list of options.
  std::vector<ControlTemplate> input = {
      {WidgetKind::Static, 13370, "", At(6, 6, 188, 10), kChild},
      {WidgetKind::Static, 13369, "Enter new text:", At(6, 24, 48, 12), kChild},
      {WidgetKind::Edit, 13371, "", At(60, 24, 138, 12), kTab | ES_AUTOHSCROLL}};
  // The copy must be taken before the buttons are added to input. Otherwise the second dialog
  // would get two OK and two Cancel buttons, one pair at y 48 and the other at y 66.
  std::vector<ControlTemplate> inputOptions = input;
  input.push_back({WidgetKind::Button, 1, "OK", At(90, 48, 50, 14), kTab | BS_DEFPUSHBUTTON});
  input.push_back({WidgetKind::Button, 2, "Cancel", At(144, 48, 50, 14), kTab});
  all.push_back(Make(13117, "", 202, 66, kResizable, input));
  inputOptions.push_back({WidgetKind::Static, 13368, "Options:", At(6, 42, 36, 12), kChild});
  // For a drop-down list the height includes the opened list, which is why 92 reaches to y 134,
  // far past the dialog's own height of 84.
  inputOptions.push_back({WidgetKind::ComboBox, 13367, "", At(60, 42, 138, 92), kTab | CBS_DROPDOWNLIST | WS_VSCROLL});
  inputOptions.push_back({WidgetKind::Button, 1, "OK", At(90, 66, 50, 14), kTab | BS_DEFPUSHBUTTON});
  inputOptions.push_back({WidgetKind::Button, 2, "Cancel", At(144, 66, 50, 14), kTab});
  // The options row takes 18 units, so this dialog is 84 high instead of 66 and its buttons sit at
  // 66 instead of 48.
  all.push_back(Make(13380, "", 202, 84, kResizable, inputOptions));
  // The read-only field lies below the OK row, from y 104 to 181, so the height of 188 has room
  // for the details. The controls above it end at y 96.
  all.push_back(Make(13120, "Specify Date Format", 186, 188, kResizable,
                     {{WidgetKind::Static, 13406, "Enter a new Date/Time format to replace the existing one.",
                       At(7, 6, 172, 19), kChild},
                      {WidgetKind::Static, 13402, "Date:", At(7, 30, 30, 8), kChild},
                      {WidgetKind::Static, 13403, "", At(39, 30, 140, 8), kChild},
                      {WidgetKind::Static, 13404, "Format: ", At(7, 47, 27, 8), kChild},
                      {WidgetKind::Edit, 13400, "", At(35, 44, 144, 14), kTab | ES_AUTOHSCROLL},
                      {WidgetKind::Button, 13401, "Show Details >>", At(114, 65, 65, 14), kTab},
                      {WidgetKind::Button, 1, "OK", At(76, 82, 50, 14), kTab | BS_DEFPUSHBUTTON},
                      {WidgetKind::Button, 2, "Cancel", At(129, 82, 50, 14), kTab},
                      {WidgetKind::Edit, 13405, "", At(7, 104, 172, 77), kReadOnlyEdit}}));
  return all;
}

}  // namespace

// Later calls do nothing, so code that needs a template may call this again at any time, from any
// thread.
void OvRegisterFrameworkTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    // An id that is already registered keeps its template, and this one is skipped. The list
    // exists just for the length of the loop.
    for (const DialogTemplate& t : FrameworkTemplates())
      if (ui::DialogTemplates::Find(t.id) == nullptr) ui::DialogTemplates::Register(t);
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&OvRegisterFrameworkTemplates);
