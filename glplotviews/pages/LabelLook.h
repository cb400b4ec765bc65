#pragma once
// The look a title and a legend share on their pages: the label style and
// the border around it (the font has a page of its own).

namespace OvPlot {

template <class Label>
void CopyLabelLook(const Label& from, Label& to) {
  to.SetVisible(from.IsVisible());
  to.SetAttachPoint(from.GetAttachPoint());
  to.SetColor(from.GetColor());
  to.SetDistance(from.GetDistance());
  to.SetConnected(from.IsConnected());
  to.SetTextAdjust(from.GetTextAdjust());
  to.SetBorderMargin(from.GetBorderMargin());
  to.SetBorderWidth(from.GetBorderWidth());
  to.SetBorderVisible(from.IsBorderVisible());
  to.SetBorderColor(from.GetBorderColor());
  to.SetBackgroundColor(from.GetBackgroundColor());
}

}  // namespace OvPlot
