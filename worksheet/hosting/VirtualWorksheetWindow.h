#pragma once
// The MDI child frame a worksheet interface shows its worksheet in, and the
// function that makes a worksheet view in a document template's frame.
#include "platform/window/CFrameWnd.h"
#include "platform/window/ImageResources.h"
#include "utilities/registry/ConstructDestructMessage.h"

class BaseWorksheetInterface;
class CDocTemplate;
class CDocument;
class VirtualWorksheet;
class VirtualWorksheetInterface;

class VirtualWorksheetWindow : public CMDIChildWnd, public ConstructDestructMessage {
  DECLARE_DYNCREATE(VirtualWorksheetWindow)

public:
  VirtualWorksheetWindow();
  explicit VirtualWorksheetWindow(VirtualWorksheetInterface* sheet);
  ~VirtualWorksheetWindow() override;

  void SetWorksheetInterface(VirtualWorksheetInterface* sheet);
  VirtualWorksheetInterface* GetInterface() const { return m_interface; }
  void SetWorksheet(VirtualWorksheet* worksheet) { m_worksheet = worksheet; }
  VirtualWorksheet* GetWorksheet() const { return m_worksheet; }

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;

  // The frame's large and small icons (null: none).
  void SetFrameIcon(HICON icon, bool big) { (big ? m_bigIcon : m_smallIcon) = icon; }
  HICON GetFrameIcon(bool big) const { return big ? m_bigIcon : m_smallIcon; }

  int OnCreate(void* createStruct);
  void OnClose();
  void OnDestroy();

protected:
  DECLARE_MESSAGE_MAP()

private:
  VirtualWorksheetInterface* m_interface = nullptr;
  VirtualWorksheet* m_worksheet = nullptr;
  HICON m_bigIcon = nullptr;
  HICON m_smallIcon = nullptr;
};

// A frame of docTemplate for document whose view shows sheet; null (after
// deleting the interface for an empty sheet) when it cannot be made.
CFrameWnd* CreateWorksheetView(CDocTemplate* docTemplate, CDocument* document, BaseWorksheetInterface* sheet,
                               UINT iconId, int showCommand);
