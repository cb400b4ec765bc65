#pragma once
// The page shown when the selection has nothing to edit.
#include "glplotviews/settings/OvSettingsPropertyPage.h"

constexpr UINT IDD_NO_PROPERTIES_PAGE = 15004;
constexpr UINT IDC_NO_PROPERTIES_TEXT = 15190;

class NoPropertiesPage : public OvSettingsPropertyPage {
public:
  NoPropertiesPage();
};

// The one page of the process, created on first use.
NoPropertiesPage* GetNoPropertiesPage();
