/*
 * Turns marker calls into reads and writes of numbered chart properties, with m_which choosing
 * between the x and y numbers. Only the x marker has an attachment, kept in property 20992:
 * AttachDataIndex sets it to 1 and SetValue to 2.
 */
#include "plot/chart/xrt2d/XrtMarker.h"

#include "plot/chart/xrt2d/XrtProperties.h"
#include "plot/chart/xrt2d/XrtStyles.h"

// Any nonzero which means the y marker.
XrtMarker::XrtMarker(int chart, int which) : m_chart(chart), m_which(which == 0 ? 0 : 1) {}
XrtMarker::~XrtMarker() = default;

bool XrtMarker::IsVisible() { return xrt::GetBool(m_chart, m_which == 0 ? 263 : 264); }
void XrtMarker::SetVisible(bool visible) { xrt::SetInt(m_chart, m_which == 0 ? 263 : 264, visible ? 1 : 0); }
bool XrtMarker::IsShownOnTop() const { return xrt::GetBool(m_chart, 3630); }

Line& XrtMarker::GetLine() {
  if (!m_line) m_line = std::make_unique<XrtLine>(m_chart, m_which == 0 ? 1029 : 1030);
  return *m_line;
}

int XrtMarker::GetAttachType() const {
  if (m_which != 0) return 0;
  return xrt::GetInt(m_chart, 20992) == 1 ? 1 : 0;
}

bool XrtMarker::GetAttachDataIndex(int* set, int* point) const {
  if (GetAttachType() != 1) return false;
  // The control counts from 0 and the model from 1, so a stored 2 is set 3.
  if (set) *set = xrt::GetInt(m_chart, 2308) + 1;
  if (point) *point = xrt::GetInt(m_chart, 2309) + 1;
  return true;
}

void XrtMarker::AttachDataIndex(int set, int point) {
  if (m_which != 0) return;
  xrt::SetInt(m_chart, 20992, 1);
  xrt::SetInt(m_chart, 2308, set - 1);
  xrt::SetInt(m_chart, 2309, point - 1);
}

void XrtMarker::SetValue(double value) {
  // Ends an attachment to a data point; GetAttachType then returns 0.
  if (m_which == 0) xrt::SetInt(m_chart, 20992, 2);
  xrt::SetReal(m_chart, m_which == 0 ? 1807 : 1808, value);
}
