#pragma once
// The piped data of one model: the X and Y blocks with the identifiers of
// their observations, optional classes, and the models whose results the
// piped variables hold.
#include <iosfwd>
#include <memory>

#include "numeric/containers/NCIntegralVector.h"
#include "streams/persist/UStreamBase.h"

class BlockData;
class ColumnTerm;
class NCVariables;

class PSData : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  PSData();
  // Takes ownership of both blocks; copies the identifiers and classes.
  PSData(BlockData* x, BlockData* y, const NCIntegralVector<unsigned long, 0>* observationIDs,
         const NCIntegralVector<int, -99>* classes, const NCVariables* variables);
  PSData(const PSData& other);
  PSData& operator=(const PSData& other);
  // A copy whose blocks share their values with this one's until either
  // side changes them (copy-on-write), where the copy constructor
  // duplicates them. Both stay on one thread: the shared use counts are
  // not atomic.
  std::unique_ptr<PSData> SharingCopy() const;
  ~PSData() override;

  const BlockData* GetXData() const { return m_x.get(); }
  const BlockData* GetYData() const { return m_y.get(); }
  BlockData* GetXData() { return m_x.get(); }
  BlockData* GetYData() { return m_y.get(); }
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const { return m_observationIDs.get(); }
  const NCIntegralVector<int, -99>* GetClasses() const { return m_classes.get(); }
  const NCIntegralVector<int, -99>& GetSourceModels() const { return *m_sourceModels; }
  bool IsReconstructable() const { return m_reconstructable; }
  void SetIsReconstructable(bool value) const { m_reconstructable = value; }
  // Column j of the X and Y blocks side by side; null beyond both.
  const ColumnTerm* GetColumnTerm(int j) const;

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  void Reset();
  bool ReadStreamDirectory(std::istream& s);

  bool m_started = false;
  std::unique_ptr<BlockData> m_x;
  std::unique_ptr<BlockData> m_y;
  std::unique_ptr<NCIntegralVector<unsigned long, 0>> m_observationIDs;
  std::unique_ptr<NCIntegralVector<int, -99>> m_classes;
  mutable bool m_reconstructable = false;
  std::unique_ptr<NCIntegralVector<int, -99>> m_sourceModels;
};
