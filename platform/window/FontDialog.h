#pragma once
// The font dialog as request and answer. The request is the CHOOSEFONT
// record with the LOGFONT it starts from (CF_INITTOLOGFONTSTRUCT) and the
// colour (CF_EFFECTS); the answer a LOGFONT, a size in tenths of a point
// and a colour. While it runs the dialog has a window whose combo boxes
// show the face (1136) and the size (1138), so that a derived dialog's
// OnOK can read them, as it can on the platform; OnOK takes the answer.
// Cancel leaves the caller's LOGFONT as it was.
#include "platform/window/CDialog.h"
#include "platform/window/GdiObjects.h"

class CDC;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_NOSCRIPTSEL = 0x00800000;
// Control ids of the dialog's boxes.
constexpr UINT kFontDialogFaceBox = 1136;
constexpr UINT kFontDialogStyleBox = 1137;
constexpr UINT kFontDialogSizeBox = 1138;

struct CHOOSEFONT {
  DWORD lStructSize = sizeof(CHOOSEFONT);
  HWND hwndOwner = nullptr;
  HDC hDC = nullptr;
  LOGFONT* lpLogFont = nullptr;
  // The chosen size in tenths of a point.
  int iPointSize = 0;
  DWORD Flags = 0;
  COLORREF rgbColors = 0;
  int nSizeMin = 0;
  int nSizeMax = 0;
};

class CFontDialog : public CDialog {
public:
  explicit CFontDialog(LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS, CDC* printer = nullptr,
                       CWnd* parent = nullptr);
  ~CFontDialog() override;

  INT_PTR DoModal() override;
  CHOOSEFONT m_cf;
  LOGFONT m_lf;

  void GetCurrentFont(LOGFONT* font) const;
  CString GetFaceName() const { return CString(m_lf.lfFaceName); }
  int GetSize() const { return m_cf.iPointSize; }
  COLORREF GetColor() const { return m_cf.rgbColors; }
  int GetWeight() const { return m_lf.lfWeight; }
  BOOL IsBold() const { return m_lf.lfWeight >= 600; }
  BOOL IsItalic() const { return m_lf.lfItalic != 0; }
  BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }
  BOOL IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }

  // The backend's answer: font (its height in pixels at 96 per inch, the
  // size box showing the points), size in tenths of a point (0: from the
  // height), colour. Runs OnOK, which ends the dialog with IDOK. False,
  // with the dialog open, for a size outside CF_LIMITSIZE's limits or a
  // face name that does not end within its 32 characters.
  bool ChooseFont(const LOGFONT& font, int pointSizeTenths = 0, COLORREF color = 0);

protected:
  // Takes the pending answer into m_lf and m_cf (the caller's LOGFONT
  // stays as it was: callers read the dialog's).
  void OnOK() override;

private:
  LOGFONT m_pending{};
  int m_pendingSize = 0;
  COLORREF m_pendingColor = 0;
  bool m_hasPending = false;
};
