/*
 * Passes a settings page's edit state on to whichever handler it currently shows: Changed and
 * Unchanged tell the handler first, then the property sheet through SetModified, then the
 * subscribers of the page's own signals.
 */
#include "glplotviews/settings/OvSettingsPropertyPage.h"

#include "glplotviews/settings/OvSettingsHandler.h"

OvSettingsPropertyPage::OvSettingsPropertyPage(UINT templateId, UINT captionId, BasePropertyPageHelper* helper,
                                               unsigned int helpTopicId)
    : OvPropertyPage(templateId, captionId, helper, helpTopicId) {}

OvSettingsPropertyPage::~OvSettingsPropertyPage() {
  if (CPropertySheet* sheet = CPropertyPage::GetSheet()) sheet->RemovePage(this);
}

void OvSettingsPropertyPage::SetSettingsHandler(OvPlot::OvSettingsHandler* handler) {
  m_handler = handler;
  SetPropertyPageHelper(handler->GetHelper());
}

void OvSettingsPropertyPage::Changed() {
  if (m_handler) m_handler->Changed();
  SetModified(TRUE);
  PageChanged();
}

void OvSettingsPropertyPage::Unchanged() {
  if (m_handler) m_handler->Unchanged();
  SetModified(FALSE);
  PageUnchanged();
}

bool OvSettingsPropertyPage::IsChanged() const { return m_handler ? m_handler->IsChanged() : false; }

// With a handler that has pending edits, the handler decides the outcome and OnOK is not called;
// otherwise OnOK runs and the apply succeeds.
BOOL OvSettingsPropertyPage::OnApply() {
  if (IsChanged() && m_handler) {
    // A refused apply keeps the page changed so the user can retry.
    if (!m_handler->ApplyChanges()) return FALSE;
    Unchanged();
    return TRUE;
  }
  OnOK();
  Unchanged();
  return TRUE;
}
