#pragma once
// The centre and semi-axes of the ellipses selected in the plot area
// dialog's tree. Edits are kept per ellipse until Apply, so that choosing
// other ellipses in the tree and then Cancel leaves the plot as it was.
#include <map>
#include <optional>
#include <vector>

#include "plot/pages/PlotSettingsPropertyPage.h"

class Plot2DImp;

class EllipsePage : public PlotSettingsPropertyPage {
public:
  // Horizontal and vertical semi-axes and the centre.
  struct Geometry {
    double width = 0, height = 0, x = 0, y = 0;
  };

  explicit EllipsePage(Plot2DImp* imp);
  void SetEllipses(const std::vector<int>& ellipses);
  const std::vector<int>& GetEllipses() const { return m_ellipses; }
  // What ellipse n is now, pending edits included.
  Geometry GeometryOf(int n) const;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;

protected:
  void OnField(int field);
  void OnX() { OnField(0); }
  void OnY() { OnField(1); }
  void OnWidth() { OnField(2); }
  void OnHeight() { OnField(3); }
  DECLARE_MESSAGE_MAP()

private:
  void Load();
  void Keep();
  Plot2DImp* m_imp;
  std::vector<int> m_ellipses;
  // x, y, width, height typed or shared by the selection; empty: not set.
  std::optional<double> m_values[4];
  std::map<int, Geometry> m_pending;
  bool m_loading = false;
};
