#pragma once
// The icon beside a message: the static item of a message box, the
// details dialog or the fatal-error dialog, painted as the desktop's stock
// icon of the message's kind (the message-box style's icon bits), or as an
// icon resource of the program.
#include "platform/window/BasicControls.h"

class StockIconStatic : public CStatic {
public:
  // kind: 0x10 error, 0x20 question, 0x30 warning, 0x40 information; any
  // other value names an icon resource, and the warning icon stands in
  // when the program has none of that id.
  void SetKind(unsigned int kind);
  unsigned int GetKind() const { return m_kind; }
  // The stock icon (TD_ERROR_ICON …) a kind shows; 0 for a resource icon.
  static UINT StockIconOf(unsigned int kind);
  // Draws the icon into the control's client area on dc.
  void Paint(CDC& dc);

protected:
  void DrawDefault(CDC& dc) override;

private:
  unsigned int m_kind = 0x30;
};
