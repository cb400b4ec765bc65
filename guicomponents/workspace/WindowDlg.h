#pragma once
// The "Windows" dialog of an MDI frame: lists the frame's visible document
// windows and activates, cascades, tiles, minimises or closes the chosen
// ones; and the kit's MDI frame, which opens it for its window-list command.
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "winframework/controls/OvListCtrl.h"
#include "winframework/frame/NordveMDIFrame.h"

class CMDIFrameWnd;

class CWindowDlg : public CDialog {
public:
  static constexpr UINT kTemplate = 16087;
  static constexpr UINT kList = 16076;
  static constexpr UINT kActivate = 16007;
  static constexpr UINT kCascade = 16016;
  static constexpr UINT kTileHorizontally = 16071;
  static constexpr UINT kTileVertically = 16072;
  static constexpr UINT kMinimize = 16056;
  static constexpr UINT kCloseWindows = 16019;

  explicit CWindowDlg(CMDIFrameWnd* frame);
  OvListCtrl& GetList() { return m_list; }
  // The windows of the chosen rows, in list order.
  std::vector<CWnd*> ChosenWindows() const;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnActivate();
  void OnCascade();
  void OnTileHorizontally();
  void OnTileVertically();
  void OnMinimize();
  void OnCloseWindows();
  void OnDblClk(NMHDR* hdr, LRESULT* result);
  void OnItemChanged(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  void Fill();
  void SelectActive();
  void UpdateButtons();
  void Tile(bool horizontal);

  CMDIFrameWnd* m_frame;
  OvListCtrl m_list;
};

// The kit's MDI frame on the system's frame base.
class CCJMDIFrameWnd : public NordveMDIFrame {
public:
  // The window-list command ("Windows...").
  static constexpr UINT kWindowListCommand = 0xE130;
  CCJMDIFrameWnd();
  ~CCJMDIFrameWnd() override;

protected:
  void OnWindowList();
  DECLARE_MESSAGE_MAP()
};
