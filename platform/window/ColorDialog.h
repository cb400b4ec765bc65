#pragma once
// The colour dialog as request and answer. The request is the CHOOSECOLOR
// record (initial colour, flags, the 16 custom colours); the answer a
// colour, and the custom colours when the backend changed them. Cancel
// leaves the record as it was.
#include "platform/window/CDialog.h"

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLOR {
  DWORD lStructSize = sizeof(CHOOSECOLOR);
  HWND hwndOwner = nullptr;
  COLORREF rgbResult = 0;
  // 16 colours; the caller's, read and written in place.
  COLORREF* lpCustColors = nullptr;
  DWORD Flags = 0;
};
typedef CHOOSECOLOR* LPCHOOSECOLOR;

class CColorDialog : public CDialog {
public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  ~CColorDialog() override;

  INT_PTR DoModal() override;
  CHOOSECOLOR m_cc;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // The process's custom colours, used when the caller gives none.
  static COLORREF* GetSavedCustomColors();
  // The colour the dialog opened with (white without CC_RGBINIT).
  COLORREF GetInitialColor() const { return m_initial; }

  // The backend's answer: the colour (its top byte cleared) and, when
  // given, 16 new custom colours. The dialog ends with IDOK.
  void ChooseColorValue(COLORREF color, const COLORREF* customColors = nullptr);

private:
  COLORREF m_initial = 0;
};

// The platform's call over CColorDialog: TRUE when a colour was chosen.
BOOL ChooseColor(LPCHOOSECOLOR request);
