/*
 * Computes statistics of the active model and has the general list lay them out as columns. Build
 * turns the remembered class names into class numbers of the active model; Compute then creates
 * and fetches the requests, and touches the data series when every fetch has succeeded. Later
 * updates enter through Refill, which lays the present series out again while the model number is
 * the one last recorded and goes through Build otherwise. Loading settings bypasses that check,
 * because the stored series has to be shown as it was read.
 */
#include "app/lists/DescriptiveStatisticsListInterface.h"

#include <algorithm>
#include <memory>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "platform/win/MessageBox.h"
#include "platform/window/WinDefs.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"

namespace {

// Requests are added to the series in this order, so p-values come first when the model has them.
const char* const kStatisticNames[] = {"pValues", "VarAvg", "StdDev", "N"};

std::shared_ptr<OzmiraModel> StatisticsModel() {
  OzmiraProject* project = GetCurrentProject(false);
  return project != nullptr ? project->GetActiveModel() : nullptr;
}

// Decides whether classes and p-values take part. Both ends of the range count, and a null model
// gives false.
bool IsDiscriminantStatisticsModel(const std::shared_ptr<OzmiraModel>& model) {
  if (!model) return false;
  const int type = model->GetModelType();
  return type >= 80 && type <= 95;
}

}  // namespace

DescriptiveStatisticsListInterface::DescriptiveStatisticsListInterface() : OzmiraGeneralListInterface(nullptr) {}

// Class numbers are positions in the model's class list counted from 1, so they have to be looked
// up again for each model. With classes A, B, C and the remembered names C and X, the choice
// becomes 3 alone, as X is not found. For other models the choice stays empty.
void DescriptiveStatisticsListInterface::Build() {
  std::shared_ptr<OzmiraModel> model = StatisticsModel();
  m_chosenClasses.clear();
  if (IsDiscriminantStatisticsModel(model)) {
    model->GetObservationClasses();
    const std::vector<CString> classes = model->GetClasses(false);
    for (const CString& name : m_chosenClassNames) {
      const auto at = std::find(classes.begin(), classes.end(), name);
      if (at != classes.end()) m_chosenClasses.push_back(static_cast<int>(at - classes.begin()) + 1);
    }
    // When no remembered name fits, the first classes are taken, at most four. A model without
    // classes still gets number 1, so the choice for a discriminant model is not empty.
    if (m_chosenClasses.empty())
      for (int k = 1; k <= 4 && k <= static_cast<int>(classes.size()); ++k) m_chosenClasses.push_back(k);
    if (m_chosenClasses.empty()) m_chosenClasses.push_back(1);
  }
  Compute();
}

// The names are stored beside the numbers so that Build can find the same classes again later; a
// number outside the class list has no name to store. An unchanged choice returns before anything
// is computed.
void DescriptiveStatisticsListInterface::SetClasses(const std::vector<int>& classes) {
  if (classes == m_chosenClasses) return;
  m_chosenClasses = classes;
  m_chosenClassNames.clear();
  if (std::shared_ptr<OzmiraModel> model = StatisticsModel()) {
    model->GetObservationClasses();
    const std::vector<CString> names = model->GetClasses(false);
    for (int k : classes)
      if (k >= 1 && k <= static_cast<int>(names.size())) m_chosenClassNames.push_back(names[static_cast<std::size_t>(k - 1)]);
  }
  Compute();
}

void DescriptiveStatisticsListInterface::Compute() {
  std::shared_ptr<OzmiraModel> model = StatisticsModel();
  const bool discriminant = IsDiscriminantStatisticsModel(model);
  // Each ResetOff needs its ResetOn, which is why the catch below calls it before passing the
  // exception on.
  ResetOff();
  m_modelNumber = model ? model->GetModelNumber() : 0;
  std::vector<std::unique_ptr<OzProjectData>> requests;
  for (const char* name : kStatisticNames) {
    const bool isPValues = std::string(name) == "pValues";
    if (isPValues && !discriminant) continue;
    std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create(name));
    if (!request) continue;
    request->mIndexes2 = m_chosenClasses;
    // A statistic the model cannot give ends the computation here, before
    // the list changes.
    try {
      request->GetData();
    } catch (...) {
      ResetOn();
      throw;
    }
    requests.push_back(std::move(request));
  }
  // Has to be read before ClearGroup: visibility is kept by the series being replaced, and
  // IsStatisticShown answers true for a name it does not find.
  std::vector<CString> hidden;
  for (const char* name : kStatisticNames)
    if (!IsStatisticShown(name)) hidden.emplace_back(name);

  OzDataSeries* series = GetDataSeries();
  std::unique_ptr<OzDataSeries> fresh;
  if (series != nullptr) {
    series->ClearGroup(0);
  } else {
    // The local pointer owns a new series until it is filled, so an exception while requests are
    // added does not leak it.
    fresh = std::make_unique<OzDataSeries>(OzDataSeries::List, nullptr);
    series = fresh.get();
  }
  if (OzProjectData* axis = OzProjectDataRegistry::Instance().Create("Num")) {
    axis->mbConnectedProject = GetProjectSource();
    series->SetXAxisSeries(0, axis);
  }
  for (auto& request : requests) series->AddSeries(request.release(), 0);
  if (fresh) SetDataSeries(fresh.release());
  // Without a single request the list drops its series. The local pointer may then dangle, so the
  // loop below asks for the current series each time.
  if (GetDataSeries() != nullptr && GetDataSeries()->GetSeriesCount(0) == 0) SetDataSeries(nullptr);
  for (const CString& name : hidden) {
    OzDataSeries* current = GetDataSeries();
    if (current == nullptr) break;
    for (int i = 0; i < current->GetSeriesCount(0); ++i)
      if (current->GetSeries(0, i)->GetName().CompareNoCase(name) == 0) current->SetSeriesVisible(i, false);
  }
  OzmiraGeneralListInterface::Refill();
  ResetOn();
}

void DescriptiveStatisticsListInterface::ShowStatisticsColumn(const char* name, bool show) {
  OzDataSeries* series = GetDataSeries();
  if (series == nullptr || name == nullptr) return;
  for (int i = 0; i < series->GetSeriesCount(0); ++i)
    if (series->GetSeries(0, i)->GetName().CompareNoCase(name) == 0) series->SetSeriesVisible(i, show);
  Refill();
}

bool DescriptiveStatisticsListInterface::IsStatisticShown(const char* name) const {
  OzDataSeries* series = const_cast<DescriptiveStatisticsListInterface*>(this)->GetDataSeries();
  if (series == nullptr || name == nullptr) return true;
  for (int i = 0; i < series->GetSeriesCount(0); ++i)
    if (series->GetSeries(0, i)->GetName() == name) return series->IsSeriesVisible(i);
  return true;
}

void DescriptiveStatisticsListInterface::Refill() {
  // The general ReadSettings calls this override once the stored series is in place. Going on to
  // the model check could run Build, which would replace that series with a newly computed one.
  if (m_readingSettings) {
    OzmiraGeneralListInterface::Refill();
    return;
  }
  try {
    std::shared_ptr<OzmiraModel> model = StatisticsModel();
    if (model && model->GetModelNumber() == m_modelNumber) OzmiraGeneralListInterface::Refill();
    else Build();
  } catch (const Exception& e) {
    // After closing the frame, the handler works with the exception and a local string and touches
    // no member of the list.
    CloseFrame();
    CString message(e.Why());
    message += "\nThe list has been closed.";
    OvMessageBox(nullptr, message, nullptr, MB_OK | MB_ICONERROR);
  }
}

void DescriptiveStatisticsListInterface::ReadSettings(ConfigurationSection& section) {
  m_readingSettings = true;
  try {
    OzmiraGeneralListInterface::ReadSettings(section);
  } catch (...) {
    m_readingSettings = false;
    throw;
  }
  m_readingSettings = false;
  // Compute gives each request the same class numbers, so the first one is enough to restore the
  // choice.
  if (OzDataSeries* series = GetDataSeries())
    if (series->GetSeriesCount(0) > 0) m_chosenClasses = series->GetSeries(0, 0)->mIndexes2;
  if (std::shared_ptr<OzmiraModel> model = StatisticsModel()) m_modelNumber = model->GetModelNumber();
  OzmiraGeneralListInterface::Refill();
}
