#pragma once
// The size and format asked before a plot is copied, saved or printed.
// The caller owns the CopyFormat record and keeps it between copies.
#include "platform/classlib/CString.h"
#include "winframework/dialogs/OvDialog.h"

struct CopyFormat {
  int format = 2;      // 0 bitmap, 1 Windows metafile, 2 enhanced metafile
  int sizeChoice = 4;  // 0 custom, 1 640x480, 2 800x600, 3 1024x768, 4 original size
  int originalWidth = 0;
  int originalHeight = 0;
  int width = 500;
  int height = 500;
};

class CopyClipboardDialog : public OvDialog {
public:
  static constexpr UINT IDD = 12167;
  static constexpr UINT IDD_SIZE_ONLY = 12168;

  CopyClipboardDialog(CopyFormat& format, CWnd* parent);
  CopyClipboardDialog(UINT templateId, CopyFormat& format, CWnd* parent);

  void SetTitle(const char* title) { m_title = title; }
  // Check box 12074 after OK.
  bool GetDontShowAgain() const { return m_dontShowAgain != 0; }

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The size choice of a size text: "Custom" 0, the three presets, anything else 4.
  static int SizeChoiceOf(const CString& text);

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSelchangeClbSelectsize();
  void OnChangeEdXpixels();
  void OnChangeEdYpixels();
  void UpdateAspectRatio();
  DECLARE_MESSAGE_MAP()

  CopyFormat& m_format;
  int m_dontShowAgain = 0;

private:
  void WriteSize(int width, int height);
  int ReadInt(UINT id) const;
  void SelectCustom();

  CString m_title;
  bool m_writing = false;
  int m_ratioWidth = 0;
  int m_ratioHeight = 0;
};

// The same for a view of several subplots, with the choice between all
// subplots (radio 12143) and the active one (12144).
class CopyMultiPlotDialog : public CopyClipboardDialog {
public:
  static constexpr UINT IDD_MULTI = 12166;
  // copyAll: non-zero for all subplots; both flags are the caller's.
  CopyMultiPlotDialog(int* copyAll, unsigned char* dontShowAgain, CopyFormat& format, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  int* m_copyAll;
  unsigned char* m_dontShow;
};
