// The stored state of an adaptive pipe: a directory of numbered entries
// with the loadings, the weights of a PLS model, the adapting terms, lambda,
// the offsets and the residual total. What Init derives is not stored.
#include <cstdint>
#include <istream>
#include <ostream>

#include "platform/ncutil/NCError.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/streamsource/OvStreamError.h"
#include "workset/pipes/AdaptivePipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

void AdaptivePipe::Save(std::ostream& out) const {
  {
    OutputStreamDirectory dir(out, 7);
    const std::uint16_t version = mnVersion;
    WriteTwoBytes(&version, 1, dir.GetOutput(0));
    dir.GetOutput(1) << m_P;
    if (m_W) dir.GetOutput(2) << *m_W;
    dir.GetOutput(3) << *m_terms;
    WorksetStream::WriteFloat(m_lambda, dir.GetOutput(4));
    dir.GetOutput(5) << m_offsets;
    WorksetStream::WriteFloat(m_residualSS, dir.GetOutput(6));
    dir.Close();
  }
  if (!out.good()) throw NCError(CString("Could not write adaptive model settings."));
}

void AdaptivePipe::ReadState(std::istream& in) {
  try {
    InputStreamDirectory dir(in);
    int version = 0;
    WorksetStream::ReadShortEntry(version, dir, 0, true);
    if (static_cast<std::uint16_t>(version) > mnVersion)
      throw NCError(CString("Could not read adaptive model settings"));
    ReadFromStreamDir(static_cast<UStreamBase&>(m_P), dir, 1, true);
    if (dir.GetInput(2) != nullptr) {
      auto W = std::make_unique<NCDataMatrix<float>>();
      ReadFromStreamDir(static_cast<UStreamBase&>(*W), dir, 2, true);
      m_W = std::move(W);
    }
    ReadFromStreamDir(static_cast<UStreamBase&>(*m_terms), dir, 3, true);
    ReadFromStreamDir(m_lambda, dir, 4, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(m_offsets), dir, 5, true);
    ReadFromStreamDir(m_residualSS, dir, 6, true);
    dir.Close();
  } catch (const OvStreamError&) {
    throw NCError(CString("Could not read adaptive model settings"));
  }
}
