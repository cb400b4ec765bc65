// Selection notifications: listeners hear every change in the order they
// were added, a listener stands in one subject's list at most once, and
// neither side is left pointing at the other after it dies. A pointer to a
// selection becomes null when the selection dies; copies of a selection
// start without listeners.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/seriesselection/SelectDataSeriesListener.h"
#include "project/seriesselection/SelectDataSeriesPointer.h"
#include "project/seriesselection/SelectDataSeriesSubject.h"
#include "spectral/WaveletOptions.h"

namespace {

// Stands in for the selection, which is the subject's only derived class.
class TestSelection : public SelectDataSeriesSubject {};

using Log = std::vector<std::string>;

// Writes "name:what" into a shared log for every callback.
class RecordingListener : public SelectDataSeriesListener {
public:
  RecordingListener(std::string name, Log* log) : name(std::move(name)), log(log) {}

  void OnChangedVectorType(ProjectVector::VectorTypeEnum type) override {
    Write("vector type " + std::to_string(type));
  }
  void OnChangedProjectData() override { Write("project data"); }
  void OnAddSeries(const ProjectVectorData& series) override {
    seenSeries = &series;
    Write("add series");
  }
  void OnTransformationTypeChanged(TransformationData::TransformationType type) override {
    Write("transformation " + std::to_string(type));
  }
  void OnWaveletOptionsChanged(const WaveletOptions& options) override {
    seenOptions = &options;
    Write("wavelet order " + std::to_string(options.GetWaveletOrder()));
  }
  void OnControlChartTypeChanged(ControlChartData::ControlChartType chart, ControlChart::ControlType control) override {
    Write("control chart " + std::to_string(chart) + " " + std::to_string(control));
  }
  void Disconnect() override {
    SelectDataSeriesListener::Disconnect();
    Write("disconnect");
  }

  const ProjectVectorData* seenSeries = nullptr;
  const WaveletOptions* seenOptions = nullptr;

private:
  void Write(const std::string& what) { log->push_back(name + ":" + what); }

  std::string name;
  Log* log;
};

// A selection pointer that also records what it hears.
class RecordingPointer : public SelectionPointer<TestSelection> {
public:
  RecordingPointer(std::string name, Log* log, TestSelection* selection)
      : SelectionPointer<TestSelection>(selection), name(std::move(name)), log(log) {}
  using SelectionPointer<TestSelection>::operator=;

  void OnChangedProjectData() override { log->push_back(name + ":project data"); }

private:
  std::string name;
  Log* log;
};

Log Heard(const Log& log, const std::string& what) {
  Log lines;
  for (const std::string& line : log)
    if (line.size() > 2 && line.substr(2) == what) lines.push_back(line.substr(0, 1));
  return lines;
}

class SelectDataSeriesNotificationsTest : public ::testing::Test {
protected:
  Log log;
  TestSelection selection;
  RecordingListener a{"A", &log};
  RecordingListener b{"B", &log};
  RecordingListener c{"C", &log};
};

TEST_F(SelectDataSeriesNotificationsTest, EveryChangeReachesTheListenersInTheOrderAdded) {
  selection.AddListener(&a);
  selection.AddListener(&b);
  selection.AddListener(&c);

  WaveletOptions options;
  options.SetWaveletOrder(6);
  // Only the address of the series matters here: the subject forwards the
  // caller's object untouched, and its class need not be complete to bind a
  // reference to it.
  alignas(std::max_align_t) unsigned char seriesStorage[16] = {};
  const ProjectVectorData& series = *reinterpret_cast<const ProjectVectorData*>(seriesStorage);

  struct Case {
    std::function<void(TestSelection&)> send;
    std::string heard;
  };
  const Case cases[] = {
      {[](TestSelection& s) { s.UpdateListeners(ProjectVector::ObservationsAndLoadings); }, "vector type 2"},
      {[](TestSelection& s) { s.UpdateProjectData(); }, "project data"},
      {[&series](TestSelection& s) { s.UpdateAddSeries(series); }, "add series"},
      {[](TestSelection& s) { s.UpdateTransformationTypeChanged(TransformationData::EWMA); }, "transformation 8"},
      {[&options](TestSelection& s) { s.UpdateWaveletOptionsChanged(options); }, "wavelet order 6"},
      {[](TestSelection& s) { s.UpdateControlChartTypeChanged(ControlChartData::Shewhart, ControlChart::MeanRange); },
       "control chart 1 " + std::to_string(ControlChart::MeanRange)},
  };
  for (const Case& item : cases) {
    log.clear();
    item.send(selection);
    EXPECT_EQ(log, (Log{"A:" + item.heard, "B:" + item.heard, "C:" + item.heard}));
  }
  for (const RecordingListener* listener : {&a, &b, &c}) {
    EXPECT_EQ(listener->seenSeries, &series);
    EXPECT_EQ(listener->seenOptions, &options);
  }
}

TEST_F(SelectDataSeriesNotificationsTest, AListenerStandsInTheListOnceAndKeepsItsPlace) {
  selection.AddListener(&a);
  selection.AddListener(&b);
  selection.AddListener(&a);
  EXPECT_EQ(a.GetSubject(), &selection);

  selection.UpdateProjectData();
  EXPECT_EQ(Heard(log, "project data"), (Log{"A", "B"}));
}

TEST_F(SelectDataSeriesNotificationsTest, RemovingDisconnectsAndSilences) {
  selection.AddListener(&a);
  selection.AddListener(&b);
  selection.RemoveListener(&a);
  EXPECT_EQ(a.GetSubject(), nullptr);
  EXPECT_EQ(Heard(log, "disconnect"), (Log{"A"}));

  // One that is not in the list is disconnected all the same.
  selection.RemoveListener(&c);
  EXPECT_EQ(Heard(log, "disconnect"), (Log{"A", "C"}));

  selection.UpdateProjectData();
  EXPECT_EQ(Heard(log, "project data"), (Log{"B"}));
}

TEST_F(SelectDataSeriesNotificationsTest, AnotherSubjectCannotDisconnectAListenerItDoesNotHold) {
  TestSelection other;
  selection.AddListener(&a);
  other.RemoveListener(&a);
  EXPECT_EQ(a.GetSubject(), &selection);
  EXPECT_TRUE(Heard(log, "disconnect").empty());

  // Still connected, so its death takes it out of the list and the
  // selection's later changes and death do not reach a freed listener.
  {
    RecordingListener shortLived("S", &log);
    selection.AddListener(&shortLived);
    other.RemoveListener(&shortLived);
  }
  selection.UpdateProjectData();
  EXPECT_EQ(Heard(log, "project data"), (Log{"A"}));
}

TEST_F(SelectDataSeriesNotificationsTest, JoiningAnotherSubjectLeavesTheFirst) {
  TestSelection other;
  selection.AddListener(&a);
  selection.AddListener(&b);
  other.AddListener(&a);
  EXPECT_EQ(a.GetSubject(), &other);
  EXPECT_EQ(Heard(log, "disconnect"), (Log{"A"}));

  selection.UpdateProjectData();
  other.UpdateListeners(ProjectVector::FLag);
  EXPECT_EQ(Heard(log, "project data"), (Log{"B"}));
  EXPECT_EQ(Heard(log, "vector type 4"), (Log{"A"}));

  // A pointer taken away by another subject loses its selection.
  SelectionPointer<TestSelection> pointer(&selection);
  other.AddListener(&pointer);
  EXPECT_EQ(pointer.Get(), nullptr);
  EXPECT_EQ(pointer.GetSubject(), &other);
}

TEST_F(SelectDataSeriesNotificationsTest, EndsOfLifeLeaveNothingDangling) {
  // The subject disconnects its listeners in list order when it dies.
  {
    TestSelection dying;
    dying.AddListener(&c);
    dying.AddListener(&a);
  }
  EXPECT_EQ(Heard(log, "disconnect"), (Log{"C", "A"}));
  EXPECT_EQ(a.GetSubject(), nullptr);
  EXPECT_EQ(c.GetSubject(), nullptr);

  // A listener that dies first leaves the list.
  log.clear();
  selection.AddListener(&a);
  {
    RecordingListener dying("D", &log);
    selection.AddListener(&dying);
    selection.AddListener(&b);
  }
  selection.UpdateProjectData();
  EXPECT_EQ(Heard(log, "project data"), (Log{"A", "B"}));
  selection.DisconnectListeners();
  EXPECT_EQ(Heard(log, "disconnect"), (Log{"A", "B"}));
  EXPECT_EQ(b.GetSubject(), nullptr);

  selection.UpdateProjectData();
  EXPECT_EQ(Heard(log, "project data"), (Log{"A", "B"}));
}

TEST_F(SelectDataSeriesNotificationsTest, CopiesOfSubjectsHaveNoListenersAndAssignmentKeepsTheTargets) {
  selection.AddListener(&a);
  TestSelection copy(selection);
  TestSelection target;
  target.AddListener(&b);
  target = selection;

  selection.UpdateProjectData();
  copy.UpdateListeners(ProjectVector::FLag);
  target.UpdateTransformationTypeChanged(TransformationData::Histogram);
  EXPECT_EQ(Heard(log, "project data"), (Log{"A"}));
  EXPECT_TRUE(Heard(log, "vector type 4").empty());
  EXPECT_EQ(Heard(log, "transformation 9"), (Log{"B"}));
}

TEST_F(SelectDataSeriesNotificationsTest, CopiedListenersJoinTheSourcesSubject) {
  selection.AddListener(&a);
  RecordingListener copy(a);  // logs under "A" too
  EXPECT_EQ(copy.GetSubject(), &selection);
  selection.UpdateProjectData();
  EXPECT_EQ(Heard(log, "project data"), (Log{"A", "A"}));

  // Assignment leaves the own subject for the source's. Through the base,
  // so that b keeps its own name in the log.
  SelectDataSeriesListener& target = b;
  TestSelection other;
  other.AddListener(&b);
  target = a;
  EXPECT_EQ(b.GetSubject(), &selection);
  log.clear();
  other.UpdateProjectData();
  selection.UpdateProjectData();
  EXPECT_EQ(log, (Log{"A:project data", "A:project data", "B:project data"}));

  // Self-assignment stays connected.
  target = b;
  EXPECT_EQ(b.GetSubject(), &selection);

  // Assigning an unconnected listener disconnects the target.
  target = c;
  EXPECT_EQ(b.GetSubject(), nullptr);
}

TEST_F(SelectDataSeriesNotificationsTest, APointerBecomesNullWhenItsSelectionDies) {
  auto dying = std::make_unique<TestSelection>();
  SelectionPointer<TestSelection> pointer(dying.get());
  SelectionPointer<TestSelection> copy(pointer);
  SelectionPointer<TestSelection> assigned;
  assigned = pointer;
  EXPECT_EQ(pointer.Get(), dying.get());
  EXPECT_EQ(copy.Get(), dying.get());
  EXPECT_EQ(assigned.Get(), dying.get());
  const SelectionPointer<TestSelection>& constPointer = pointer;
  EXPECT_EQ(constPointer.Get(), dying.get());
  EXPECT_EQ(static_cast<const TestSelection*>(constPointer), dying.get());
  EXPECT_EQ(constPointer.operator->(), dying.get());

  dying.reset();
  for (const auto* held : {&pointer, &copy, &assigned}) {
    EXPECT_EQ(held->Get(), nullptr);
    EXPECT_EQ(held->GetSubject(), nullptr);
  }
}

TEST_F(SelectDataSeriesNotificationsTest, APointerThatDiesFirstLeavesItsSelection) {
  selection.AddListener(&a);
  { RecordingPointer pointer("P", &log, &selection); }
  selection.UpdateProjectData();
  EXPECT_EQ(Heard(log, "project data"), (Log{"A"}));
}

TEST_F(SelectDataSeriesNotificationsTest, ReassigningAPointerMovesItBetweenSelections) {
  TestSelection other;
  RecordingPointer pointer("P", &log, &selection);
  selection.AddListener(&a);

  // Self-assignment keeps the selection.
  SelectionPointer<TestSelection>& self = pointer;
  self = pointer;
  EXPECT_EQ(pointer.Get(), &selection);

  // Re-assigning the held selection moves the pointer to the end of its list.
  pointer = &selection;
  selection.AddListener(&b);
  log.clear();
  selection.UpdateProjectData();
  EXPECT_EQ(Heard(log, "project data"), (Log{"A", "P", "B"}));

  pointer = &other;
  EXPECT_EQ(pointer.Get(), &other);
  log.clear();
  selection.UpdateProjectData();
  other.UpdateProjectData();
  EXPECT_EQ(log, (Log{"A:project data", "B:project data", "P:project data"}));

  pointer = nullptr;
  EXPECT_EQ(pointer.Get(), nullptr);
  EXPECT_EQ(pointer.GetSubject(), nullptr);
  log.clear();
  other.UpdateProjectData();
  EXPECT_TRUE(log.empty());
}

// The selection pointer is usable where the selection's class is not seen.
TEST(SelectDataSeriesPointerTest, HoldsNothingByDefault) {
  SelectDataSeriesPointer pointer;
  EXPECT_EQ(pointer.Get(), nullptr);
  EXPECT_EQ(pointer.GetSubject(), nullptr);
}

}  // namespace
