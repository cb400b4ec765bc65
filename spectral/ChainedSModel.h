#pragma once
// A filter made of filters applied one after the other, each to the output
// of the one before: the form in which the user's pre-processing is stored.
// The chain holds one use count on each member. Record "CHAINEDSMODEL" 1:
// the member count and each member written with its creator name, so only
// filters with a registered creator can be stored in a chain.
#include <vector>

#include "spectral/SpectralModel.h"

class ChainedSModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Takes over the callers' references to the members.
  explicit ChainedSModel(const std::vector<SpectralModel*>& members);
  // As above, with the base part (lists, flags, project) copied from base.
  ChainedSModel(const std::vector<SpectralModel*>& members, SpectralModel& base);
  ChainedSModel(SpectralModel* first, SpectralModel* second);
  explicit ChainedSModel(std::istream& is);
  ChainedSModel(const ChainedSModel&) = delete;
  ~ChainedSModel() override;

  unsigned GetNumberOfChains() const { return static_cast<unsigned>(m_members.size()); }
  // Member n from 1; null outside 1..count.
  const SpectralModel* GetChainedModel(int n) const;
  // The components of the chain's OSC member, -1 when there is none.
  int GetComponents() const;

  const IndexVector* GetCompressedIndex() const override;
  std::string GetModelSummary(const ModelProject* project) const override;
  const WCSModel* GetWCSModel() const override;
  const OSCModel* GetOSCModel() const override;
  CString GetTransformedVariablePreefix(int n) const override;
  const char* GetTransformName() const override;
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  bool TransformsToNewVariables() const override;
  // The chain keeps the list and hands each member a copy (members after the
  // first wavelet compression member get that member's transformed IDs as
  // their original IDs). A null list is ignored.
  void SetTransformedIDs(IDVector* ids) override;
  void SetOriginalIDs(IDVector* ids) override;
  void SetObsIDs(IDVector* ids) override;
  EFilterType GetFilterType() const override { return FilterChained; }
  int GetMinNumObservations() const override;
  int GetMinNumXVariables() const override;
  int GetMinNumYVariables() const override;

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  void ReleaseMembers();

  bool m_chainStarted = false;
  std::vector<SpectralModel*> m_members;
};
