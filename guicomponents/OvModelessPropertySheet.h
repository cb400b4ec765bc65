#pragma once
// The one modeless "Properties" sheet of the process: its pages come from
// the current object's properties handler, and a new handler keeps the
// pages it shares with the old one.
#include <list>

#include "winframework/dialogs/OvPropertySheet.h"
#include "winframework/dialogs/PropertyPageHelper.h"

class OvModelessPropertySheet;

class OvPropertiesHandler {
public:
  virtual ~OvPropertiesHandler();
  virtual void AddPropertyPages(OvModelessPropertySheet* sheet) = 0;
  virtual OvPropertyPage* SelectActivePage(OvPropertyPage* previous) = 0;
  virtual BasePropertyPageHelper* GetHelper() = 0;
};

class OvModelessPropertySheet : public OvPropertySheet, public PropertyPageListener {
public:
  explicit OvModelessPropertySheet(CWnd* parent = nullptr);
  ~OvModelessPropertySheet() override;

  static OvModelessPropertySheet& Instance();

  void AddRefCountedPage(OvPropertyPage* page);
  void ChangePropertiesHandler(OvPropertiesHandler* handler);
  void ListenerUpdate() override;
  OvPropertiesHandler* GetPropertiesHandler() const { return m_handler; }

private:
  void AddPage(OvPropertyPage* page) { OvPropertySheet::AddPage(page); }
  std::list<OvPropertyPage*> m_pending;
  OvPropertiesHandler* m_handler = nullptr;
};
