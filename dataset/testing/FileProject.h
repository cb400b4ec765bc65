#pragma once
// A test project whose streams live in a real project file: the small
// project of MemoryProject, with its stream source replaced by an open
// compound-file source. It saves datasets as a project does (the dataset
// into its stream of type 2, the summary into type 3) and loads them back
// from those streams.
#include <memory>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/dataset/NCDataSetInfo.h"
#include "dataset/testing/MemoryProject.h"
#include "streams/source/CompoundFileStreamSource.h"

class FileProject : public MemoryProject {
public:
  FileProject() = default;
  ~FileProject() override = default;

  // The source the project's streams go to; null falls back to the
  // in-memory one.
  void SetSource(OvStreamSource* fileSource) { m_fileSource = fileSource; }
  OvStreamSource* GetDataSource() override { return m_fileSource != nullptr ? m_fileSource : &source; }

  bool SaveDataSet(const NCDataSet* dataSet) const override {
    calls.savedDataSets.push_back(dataSet);
    OvStreamSource* target = const_cast<FileProject*>(this)->GetDataSource();
    bool ok = false;
    {
      std::unique_ptr<std::ostream> out(target->GetOStream(GetStreamName(DataSetStream, dataSet->GetNumber())));
      if (!out) return false;
      *out << *dataSet;
      ok = out->good();
    }
    if (!ok) return false;
    std::unique_ptr<std::ostream> summary(target->GetOStream(GetStreamName(DataSetInfoStream, dataSet->GetNumber())));
    if (!summary) return false;
    *summary << NCDataSetInfo(dataSet);
    return summary->good();
  }

  // A new dataset read from the project's streams; null when it cannot be
  // read. The caller holds its use count.
  NCDataSet* LoadDataSet(int number) {
    std::unique_ptr<std::istream> in(GetDataSource()->GetIStream(GetStreamName(DataSetStream, number)));
    if (!in) return nullptr;
    NCDataSet* dataSet = new NCDataSet(this, number);
    *in >> *dataSet;
    if (!in->good()) {
      dataSet->DecrementUseCount();
      return nullptr;
    }
    return dataSet;
  }

private:
  OvStreamSource* m_fileSource = nullptr;
};
