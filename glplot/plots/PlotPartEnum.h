#pragma once
// The parts of a plot a mouse position can lie on, with their names.

namespace OvPlot {

class PlotPartEnum {
public:
  enum Part { Nothing = 0, Cube = 1, Header = 2, Footer = 3, Legend = 4, AxisPart = 5, AxisX = 6, AxisY = 7,
              AxisZ = 8, Region = 9, Labels = 10, Symbols = 11 };
  // Null for a value outside the table.
  static const char* ToString(Part part);
  // Exact, case-sensitive; Nothing for any other text.
  static Part FromString(const char* name);
};

}  // namespace OvPlot
