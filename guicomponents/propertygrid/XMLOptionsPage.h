#pragma once
// A property page that edits a settings section through a property grid
// built from an XML description, with Reset and a Show Details toggle whose
// state is kept in the profile.
#include "guicomponents/propertygrid/PropertyListCtrl.h"
#include "winframework/dialogs/OvPropertySheet.h"

class ConfigurationSection;
class XMLOptionsPropertyItemManager;
class BasePropertyPageHelper;

class XMLOptionsPage : public OvPropertyPage {
public:
  static constexpr UINT kTemplateId = 16083;
  static constexpr UINT kListId = 16038;
  static constexpr UINT kResetId = 16030;
  static constexpr UINT kShowDetailsId = 16031;

  XMLOptionsPage(const char* title, ConfigurationSection* settings, const ConfigurationSection* description,
                 const ConfigurationSection* defaults, BasePropertyPageHelper* helper = nullptr,
                 unsigned helpId = 0xFFFFFFFFu);
  XMLOptionsPage(unsigned captionId, ConfigurationSection* settings, const ConfigurationSection* description,
                 const ConfigurationSection* defaults, BasePropertyPageHelper* helper = nullptr,
                 unsigned helpId = 0xFFFFFFFFu);
  ~XMLOptionsPage() override;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;

  PropertyListCtrl& GetList() { return m_list; }
  XMLOptionsPropertyItemManager* GetManager() const { return m_manager; }
  bool GetShowDetails() const { return m_showDetails != 0; }
  // Refreshes the grid and repaints it at once.
  void RefreshList();

protected:
  void OnOptionsBnReset();
  void OnChbOptionsShowDetails();
  void OnContextMenu(CWnd*, CPoint) {}
  DECLARE_MESSAGE_MAP()

private:
  void Construct(ConfigurationSection* settings, const ConfigurationSection* description,
                 const ConfigurationSection* defaults);
  PropertyListCtrl m_list;
  int m_showDetails = 1;
  XMLOptionsPropertyItemManager* m_manager = nullptr;
  ConfigurationSection* m_settings = nullptr;
  CString m_title;
};
