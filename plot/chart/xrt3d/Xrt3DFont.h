#pragma once
// A font of the 3D chart: the object keeps the logical font and, after
// every change, hands the control a font made from it (the control makes
// its own copy; the font made here is deleted at once). The font of a
// text area is read back from the area before each use, as every label
// object on the area shares it.
#include "plot/chart/ChartModel.h"

class Xrt3DFont : public Font {
public:
  Xrt3DFont(int chart, int property);
  void CopyFrom(const Font& other) override;
  short GetCharSet() const override { return Current().lfCharSet; }
  // Points at the screen's pixels per inch.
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

protected:
  const LOGFONT& Current() const;

private:
  friend class Xrt3DLabelFont;
  void Push();
  int m_chart, m_property;
  int m_text = 0;
  mutable LOGFONT m_font{};
};

// The font of a free text (property 2051 of its text area). It starts from
// the text's current font, and any strike-out byte other than 0 counts, as
// fonts the control gives a text may carry other values than 1.
class Xrt3DLabelFont : public Xrt3DFont {
public:
  explicit Xrt3DLabelFont(int text);
  bool IsStrikeThrough() const override { return Current().lfStrikeOut != 0; }
};
