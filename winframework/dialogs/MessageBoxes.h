#pragma once
// The message boxes every library opens: plain boxes from texts or string
// ids, boxes that remember the answer the user asked not to be asked again
// (profile section "DontShowAgainMessages", or a caller's settings
// section), and the box with a check box. All are the system's own box
// (CustomMessageBoxDlg), modal and owned by the main window.
#include "platform/classlib/WinTypes.h"
#include "platform/win/MessageBox.h"

class CWnd;
class ConfigurationSection;

const char* GetDontShowAgainRegistrySection();
// True when no answer is stored for key.
bool ShowDontShowAgainMessage(const char* key);

int OvMessageBox(unsigned int textId, unsigned int type, unsigned int yesTextId = 0, unsigned int noTextId = 0);
int OvMessageBox(const char* text, unsigned int type, const char* yesText = nullptr, const char* noText = nullptr);

// The stored answer of key when there is one (nothing is shown); otherwise
// the box with its check box, and the answer is stored when the box was
// checked and not cancelled.
int OvDontShowAgainMessageBox(const char* key, const char* text, unsigned int type, const char* yesText = nullptr,
                              const char* noText = nullptr);
int OvDontShowAgainMessageBox(ConfigurationSection* section, const char* key, const char* text, unsigned int type,
                              const char* yesText = nullptr, const char* noText = nullptr);

// A box with a check box: checked receives the box's final state unless the
// box was cancelled. A null check-box text is "&Don't show this message
// again".
int CheckBoxMessageBox(const char* text, bool& checked, unsigned int type, const char* checkBoxText = nullptr,
                       unsigned int helpTopicId = 0, CWnd* parent = nullptr);
