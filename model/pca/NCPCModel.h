#pragma once
// The principal components model of a workset: components extracted one at
// a time from the scaled X block by the PCA kernel, each optionally
// cross-validated, and judged by the PCA significance rules that decide how
// far the automatic fit goes. Beside what every model keeps it holds the
// cross-validated Q2 of every X variable per component (and its cumulative
// form), the cross-validation groups of the variables, and the live kernel
// between components (rebuilt on demand, never stored).
#include <memory>

#include "model/projection/OnionModel.h"

class NCPCA;

// Through it the project's cross-validation group settings set the groups
// of the variables.
class CVGroups_NCPCModelAccess {
public:
  virtual ~CVGroups_NCPCModelAccess() = default;
  virtual void SetVariableCVVector(const NCIntegralVector<int, -99>& groups, int count) = 0;
};

class NCPCModel : public OnionModel, public CVGroups_NCPCModelAccess {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  NCPCModel(int modelNumber, ModelProject* project, const NCModelOptions* options);
  // The copy has its own kernel and Q2VX stores.
  NCPCModel(const NCPCModel& other);
  ~NCPCModel() override;

  // The stored verdict on component a (the override below judges the newest).
  using ProjectionModel::GetSignificance;

  void Clear() override;
  NCIntegralVector<int, -99> GetObservationCVGroupsVector() const override;
  NCPredictions* Predict(PSData* data, const char* title) const override;
  void SetModelOptions(const NCModelOptions* options) override;
  bool NextComponent(NCProgress* progress, bool suppressAnnouncement, bool second) override;
  // The kernel's iterations of its last component; 0 without kernel.
  virtual int GetIterationsUsed() const;
  // Lets go of the fit's kernel (its deflated table) and the residuals
  // cached from it, once no more components are fitted for a while: the
  // model is then as a stored one read back, and a later component starts
  // from the workset less the fitted ones.
  void ReleaseFitKernel();

  // Rows 1 to GetComponents() of the stores; empty when the model was not
  // cross-validated.
  NCDataMatrix<float> GetQ2VX() const;
  NCDataMatrix<float> GetQ2VXCum() const;
  // Default groups of the X columns: all columns of one model term in one
  // group, the terms dealt round-robin; count is lowered to the number of
  // distinct terms and observations.
  void GetDefaultVarCVGroups(NCIntegralVector<int, -99>& groups, int& count) const;
  const NCIntegralVector<int, -99>& GetVariableCVGroups() const { return variableGroups; }

protected:
  SignificanceE::Significance GetSignificance() const override;
  void LoadData(const PSData& data) override;
  NCDataMatrix<float> GetRawXResiduals(int a) const override;
  const NCDataMatrix<float>::Squares* FitterResidualSquares(const NCDataMatrix<float>& E) const override;
  bool TakeFitterResidualRowSquares(const NCDataMatrix<float>& E, std::vector<double>& rows) override;
  void ReleaseFitter() override { ReleaseFitKernel(); }

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  void SetVariableCVVector(const NCIntegralVector<int, -99>& groups, int count) override;
  void GetPCAObject();
  // Computes component componentsCalculated + 1 on the kernel.
  void ComputeNewComponent(NCProgress* progress);
  bool ReadStreamDirectory(std::istream& s, int version);
  // The stored counts fit the stored matrices.
  bool StoredSizesAgree() const;

  bool pcaStreamStarted = false;
  std::unique_ptr<NCPCA> kernel;
  // How many components the kernel's residuals have had removed: while it
  // is the number asked for they are the model's residuals, without reading
  // the workset again; -1 while a component is found but not yet removed.
  int kernelResidualsAfter = -1;

protected:
  std::unique_ptr<NCDataMatrix<float>> q2VX;
  std::unique_ptr<NCDataMatrix<float>> q2VXCum;
  NCIntegralVector<int, -99> variableGroups;
};
