#pragma once
// Picks a plot settings configuration: a new name to save the current
// settings under, or an existing one to switch to. Lists the custom file's
// configurations (after "Default") and lets the user delete them; the
// deletions are written on OK and forgotten on Cancel.
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "winframework/dialogs/OvDialog.h"

class PlotSettingsHandler;

class PlotSettingsSelectorDialog : public OvDialog {
public:
  static constexpr UINT IDD = 12699;
  // The plot views' commands that open the selector: save the current
  // settings under another name, and switch to other settings.
  static constexpr UINT kSaveSettingsAsCommand = 12674;
  static constexpr UINT kSwitchSettingsCommand = 12676;

  PlotSettingsSelectorDialog(CWnd* parent, std::string& configName, std::shared_ptr<PlotSettingsHandler> handler,
                             bool switchOnly);

  const std::vector<std::string>& GetNames() const { return m_names; }
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnBnClickedBPlotsettingsSelectdefault();

protected:
  void DoDataExchange(CDataExchange*) override {}
  void OnLbnSelchangeLbPlotsettingsAvailable();
  void OnBnClickedBPlotsettingsDelete();
  void OnDblClickSelector() { OnOK(); }
  void UpdateSettings();
  DECLARE_MESSAGE_MAP()

private:
  bool InList(const CString& text) const;

  std::string& m_configName;
  std::vector<std::string> m_names;
  std::shared_ptr<PlotSettingsHandler> m_handler;
  bool m_changed = false;
  CString m_selected;
  bool m_switchOnly;
};
