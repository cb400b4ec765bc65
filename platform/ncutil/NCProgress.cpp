/*
 * Turns positions reported in nested sub-ranges into positions in the outermost range and hands
 * them to one process-wide observer. Each object keeps a stack of levels: ToOutermost walks it
 * from the innermost outwards, and Report stores and publishes the result. The break flag, the
 * shown flag, the observer and the count of live objects are atomics shared by the whole process.
 * A requested break stays set, so each later poll returns false until ClearBreak or a new
 * outermost object resets it.
 */
#include "platform/ncutil/NCProgress.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<bool> g_break{false};
std::atomic<bool> g_shown{false};
// Counts live objects across all threads; the constructor clears g_break only on the step from 0
// to 1.
std::atomic<int> g_alive{0};
std::atomic<NCProgressObserver*> g_observer{nullptr};

NCProgressObserver* Observer() { return g_observer.load(std::memory_order_acquire); }

}  // namespace

NCProgressObserver::~NCProgressObserver() = default;
// The empty bodies let an observer override just the events it wants.
void NCProgressObserver::Started(const NCProgress&) {}
void NCProgressObserver::Finished(const NCProgress&) {}
void NCProgressObserver::TextChanged(const NCProgress&, const char*) {}
void NCProgressObserver::RangeChanged(const NCProgress&, float, float) {}
void NCProgressObserver::ValueChanged(const NCProgress&, float, float) {}
void NCProgressObserver::Spun(const NCProgress&, int) {}
void NCProgressObserver::SpinEnded(const NCProgress&) {}
void NCProgressObserver::VisibilityChanged(bool) {}

NCProgress::NCProgress(const char* text, float from, float to, bool canBreak, bool showAtOnce,
                       bool askOnBreak, const char* breakQuestion)
    : m_text(text ? text : ""),
      m_breakQuestion(breakQuestion ? breakQuestion : ""),
      m_canBreak(canBreak),
      m_showAtOnce(showAtOnce),
      m_askOnBreak(askOnBreak),
      m_levels{{from, to, from, to}},
      m_value(from) {
  // A break meant for an earlier computation must not stop this one; a
  // nested progress object belongs to the computation already running.
  if (g_alive.fetch_add(1) == 0) g_break.store(false);
  if (NCProgressObserver* o = Observer()) o->Started(*this);
}

NCProgress::~NCProgress() {
  // Told before the members are destroyed, so the observer can still read the text and range.
  if (NCProgressObserver* o = Observer()) o->Finished(*this);
  g_alive.fetch_sub(1);
}

// Example: with an outermost range of 0 to 100 and a sub-range pushed as 20 to 40, the value 50
// lies halfway, so it becomes 20 + 0.5 * 20 = 30.
float NCProgress::ToOutermost(float value) const {
  double v = value;
  // Stops before index 0, since the root level has no enclosing range to map into.
  for (size_t k = m_levels.size(); k-- > 1;) {
    const Level& l = m_levels[k];
    const double span = static_cast<double>(l.inTo) - l.inFrom;
    // A range of zero width would divide by zero; its values land at the start of the sub-range
    // instead.
    const double t = span != 0.0 ? (v - l.inFrom) / span : 0.0;
    v = l.outFrom + t * (static_cast<double>(l.outTo) - l.outFrom);
  }
  return static_cast<float>(v);
}

void NCProgress::Report(float outermost) {
  m_value = outermost;
  if (NCProgressObserver* o = Observer()) {
    const Level& root = m_levels.front();
    const double span = static_cast<double>(root.inTo) - root.inFrom;
    // Also works for a falling range: from 100 to 0, the position 75 gives -25 / -100 = 0.25. The
    // fraction is clamped to 0 to 1, while the position itself is stored and passed on unclamped.
    double fraction = span != 0.0 ? (outermost - root.inFrom) / span : 0.0;
    if (!std::isfinite(fraction)) fraction = 0.0;
    fraction = fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
    o->ValueChanged(*this, outermost, static_cast<float>(fraction));
  }
}

void NCProgress::SetRange(float from, float to) {
  Level& inner = m_levels.back();
  inner.inFrom = from;
  inner.inTo = to;
  // A nested level keeps its place in the enclosing range and only changes the scale of its
  // values; the root's two ranges must stay equal.
  if (m_levels.size() == 1) {
    inner.outFrom = from;
    inner.outTo = to;
    if (NCProgressObserver* o = Observer()) o->RangeChanged(*this, from, to);
  }
}

bool NCProgress::SetValue(float value) {
  Report(ToOutermost(value));
  return !IsBreakPressed();
}

void NCProgress::SetText(const char* text) {
  m_text = text ? text : "";
  if (NCProgressObserver* o = Observer()) o->TextChanged(*this, m_text.c_str());
}

bool NCProgress::PushSubRange(float from, float to) {
  const Level& outer = m_levels.back();
  // Taking over the enclosing level's input range lets a routine report the same values whether or
  // not it runs inside a sub-range.
  m_levels.push_back({from, to, outer.inFrom, outer.inTo});
  Report(ToOutermost(m_levels.back().inFrom));
  return !IsBreakPressed();
}

bool NCProgress::PopSubRange() {
  if (m_levels.size() > 1) {
    // outTo is measured in the enclosing level, so it is read before the pop and mapped through
    // the levels that remain.
    const float end = m_levels.back().outTo;
    m_levels.pop_back();
    // The sub-range is finished: the display stands at its end.
    Report(ToOutermost(end));
  }
  return !IsBreakPressed();
}

bool NCProgress::NextSpin() {
  // Steps count from 1 and start again after SpinDone.
  ++m_spin;
  if (NCProgressObserver* o = Observer()) o->Spun(*this, m_spin);
  return !IsBreakPressed();
}

void NCProgress::SpinDone() {
  m_spin = 0;
  if (NCProgressObserver* o = Observer()) o->SpinEnded(*this);
}

bool NCProgress::IsBreakPressed() const { return g_break.load(std::memory_order_acquire); }

float NCProgress::GetValue() const { return m_value; }

void NCProgress::Show() {
  g_shown.store(true);
  if (NCProgressObserver* o = Observer()) o->VisibilityChanged(true);
}

void NCProgress::Hide() {
  g_shown.store(false);
  if (NCProgressObserver* o = Observer()) o->VisibilityChanged(false);
}

bool NCProgress::IsShown() { return g_shown.load(); }

void NCProgress::RequestBreak() { g_break.store(true, std::memory_order_release); }

void NCProgress::ClearBreak() { g_break.store(false, std::memory_order_release); }

bool NCProgress::IsBreakRequested() { return g_break.load(std::memory_order_acquire); }

NCProgressObserver* NCProgress::SetObserver(NCProgressObserver* observer) {
  return g_observer.exchange(observer, std::memory_order_acq_rel);
}
