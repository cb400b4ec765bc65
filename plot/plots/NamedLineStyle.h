#pragma once
// A named line style of the plot settings: the four keys "LimitLine",
// "LimitColor", "LimitLineWidth" and "LimitLineVisible" followed by the
// style's name ("Zero", "Cluster", "Dropline", "ErrorBar", "Regression",
// "Ellipse", or empty inside the named limit and ellipse entries).
class ConfigurationSection;
class Line;

// Found when the section has "LimitLine"+name: the line is then shown with
// the stored pattern, width (1 when absent) and colour (Black when absent).
bool ReadNamedLineStyle(const ConfigurationSection* section, const char* name, Line& line);
void WriteNamedLineStyle(ConfigurationSection* section, const char* name, const Line& line);
