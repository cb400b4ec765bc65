#pragma once
// Progress of a long computation over a range of values, with nested
// sub-ranges and polling of a break request.
//
// A computation reports positions in its current range; PushSubRange maps
// the next positions into a part [from, to] of the enclosing range, so that
// a routine that reports over its own full range can run as one step of a
// larger one. What is shown is left to an observer (the progress window of
// the program, a command-line printer, a test): every change is passed to
// the observer installed with SetObserver, with the position mapped back to
// the outermost range of its progress object.
//
// The break request is process-wide and may be set from any thread (the
// user's Break button, a signal handler, a test); the computation sees it
// at its next SetValue, NextSpin, sub-range change or IsBreakPressed.
#include <string>
#include <vector>

class NCProgress;

class NCProgressObserver {
public:
  virtual ~NCProgressObserver();
  // A progress object was created / destroyed.
  virtual void Started(const NCProgress& progress);
  virtual void Finished(const NCProgress& progress);
  virtual void TextChanged(const NCProgress& progress, const char* text);
  // The outermost range of the progress object.
  virtual void RangeChanged(const NCProgress& progress, float from, float to);
  // value is in the outermost range; fraction is its place in it, 0 to 1.
  virtual void ValueChanged(const NCProgress& progress, float value, float fraction);
  virtual void Spun(const NCProgress& progress, int step);
  virtual void SpinEnded(const NCProgress& progress);
  // The display was shown or hidden through NCProgress::Show and Hide.
  virtual void VisibilityChanged(bool visible);
};

class NCProgress {
public:
  // text: what is being done; from, to: the range of the values reported;
  // canBreak: whether a Break button is offered; showAtOnce: show without
  // the usual delay; askOnBreak: confirm a break with breakQuestion. The
  // flags are handed to the observer; the break request is honoured
  // whatever they say, so that a computation can always be stopped.
  NCProgress(const char* text, float from, float to, bool canBreak = true,
             bool showAtOnce = false, bool askOnBreak = false,
             const char* breakQuestion = nullptr);
  ~NCProgress();
  NCProgress(const NCProgress&) = delete;
  NCProgress& operator=(const NCProgress&) = delete;

  // The range of the innermost level (the object's own range outside any
  // sub-range).
  void SetRange(float from, float to);
  // A position in the innermost level; false when a break was requested.
  bool SetValue(float value);
  void SetText(const char* text);
  // Maps the next values into [from, to] of the current level; inside it,
  // values are measured against the same range as the enclosing level.
  bool PushSubRange(float from, float to);
  bool PopSubRange();
  // Indeterminate progress.
  bool NextSpin();
  void SpinDone();
  bool IsBreakPressed() const;
  // The last position, in the outermost range.
  float GetValue() const;

  const std::string& GetText() const { return m_text; }
  const std::string& GetBreakQuestion() const { return m_breakQuestion; }
  float GetFrom() const { return m_levels.front().inFrom; }
  float GetTo() const { return m_levels.front().inTo; }
  int GetSubRangeDepth() const { return static_cast<int>(m_levels.size()) - 1; }
  bool CanBreak() const { return m_canBreak; }
  bool ShowAtOnce() const { return m_showAtOnce; }
  bool AskOnBreak() const { return m_askOnBreak; }

  // Display control of the whole process.
  static void Show();
  static void Hide();
  static bool IsShown();

  // Break requests, from any thread. A new outermost progress object (no
  // other one alive) starts with the request cleared.
  static void RequestBreak();
  static void ClearBreak();
  static bool IsBreakRequested();

  // Installs the observer that receives every change (null: none); returns
  // the previous one. Not owned. Meant to be set while no computation runs.
  static NCProgressObserver* SetObserver(NCProgressObserver* observer);

private:
  struct Level {
    float outFrom, outTo;  // where this level lies in the enclosing level
    float inFrom, inTo;    // the range of the values reported at this level
  };
  float ToOutermost(float value) const;
  void Report(float outermost);

  std::string m_text;
  std::string m_breakQuestion;
  bool m_canBreak;
  bool m_showAtOnce;
  bool m_askOnBreak;
  std::vector<Level> m_levels;
  float m_value;
  int m_spin = 0;
};
