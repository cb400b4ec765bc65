// The language strings of the series tables.
#include "platform/win/Resources.h"

namespace {

const OvStringResource kSeriesTableStrings[] = {
    {10283, "AdjustRows: Wrong size of arguments"},
};

// The count is computed from the array, so a new entry needs no change here; the array must stay
// defined above.
const OvStringResourceRegistrar kRegisterSeriesTableStrings(kSeriesTableStrings,
                                                            sizeof kSeriesTableStrings /
                                                                sizeof kSeriesTableStrings[0]);

}  // namespace
