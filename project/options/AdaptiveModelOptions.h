#pragma once
// The user's choices for predicting adaptively with one model: the initial
// forgetting factor lambda, whether lambda follows the data and within which
// bounds, which variables adapt, and whether a separate project with the
// centre vectors is made. Stored as record "ADMO" version 1 with a named
// directory, so that entries missing in a file keep their defaults.
#include <iosfwd>
#include <memory>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

template <typename T>
class NCDataMatrix;
template <typename T>
class NCDataVector;
class ColumnTerms;
class AdaptiveModelOptions;

// Makes the separate project of centre vectors; supplied by the caller of
// an adaptive prediction, which calls it once.
class CreateOffsetProject {
public:
  CreateOffsetProject() = default;
  // Nothing to copy: a creator is a behaviour, not a value.
  CreateOffsetProject(const CreateOffsetProject&) {}
  CreateOffsetProject& operator=(const CreateOffsetProject&) { return *this; }
  virtual ~CreateOffsetProject() = default;
  virtual void Create(const AdaptiveModelOptions& options, const NCDataMatrix<float>& offsets,
                      const NCDataVector<float>& offset) = 0;
};

class AdaptiveModelOptions : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  AdaptiveModelOptions();
  AdaptiveModelOptions(const AdaptiveModelOptions& other);
  AdaptiveModelOptions& operator=(const AdaptiveModelOptions& other);
  ~AdaptiveModelOptions() override;

  // The adaptation itself: lambda, the adapted terms and the automatic
  // lambda settings. The offset project and the pipe flag are how the
  // result is used, not what it is.
  bool operator==(const AdaptiveModelOptions& other) const;
  bool operator!=(const AdaptiveModelOptions& other) const { return !(*this == other); }

  float GetLambda() const { return lambda; }
  void SetLambda(float value) { lambda = value; }
  bool GetCreateOffsetProject() const { return createOffsetProject; }
  void SetCreateOffsetProject(bool value) { createOffsetProject = value; }
  bool GetOpenOffsetProject() const { return openOffsetProject; }
  void SetOpenOffsetProject(bool value) { openOffsetProject = value; }
  CString GetOffsetProjectPath() const { return offsetProjectPath; }
  void SetOffsetProjectPath(const char* path) { offsetProjectPath = path != nullptr ? path : ""; }
  const ColumnTerms& GetSelectedColumnTerms() const { return *selectedColumnTerms; }
  void SetSelectedColumnTerms(const ColumnTerms& terms);
  CreateOffsetProject* GetOffsetProjectCreator() const { return offsetProjectCreator; }
  void SetOffsetProjectCreator(CreateOffsetProject* creator) { offsetProjectCreator = creator; }
  bool GetAutoAdaptiveLambda() const { return autoAdaptiveLambda; }
  void SetAutoAdaptiveLambda(bool value) { autoAdaptiveLambda = value; }
  int GetAutoAdaptiveUpdateIntervall() const { return autoAdaptiveIntervall; }
  void SetAutoAdaptiveIntervall(int value) { autoAdaptiveIntervall = value; }
  bool GetIsModifyPipe() const { return isModifyPipe; }
  void SetIsModifyPipe(bool value) { isModifyPipe = value; }
  float GetAutoAdaptiveMinLambda() const { return autoAdaptiveMinLambda; }
  void SetAutoAdaptiveMinLambda(float value) { autoAdaptiveMinLambda = value; }
  float GetAutoAdaptiveMaxLambda() const { return autoAdaptiveMaxLambda; }
  void SetAutoAdaptiveMaxLambda(float value) { autoAdaptiveMaxLambda = value; }

  // A readable summary, one setting a line.
  CString ToString() const;

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }
  bool UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  float lambda = 0.1f;
  bool createOffsetProject = false;
  bool openOffsetProject = true;
  CString offsetProjectPath;
  std::unique_ptr<ColumnTerms> selectedColumnTerms;
  CreateOffsetProject* offsetProjectCreator = nullptr;  // not owned, not stored
  bool autoAdaptiveLambda = false;
  int autoAdaptiveIntervall = 10;
  bool isModifyPipe = false;  // not stored
  float autoAdaptiveMinLambda = 0.0f;
  float autoAdaptiveMaxLambda = 1.0f;
  bool adaptiveOptionsStarted = false;
};
