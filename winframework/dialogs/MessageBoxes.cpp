/*
 * Opens the system's message box for plain questions, for questions whose answer can be
 * remembered, and for a box with a caller's check box. Each call builds a CustomMessageBoxDlg on
 * the stack, fills in its texts and runs it modally. The remembering variants look for a stored
 * answer first and return it without showing anything; otherwise they go through ShowRemembering
 * and store the result themselves, in the profile or in the given section.
 */
#include "winframework/dialogs/MessageBoxes.h"

#include "platform/window/CWinApp.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/dialogs/CustomMessageBoxDlg.h"

namespace {

constexpr const char* kDontShowAgainSection = "DontShowAgainMessages";

// The low four bits of type hold the button set, the higher ones the icon and other flags:
// MB_YESNO | MB_ICONQUESTION is 0x24, masked to 4, which is MB_YESNO.
bool HasYesNo(unsigned int type) {
  const unsigned int buttons = type & 0x0F;
  return buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
}

void SetYesNoTexts(CustomMessageBoxDlg& box, unsigned int type, const char* yesText, const char* noText) {
  if (!HasYesNo(type)) return;
  if (yesText != nullptr && *yesText != '\0') box.SetButtonText(IDYES, yesText);
  if (noText != nullptr && *noText != '\0') box.SetButtonText(IDNO, noText);
}

// -1 stands for no answer, which no button id uses. A null key or a missing application object
// gives the same result, so the box is shown.
int StoredAnswer(const char* key) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || key == nullptr) return -1;
  return static_cast<int>(app->GetProfileInt(kDontShowAgainSection, key, -1));
}

// The check state is reported whatever button closed the box; leaving out a cancelled one is up to
// the callers.
int ShowRemembering(const char* text, unsigned int type, const char* yesText, const char* noText, bool& checked) {
  CustomMessageBoxDlg box(type, 0, nullptr);
  box.m_message = text ? text : "";
  box.ShowCheckBox(false);
  SetYesNoTexts(box, type, yesText, noText);
  const int result = static_cast<int>(box.DoModal());
  checked = box.IsChecked();
  return result;
}

}  // namespace

const char* GetDontShowAgainRegistrySection() { return kDontShowAgainSection; }

bool ShowDontShowAgainMessage(const char* key) { return StoredAnswer(key) == -1; }

int OvMessageBox(unsigned int textId, unsigned int type, unsigned int yesTextId, unsigned int noTextId) {
  const char* yes = HasYesNo(type) && yesTextId != 0 ? LanguageString::Get(yesTextId) : nullptr;
  const char* no = HasYesNo(type) && noTextId != 0 ? LanguageString::Get(noTextId) : nullptr;
  return OvMessageBox(LanguageString::Get(textId), type, yes, no);
}

int OvMessageBox(const char* text, unsigned int type, const char* yesText, const char* noText) {
  CustomMessageBoxDlg box(type, 0, nullptr);
  box.m_message = text ? text : "";
  SetYesNoTexts(box, type, yesText, noText);
  return static_cast<int>(box.DoModal());
}

int OvDontShowAgainMessageBox(const char* key, const char* text, unsigned int type, const char* yesText,
                              const char* noText) {
  const int stored = StoredAnswer(key);
  if (stored != -1) return stored;
  bool checked = false;
  const int result = ShowRemembering(text, type, yesText, noText, checked);
  // A stored IDCANCEL would silently cancel the question on every later call, so Cancel is not
  // kept even with the box checked.
  if (result != IDCANCEL && checked && key != nullptr)
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kDontShowAgainSection, key, result);
  return result;
}

int OvDontShowAgainMessageBox(ConfigurationSection* section, const char* key, const char* text, unsigned int type,
                              const char* yesText, const char* noText) {
  int stored = -1;
  // A stored -1 counts as no answer, as it does in the profile variant.
  if (section != nullptr && key != nullptr && section->HasKey(key) && section->ReadInt(key, stored) && stored != -1)
    return stored;
  bool checked = false;
  const int result = ShowRemembering(text, type, yesText, noText, checked);
  if (result != IDCANCEL && checked && section != nullptr && key != nullptr) section->WriteInt(key, result);
  return result;
}

int CheckBoxMessageBox(const char* text, bool& checked, unsigned int type, const char* checkBoxText,
                       unsigned int helpTopicId, CWnd* parent) {
  CustomMessageBoxDlg box(type, helpTopicId, parent);
  box.m_message = text ? text : "";
  box.m_checkBoxText = checkBoxText ? checkBoxText : LanguageString::Get(13199);
  box.ShowCheckBox(checked);
  const int result = static_cast<int>(box.DoModal());
  if (result != IDCANCEL) checked = box.IsChecked();
  return result;
}
