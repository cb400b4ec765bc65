#pragma once
// A worksheet interface that opens, shows, hides and titles a child frame
// of its own for its worksheet.
#include "worksheet/interface/BaseWorksheetInterface.h"

class CMDIChildWnd;

class VirtualWorksheetInterface : public BaseWorksheetInterface {
public:
  explicit VirtualWorksheetInterface(const char* caption = nullptr);
  ~VirtualWorksheetInterface() override;

  CString GetCaption() const override { return BaseWorksheetInterface::GetCaption(); }
  void SetCaption(const char* caption) override;
  virtual void SetCaption(unsigned stringId);
  void MenuSelected(unsigned id) override;

  // Shows the table in frame, or in a new worksheet frame; an empty table
  // is refused with a message. A frame held already is shown again.
  virtual void Show(CMDIChildWnd* frame);
  // Destroys the frame (and its worksheet window); the interface stays.
  void Hide();
  void SetWorksheetWindow(CMDIChildWnd* frame) { m_frame = frame; }
  CMDIChildWnd* GetWorksheetFrame() const { return m_frame; }
  // The frame went (closed by the user): the window inside it is let go,
  // and an interface that destructs with its window is deleted.
  static void FrameClosed(VirtualWorksheetInterface* sheet, CMDIChildWnd* frame);

  void SetIcon(unsigned id);
  void SetIconSmall(unsigned id);
  unsigned GetIconId() const { return m_iconId; }
  unsigned GetIconSmallId() const { return m_iconSmallId; }

private:
  unsigned m_iconId = 22005;
  unsigned m_iconSmallId = 22006;
  CMDIChildWnd* m_frame = nullptr;
};
