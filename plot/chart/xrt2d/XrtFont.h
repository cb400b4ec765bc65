#pragma once
// A font property of the 2D control (axes 2048, header 2049, footer 2050,
// legend 2051) or of one of its text areas (2052): the control's 60-byte
// LOGFONT, read afresh for every question (other wrappers on the same text
// area may have changed it), changed field by field and written back whole.
#include "plot/chart/ChartModel.h"
#include "platform/window/GdiObjects.h"

class Xrt2DFont : public Font {
public:
  // textArea: chart is a text-area handle.
  Xrt2DFont(int chart, int property, bool textArea = false);
  void CopyFrom(const Font& other) override;
  short GetCharSet() const override { return Current().lfCharSet; }
  // Points at the screen's vertical pixels per inch.
  int GetSize() const override;
  void GetLogFont(LOGFONT* out) const override;
  void SetLogFont(const LOGFONT& font) override;
  CString GetName() const override;
  void GetName(char* buffer) const override;
  short GetWeight() const override { return static_cast<short>(Current().lfWeight); }
  bool IsBold() const override { return Current().lfWeight == 700; }
  bool IsUnderline() const override { return Current().lfUnderline == 1; }
  bool IsItalic() const override { return Current().lfItalic == 1; }
  bool IsStrikeThrough() const override { return Current().lfStrikeOut == 1; }
  void SetBold(bool bold) override;
  void SetCharSet(short charSet) override;
  void SetSize(int points) override;
  void SetItalic(bool italic) override;
  void SetName(const char* name) override;
  void SetStrikeThrough(bool strike) override;
  void SetUnderline(bool underline) override;
  void SetWeight(short weight) override;

private:
  const LOGFONT& Current() const;
  void Write();

  int m_chart;
  int m_property;
  bool m_textArea;
  mutable LOGFONT m_font{};
};
