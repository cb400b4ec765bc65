#pragma once
// The control limits of a batch model's aligned trajectories, as the batch
// control charts draw them: from a table whose first row is the average
// trajectory and whose second its standard deviation, the average row
// (keeping its name), then average + 3 SD ("+3 Std. Dev.") when limitRows
// is 1 or more, then average - 3 SD ("-3 Std. Dev.") when it is 2. One
// place for the arithmetic, so that a chart and a printed series agree.
#include <memory>

class ProjectData;

std::unique_ptr<ProjectData> BatchControlLimits(const ProjectData& averageAndStdDev, int limitRows);
