#include "guicomponents/propertygrid/XMLOptionsPage.h"

#include "guicomponents/GuiResources.h"
#include "guicomponents/propertygrid/XMLOptionsPropertyItemManager.h"
#include "platform/window/CDialog.h"
#include "platform/window/CWinApp.h"

namespace {
constexpr char kSettings[] = "Settings";
constexpr char kShowDetails[] = "XMLOptionsPageShowDetails";

int ReadShowDetails() {
  CWinApp* app = AfxGetApp();
  const int value = app != nullptr ? static_cast<int>(app->GetProfileInt(kSettings, kShowDetails, 1)) : 1;
  return value != 0 ? 1 : 0;
}
}  // namespace

BEGIN_MESSAGE_MAP(XMLOptionsPage, OvPropertyPage)
  ON_BN_CLICKED(XMLOptionsPage::kResetId, &XMLOptionsPage::OnOptionsBnReset)
  ON_BN_CLICKED(XMLOptionsPage::kShowDetailsId, &XMLOptionsPage::OnChbOptionsShowDetails)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

XMLOptionsPage::XMLOptionsPage(const char* title, ConfigurationSection* settings,
                               const ConfigurationSection* description, const ConfigurationSection* defaults,
                               BasePropertyPageHelper* helper, unsigned helpId)
    : OvPropertyPage((OvRegisterGuiResources(), kTemplateId), 0, helper, helpId), m_title(title) {
  Construct(settings, description, defaults);
}

XMLOptionsPage::XMLOptionsPage(unsigned captionId, ConfigurationSection* settings,
                               const ConfigurationSection* description, const ConfigurationSection* defaults,
                               BasePropertyPageHelper* helper, unsigned helpId)
    : OvPropertyPage((OvRegisterGuiResources(), kTemplateId), captionId, helper, helpId) {
  Construct(settings, description, defaults);
}

void XMLOptionsPage::Construct(ConfigurationSection* settings, const ConfigurationSection* description,
                               const ConfigurationSection* defaults) {
  m_settings = settings;
  m_manager = new XMLOptionsPropertyItemManager(settings, description, defaults);
  m_showDetails = ReadShowDetails();
}

XMLOptionsPage::~XMLOptionsPage() {
  if (m_list.GetSafeHwnd() != nullptr) m_list.ResetContent();
  delete m_manager;
}

void XMLOptionsPage::DoDataExchange(CDataExchange* dx) {
  OvPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kListId, m_list);
  DDX_Check(dx, kShowDetailsId, m_showDetails);
}

BOOL XMLOptionsPage::OnInitDialog() {
  OvPropertyPage::OnInitDialog();
  AddAnchor(kListId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kShowDetailsId, BOTTOM_LEFT);
  AddAnchor(kResetId, BOTTOM_RIGHT);
  m_manager->InitItems(0);
  m_manager->SetPage(this);
  m_list.SetPropertyItemManager(m_manager);
  m_list.ShowDetails(m_showDetails != 0);
  if (!m_title.IsEmpty()) SetPageTitle(m_title);
  return TRUE;
}

void XMLOptionsPage::RefreshList() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  m_list.Refresh();
  m_list.UpdateWindow();
}

BOOL XMLOptionsPage::OnApply() {
  // The editor commits what is being typed as it goes.
  if (m_list.GetSafeHwnd() != nullptr) m_list.ShowInPlaceControl(false);
  m_manager->SaveValues();
  RefreshList();
  return OvPropertyPage::OnApply();
}

void XMLOptionsPage::OnOptionsBnReset() {
  m_manager->ResetToDefaults();
  RefreshList();
  Changed();
}

void XMLOptionsPage::OnChbOptionsShowDetails() {
  UpdateData(TRUE);
  m_list.ShowDetails(m_showDetails != 0);
  RefreshList();
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kSettings, kShowDetails, m_showDetails != 0 ? 1 : 0);
}
