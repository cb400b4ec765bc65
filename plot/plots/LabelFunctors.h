#pragma once
// Function objects the 2D plot walks its chart labels with: give every label
// a font and text colour, store the labels that have a unique name, collect
// the positions of labels by name prefix, and find the label under a pixel.
#include <vector>

#include "plot/chart/ChartModel.h"

class ConfigurationSection;

class SetLabelDefaultFontFunctor : public ChartLabelFunctor {
public:
  SetLabelDefaultFontFunctor(const LOGFONT& font, COLORREF colour) : m_font(font), m_colour(colour) {}
  void operator()(BaseChartLabel& label) override;

private:
  LOGFONT m_font;
  COLORREF m_colour;
};

// Writes the look of each label with a unique name into the "Label" entry
// of the "NamedLabels" section whose "Name" is that name (a new entry at
// count + 1 when there is none).
class SaveUniqueLabelsFunctor : public ChartLabelFunctor {
public:
  explicit SaveUniqueLabelsFunctor(ConfigurationSection* named) : m_named(named) {}
  void operator()(BaseChartLabel& label) override;

private:
  ConfigurationSection* m_named;
};

// Collects the positions (from 1, in the order visited) of the labels whose
// name starts with the prefix.
class FindUserAddedLabelsFunctor : public ChartLabelFunctor {
public:
  FindUserAddedLabelsFunctor(std::vector<int>& positions, const CString& prefix)
      : m_positions(positions), m_prefix(prefix) {}
  void operator()(BaseChartLabel& label) override;

private:
  std::vector<int>& m_positions;
  CString m_prefix;
  int m_next = 1;
};

// True for a label whose rectangle holds the pixel; for the labels of a
// 2D and of a 3D chart.
class PixelChartLabelFinder : public ChartLabelFinder, public Chart3DLabelFinder {
public:
  explicit PixelChartLabelFinder(const CPoint& pixel) : m_x(pixel.x), m_y(pixel.y) {}
  bool operator()(const BaseChartLabel& label) override;
  bool operator()(const Chart3DLabel& label) override {
    return (*this)(static_cast<const BaseChartLabel&>(label));
  }

private:
  int m_x, m_y;
};

// Copies the look of the first label attached at data coordinates of a 3D
// chart into a label of its own (the property pages read it there).
class FindChart3DLabelFunctor : public Chart3DLabelFunctor {
public:
  FindChart3DLabelFunctor();
  void operator()(Chart3DLabel& label) override;
  bool IsFound() const { return m_found; }
  Chart3DLabel& GetLabel() { return m_label; }

private:
  Chart3DLabel m_label;
  bool m_found = false;
};
