#pragma once
// Orders two columns of a series table for FreeSort.
class ProjectData;

class ProjectDataCompare {
public:
  virtual ~ProjectDataCompare() = default;
  // True when column i (1-based) must come before column j.
  virtual bool Compare(const ProjectData* table, int i, int j) const = 0;
};
