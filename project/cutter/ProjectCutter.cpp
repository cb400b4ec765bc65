#include "project/cutter/ProjectCutter.h"

#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dataset/batch/RUSPData.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFile.h"
#include "streams/compound/CompoundFileServer.h"
#include "streams/compound/FileSync.h"
#include "streams/compound/SaveTemporary.h"
#include "streams/persist/UStreamBase.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "streams/source/PureCompoundFileStreamSource.h"
#include "utilities/Exception.h"
#include "utilities/files/NativePath.h"

namespace {

constexpr std::streamsize kCutterCopyBlock = 10240;
const char kCutterDendrogramPrefix[] = "Dendro_";
constexpr std::size_t kCutterDendrogramPrefixLength = sizeof kCutterDendrogramPrefix - 1;

bool IsCutterDendrogramStream(const char* name) {
  return std::strncmp(name, kCutterDendrogramPrefix, kCutterDendrogramPrefixLength) == 0;
}

[[noreturn]] void CutterFail(const std::string& text) { throw Exception(CString(text.c_str())); }

std::string CutterStreamName(const NCProject& project, NCProjectBase::StreamTypes type, int number) {
  return project.GetStreamName(type, number).GetString();
}

// The process's file-creation mask, read without changing it.
mode_t CutterUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "Umask:") == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  return 022;
}

// The path of the project file the source works on; empty when it has none.
std::string CutterProjectFile(const OvStreamSource* source) {
  if (source == nullptr) return std::string();
  if (const auto* compound = dynamic_cast<const CompundFileBase*>(source))
    if (const char* open = compound->GetCompoundFileName()) return open;
  return source->GetSourceFileName().GetString();
}

bool IsCutterFileEnciphered(const std::string& projectFile) {
  if (projectFile.empty() || CompoundFileServer::Find(projectFile.c_str()) == nullptr) return false;
  CompoundFile probe;  // shares the open file
  if (probe.Open(projectFile.c_str(), OvStreamE::ReadOnly) != OvStreamE::Ok) return false;
  const bool enciphered = probe.IsEncrypted();
  probe.Close();
  return enciphered;
}

// The compound file the reduced copy is written to: a new file beside its
// target that becomes the target only when complete, and is removed when
// the copy is abandoned.
class CutterOutputFile : public PureCompoundFileStreamSource {
public:
  CutterOutputFile(std::string target, std::string projectFile)
      : target(std::move(target)), projectFile(std::move(projectFile)) {}
  CutterOutputFile(const CutterOutputFile&) = delete;
  CutterOutputFile& operator=(const CutterOutputFile&) = delete;
  ~CutterOutputFile() override {
    m_compoundFile.Close();
    temp.Finish();
  }

  // A leading "." and a random suffix beside the target, recorded for the
  // project and the target: the next open of either removes it should a
  // stopped copy leave it.
  bool Create() {
    std::vector<std::string> owners{target};
    if (!projectFile.empty()) owners.push_back(projectFile);
    const int fd = temp.CreateBeside(filesync::DirectoryOf(target), FileName(), owners);
    if (fd < 0) return false;
    struct stat existing {};
    ::fchmod(fd, ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~CutterUmask()));
    ::close(fd);
    return Open(temp.Path().c_str(), false);
  }

  // Completes the new file, makes it durable and renames it over the target.
  bool Commit() {
    if (m_compoundFile.Close() != OvStreamE::Ok) return false;
    if (!filesync::SyncPath(temp.Path(), false)) return false;
    if (::rename(temp.Path().c_str(), target.c_str()) != 0) return false;
    filesync::SyncPath(filesync::DirectoryOf(target), true);
    temp.Finish();
    return true;
  }

private:
  std::string FileName() const {
    const std::string::size_type slash = target.find_last_of('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
  }

  std::string target;
  std::string projectFile;
  SaveTemporary temp;
};

// The X-residual averages of one model, kept for the copy.
struct CutterModelAverages {
  int model;
  NCDataVector<float> averages;
};

struct CutterPlan {
  std::set<std::string> excluded;
  std::vector<CutterModelAverages> averages;
  NCIntegralVector<unsigned long, 0> primaryVariables;
  std::unique_ptr<RUSPData> batchRecord;
};

void PlanPrimaryDatasetRemoval(NCProject& project, CutterPlan& plan) {
  NCDataSet* dataSet = project.GetDataSet(1);
  if (dataSet == nullptr) return;  // what cannot be loaded is left as it is
  plan.excluded.insert(CutterStreamName(project, NCProjectBase::DataSetStream, 1));
  plan.excluded.insert(CutterStreamName(project, NCProjectBase::AuxiliaryDataStream, 1));
  plan.primaryVariables = dataSet->GetVariableIDs(-1);
  plan.batchRecord = std::make_unique<RUSPData>(&project);
  plan.batchRecord->Add(dataSet);
  dataSet->DecrementUseCount();
}

void PlanResidualRemoval(NCProject& project, CutterPlan& plan) {
  const int count = project.GetNumModels();
  for (int index = 1; index <= count; ++index) {
    const int number = project.GetModelNumber(index);
    ProjectionModel* model = project.GetModel(number);
    // A model that cannot be read keeps its data: without it the averages
    // could not be made again.
    if (model == nullptr) continue;
    std::unique_ptr<ProjectionModel, void (*)(ProjectionModel*)> hold(
        model, [](ProjectionModel* m) { m->DecrementUseCount(); });
    NCDataMatrix<float> residuals;
    try {
      residuals = model->GetXResiduals(0, false, false, TriState::No, TriState::No);
    } catch (const NCError&) {
      // Residuals that cannot be computed: the model's data is already gone
      // (a cut copy cut again) and its stored averages are copied as they are.
      continue;
    }
    NCDataVector<float> averages(residuals.SizeColumns(), 0.0f);
    for (int column = 1; column <= residuals.SizeColumns(); ++column)
      averages(column, static_cast<float>(residuals.GetColumnMean(column)));
    plan.excluded.insert(CutterStreamName(project, NCProjectBase::WorksetDataStream, number));
    plan.averages.push_back({number, std::move(averages)});
  }
}

void PlanSecondaryDatasetRemoval(const NCProject& project, CutterPlan& plan) {
  const int count = project.GetNumDataSets();
  for (int index = 1; index <= count; ++index) {
    const int number = project.GetDataSetNumber(index);
    if (number == 1 || number < 1) continue;
    for (NCProjectBase::StreamTypes type :
         {NCProjectBase::DataSetStream, NCProjectBase::DataSetInfoStream, NCProjectBase::AuxiliaryDataStream})
      plan.excluded.insert(CutterStreamName(project, type, number));
  }
}

void CopyCutterStream(const NCProject& project, const OvStreamSource& from, const CutterOutputFile& to,
                      const char* name, const std::string& outputPath) {
  const std::string readError = "Could not read from the project '" + std::string(project.GetName().GetString()) + "'.";
  const std::string writeError = "Could not write to '" + outputPath + "'.";
  std::unique_ptr<std::istream> in(from.GetIStream(name));
  if (!in) CutterFail(readError);
  std::unique_ptr<std::ostream> out(to.GetOStream(name));
  if (!out) CutterFail(writeError);
  std::vector<char> block(static_cast<std::size_t>(kCutterCopyBlock));
  for (;;) {
    in->read(block.data(), kCutterCopyBlock);
    const std::streamsize got = in->gcount();
    if (in->bad()) CutterFail(readError);
    if (got > 0) out->write(block.data(), got);
    if (out->bad() || out->fail()) CutterFail(writeError);
    if (got < kCutterCopyBlock) break;
  }
  out->flush();
  if (out->bad() || out->fail()) CutterFail(writeError);
}

// Writes one persistent object to a new stream of the copy; false when the
// stream cannot be opened or written.
bool WriteCutterObject(const CutterOutputFile& to, const std::string& name, const UStreamBase& object) {
  std::unique_ptr<std::ostream> out(to.GetOStream(name.c_str()));
  if (!out) return false;
  *out << object;
  out->flush();
  return out->good();
}

void CutToNewFile(NCProject& project, const char* outputPath, bool removePredictionSet, bool removeSecondaryDatasets,
                  bool removeModelResiduals, bool removePrimaryDataset, bool removeDendrograms) {
  const std::string target = nativepath::Native(outputPath);
  const OvStreamSource* source = project.GetDataSource();
  if (source == nullptr) CutterFail("Could not read from the project '" + std::string(project.GetName().GetString()) + "'.");

  // Renaming the copy over the open project would replace it under its own
  // feet, whatever spelling of its name was given.
  const std::string projectFile = CutterProjectFile(source);
  struct stat mine {}, theirs {};
  if (!projectFile.empty() && ::stat(projectFile.c_str(), &mine) == 0 && ::stat(target.c_str(), &theirs) == 0 &&
      mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino)
    CutterFail("The reduced project cannot be written to '" + target + "': that is the project file that is open.");
  if (CompoundFileServer::Find(target.c_str()) != nullptr)
    CutterFail("The reduced project cannot be written to '" + target + "': that file is open.");
  // The copy is written in plain: an enciphered project's data would reach
  // the disk unenciphered.
  if (IsCutterFileEnciphered(projectFile))
    CutterFail("The project is enciphered; a reduced copy of it cannot be written.");

  CutterPlan plan;
  if (removePredictionSet) plan.excluded.insert(CutterStreamName(project, NCProjectBase::PredictionSetStream, 0));
  if (removeSecondaryDatasets) PlanSecondaryDatasetRemoval(project, plan);
  if (removePrimaryDataset) PlanPrimaryDatasetRemoval(project, plan);
  if (removeModelResiduals) PlanResidualRemoval(project, plan);

  CutterOutputFile out(target, projectFile);
  if (!out.Create()) CutterFail("The output file could not be opened.");

  // The names first: reading a stream may change what the source lists.
  std::vector<std::string> names;
  for (const char* name = source->GetFirstStreamName(); name != nullptr; name = source->GetNextStreamName())
    names.emplace_back(name);
  for (const std::string& name : names) {
    // The block file's own bookkeeping, which a source over the bare
    // compound file lists: the new file keeps its own.
    if (::strcasecmp(name.c_str(), BlockFile::FreeListName) == 0) continue;
    if (plan.excluded.count(name) != 0) continue;
    if (removeDendrograms && IsCutterDendrogramStream(name.c_str())) continue;
    CopyCutterStream(project, *source, out, name.c_str(), target);
  }

  for (const CutterModelAverages& kept : plan.averages)
    if (!WriteCutterObject(out, CutterStreamName(project, NCProjectBase::ModelXAveragesStream, kept.model),
                           kept.averages))
      throw NCError(CString("Could not remove model residuals."));
  if (plan.primaryVariables.Size() > 0 &&
      !WriteCutterObject(out, CutterStreamName(project, NCProjectBase::DataSetVariablesStream, 1),
                         plan.primaryVariables))
    CutterFail("Could not delete the primary dataset");
  if (plan.batchRecord) {
    std::unique_ptr<std::ostream> record(
        out.GetOStream(CutterStreamName(project, NCProjectBase::BatchInfoRecordStream, 0).c_str()));
    if (!record || !plan.batchRecord->WriteObject(*record) || !record->flush().good())
      CutterFail("Could not compact the file");
  }

  if (!out.Commit()) CutterFail("Could not write to '" + target + "'.");
}

void CutInPlace(NCProject& project, bool removePredictionSet, bool removeSecondaryDatasets, bool removeModelResiduals,
                bool removePrimaryDataset, bool removeDendrograms, bool refuseNewFileOptions) {
  if (refuseNewFileOptions && removeModelResiduals)
    CutterFail("Internal error.\nWhen model residuals are removed from a project, the result must be saved to a new "
               "project file.");
  if (refuseNewFileOptions && removePrimaryDataset)
    CutterFail("Internal error.\nWhen the primary dataset is removed from a project,the result must be saved to a "
               "new project file.");
  auto* source = dynamic_cast<CompoundFileStreamSource*>(project.GetDataSource());
  if (source == nullptr)
    CutterFail("Internal error.\nThe project that is to be compacted does not use the correct type of stream "
               "source.");

  if (removePredictionSet) project.SavePredSet(nullptr, false);
  if (removeSecondaryDatasets) {
    std::vector<int> numbers;
    const int count = project.GetNumDataSets();
    for (int index = 1; index <= count; ++index) {
      const int number = project.GetDataSetNumber(index);
      if (number != 1 && number >= 1) numbers.push_back(number);
    }
    for (int number : numbers) {
      project.DeleteDataSet(number, false);
      // The auxiliary data goes with a deleted dataset, as in a reduced
      // copy, so that a later dataset of the same number does not find it.
      const std::string dataSetStream = CutterStreamName(project, NCProjectBase::DataSetStream, number);
      const std::string auxiliary = CutterStreamName(project, NCProjectBase::AuxiliaryDataStream, number);
      if (!source->StreamExists(dataSetStream.c_str()) && source->StreamExists(auxiliary.c_str()))
        source->DeleteSource(auxiliary.c_str());
    }
  }
  if (removeDendrograms) {
    std::vector<std::string> dendrograms;
    for (const char* name = source->GetFirstStreamName(); name != nullptr; name = source->GetNextStreamName())
      if (IsCutterDendrogramStream(name)) dendrograms.emplace_back(name);
    for (const std::string& name : dendrograms) source->DeleteSource(name.c_str());
  }

  // The file itself changes only when the compacted copy replaces it.
  if (!project.Save()) CutterFail("The project could not be saved; its file was not compacted.");
  source->CompactCompoundFile();
}

}  // namespace

void ProjectCutter::CutProject(NCProject& project, const char* outputPath, bool removePredictionSet,
                               bool removeSecondaryDatasets, bool removeModelResiduals, bool removePrimaryDataset,
                               bool removeDendrograms, bool refuseNewFileOptions) {
  if (outputPath != nullptr && *outputPath != 0)
    CutToNewFile(project, outputPath, removePredictionSet, removeSecondaryDatasets, removeModelResiduals,
                 removePrimaryDataset, removeDendrograms);
  else
    CutInPlace(project, removePredictionSet, removeSecondaryDatasets, removeModelResiduals, removePrimaryDataset,
               removeDendrograms, refuseNewFileOptions);
}
