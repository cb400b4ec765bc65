#pragma once
// The progress of a PCA component's cross-validation rounds when they run
// side by side (in lockstep, or from the groups' Gram matrices): the bar
// measures the rounds' work over the range 0 .. groups, a group per unit
// with its rows round the first half and its columns round the second, and
// the text names the round where the bar stands. When the bar moves past
// several rounds at once (the rounds advance together), each is named on
// the way, in order, so that a watcher sees the rounds go by one after the
// other rather than the first and then the last. Only the thread that owns
// the progress object may call it.
class NCProgress;

class CVRoundProgress {
 public:
  // Names the rows round of the first group, the bar where it stands.
  CVRoundProgress(NCProgress* shown, int groups);

  // Moves the bar to value (clamped to 0 .. groups; never back) and names
  // every round it reaches on the way.
  void MoveTo(double value);

 private:
  void Name(int half) const;

  NCProgress* m_shown;
  int m_groups;
  int m_named = 0;  // the half-group (round) the text names
  double m_value = 0.0;
};
