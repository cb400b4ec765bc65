#pragma once
// The stages of a run from the command line (reading the data file,
// checking it, building the dataset, fitting, cross-validation, the
// report): each stage's name on the progress line while it lasts, and the
// points at which a break asked for meanwhile (Ctrl-C) ends the run.
//
// One RunProgress lives for the whole run, so that the break request of
// a Ctrl-C given between two computations is not cleared by the next one's
// progress (a new outermost progress starts with the request cleared).
// Stages name themselves on it; a stage that begins after a break was
// asked for throws CancelException instead, as does CheckRunBreak.
#include <memory>
#include <string>

class NCProgress;

class RunProgress {
public:
  RunProgress();
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  // The one alive, or null.
  static RunProgress* Current();
  // The name of the stage in course, or of the last one begun.
  const std::string& StageName() const { return m_stage; }

private:
  friend class RunStage;
  std::unique_ptr<NCProgress> m_progress;
  std::string m_stage;
  RunProgress* m_previous = nullptr;
};

class RunStage {
public:
  // Throws CancelException when a break was asked for. Without a
  // RunProgress the stage only checks.
  explicit RunStage(const char* name);
  RunStage(const RunStage&) = delete;
  RunStage& operator=(const RunStage&) = delete;
};

// Throws CancelException when a break was asked for.
void CheckRunBreak();

// The one-line reason a run ended by a break gives, with the stage in
// course: "Cancelled while fitting the model."
std::string CancelledRunReason();
