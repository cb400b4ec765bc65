/*
 * Checks chains of spectral filters and the catalogue of filter kinds. A chain is built from
 * filter pointers, passes the data through its members in sequence, and hands identifier lists on
 * to them; a member that makes new variables changes what the members after it see as their
 * inputs. Storage is tested by writing a chain, reading it back through the creator names in the
 * record, and writing it again. Members are numbered from 1, while catalogue positions start at 0.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

#include "numeric/containers/NCDataVector.h"
#include "spectral/ChainedSModel.h"
#include "spectral/DerivateModel.h"
#include "spectral/EWMATransform.h"
#include "spectral/MSCModel.h"
#include "spectral/OSCModel.h"
#include "spectral/RowCenterTransform.h"
#include "spectral/SNVModel.h"
#include "spectral/SavitzkyGolayTransform.h"
#include "spectral/SpectralFilterLoader.h"
#include "spectral/WCSModel.h"
#include "spectral/WDSModel.h"
#include "spectral/WaveletOptions.h"
#include "spectral/tests/SpectralTestSupport.h"

namespace {

using spectraltest::IDs;
using spectraltest::Matrix;
using spectraltest::Values;
using spectraltest::Write;

// Builds one filter of each of nine kinds with small settings. The caller receives bare pointers
// and passes them straight to a chain.
std::vector<SpectralModel*> EveryBuiltInCreatableKind() {
  const NCDataMatrix<float> fit = Matrix({{1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 5, 7, 11, 13, 17, 19}});
  NCIntegralVector<int, -99> kept;
  for (int k : {1, 2, 5}) kept.push_back(k);
  WaveletOptions options;
  return {new DerivateModel(Derivate<float>::Cubic, 7, 2, 0.5f),
          new EWMATransform(0.3f),
          new MSCModel(nullptr, nullptr, &fit),
          new OSCModel(),
          new RowCenterTransform(),
          new SavitzkyGolayTransform(Derivate<float>::Quadratic, 5),
          new SNVModel(),
          new WCSModel(8, &kept, nullptr, &options, nullptr, nullptr, 87.5),
          new WDSModel(&kept, nullptr, &options, 90.0f, nullptr)};
}

TEST(FilterChain, EveryCreatableKindWritesAndReadsBackInOrder) {
  ChainedSModel chain(EveryBuiltInCreatableKind());
  chain.SetObsIDs(new SpectralModel::IDVector(IDs({1, 2})));
  const std::string bytes = Write(chain);
  ASSERT_FALSE(bytes.empty());
  std::istringstream in(bytes, std::ios::binary);
  ChainedSModel back(in);
  ASSERT_TRUE(in.good());
  ASSERT_EQ(back.GetNumberOfChains(), chain.GetNumberOfChains());
  // Comparing typeid of the dereferenced pointers gives the run-time class, so a member restored
  // as another kind is noticed even though both sides are SpectralModel pointers.
  for (int n = 1; n <= static_cast<int>(chain.GetNumberOfChains()); ++n)
    EXPECT_EQ(typeid(*back.GetChainedModel(n)), typeid(*chain.GetChainedModel(n))) << n;
  // Equal bytes on a second write show that the settings survived too, not just the classes and
  // their sequence.
  EXPECT_EQ(Write(back), bytes);
}

TEST(FilterChain, UnknownCreatorNameFailsTheRead) {
  ChainedSModel chain(new RowCenterTransform(), new SNVModel());
  std::string bytes = Write(chain);
  // The search is case-sensitive and so finds the creator name, not the record tag "SNVMODEL".
  const std::size_t at = bytes.find("SNVModel");
  ASSERT_NE(at, std::string::npos);
  // Offset 7 is the last of the name's eight letters. The length stays the same, so the rest of
  // the record keeps its layout and the unknown name alone makes the read fail.
  bytes[at + 7] = 'X';
  std::istringstream in(bytes, std::ios::binary);
  ChainedSModel back(in);
  EXPECT_FALSE(in.good());
}

TEST(FilterChain, AppliesMembersInOrderAndDerivesItsProperties) {
  ChainedSModel chain(new SNVModel(), new DerivateModel(Derivate<float>::Quadratic, 5, 1, 1));
  const NCDataMatrix<float> data = Matrix({{1, 2, 4, 8, 16, 32}, {3, 1, 4, 1, 5, 9}});
  const NCDataMatrix<float> snv = SNVModel().Transform(&data);
  // The expected result is built by hand in the chain's sequence: SNV first, then the derivative
  // of SNV's output. The same arithmetic runs on both paths, so the difference below must be
  // exactly zero.
  const NCDataMatrix<float> expected = DerivateModel(Derivate<float>::Quadratic, 5, 1, 1).Transform(&snv);
  EXPECT_EQ(spectraltest::MaxAbsDifference(chain.Transform(&data), expected), 0.0);
  // The filter applied last stands first in the prefix, as in nested function calls.
  EXPECT_EQ(std::string(chain.GetTransformedVariablePreefix(1)), "$1stDer:SNV:");
  EXPECT_STREQ(chain.GetTransformName(), "Chained Filter");
  EXPECT_EQ(chain.GetMinNumXVariables(), 6);
  EXPECT_EQ(chain.GetMinNumObservations(), 3);
  // Members 1 and 2 exist; an index on either side gives null and does not throw.
  EXPECT_EQ(chain.GetChainedModel(0), nullptr);
  EXPECT_EQ(chain.GetChainedModel(3), nullptr);
  EXPECT_EQ(chain.GetChainedModel(1)->GetFilterType(), SpectralModel::FilterSNV);
  EXPECT_EQ(chain.GetComponents(), -1);
  EXPECT_NE(chain.GetModelSummary(nullptr).find("<h1>Chained Spectral Filters</h1>"), std::string::npos);

  // With a single member the chain takes that member's name, and its summary drops the heading for
  // chains.
  ChainedSModel single(std::vector<SpectralModel*>{new SNVModel()});
  EXPECT_STREQ(single.GetTransformName(), "SNV");
  EXPECT_EQ(single.GetModelSummary(nullptr).find("Chained Spectral Filters"), std::string::npos);
}

TEST(FilterChain, MembersAfterTheWaveletMemberGetItsOutputsAsInputs) {
  NCIntegralVector<int, -99> kept;
  for (int k : {1, 2}) kept.push_back(k);
  WaveletOptions options;
  // The raw pointers are kept beside the chain so that the test can look into the members;
  // GetWCSModel below returns this very object.
  auto* wavelet = new WCSModel(4, &kept, nullptr, &options, nullptr, nullptr, -99);
  auto* first = new SNVModel();
  auto* last = new RowCenterTransform();
  ChainedSModel chain({first, wavelet, last});
  EXPECT_TRUE(chain.TransformsToNewVariables());
  EXPECT_EQ(chain.GetWCSModel(), wavelet);
  chain.SetObsIDs(new SpectralModel::IDVector(IDs({1, 2, 3})));
  // Two kept coefficients make two output variables, so the transformed list has two identifiers
  // against the four original ones.
  chain.SetTransformedIDs(new SpectralModel::IDVector(IDs({20, 21})));
  chain.SetOriginalIDs(new SpectralModel::IDVector(IDs({10, 11, 12, 13})));
  EXPECT_EQ(Values(*first->GetOriginalVarVec()), (std::vector<unsigned long>{10, 11, 12, 13}));
  EXPECT_EQ(Values(*wavelet->GetOriginalVarVec()), (std::vector<unsigned long>{10, 11, 12, 13}));
  // The wavelet step turns variables 10 to 13 into 20 and 21, and these are the inputs of whatever
  // follows it. Observations are rows and pass through unchanged, so the last member still sees
  // all three.
  EXPECT_EQ(Values(*last->GetOriginalVarVec()), (std::vector<unsigned long>{20, 21}));
  EXPECT_EQ(Values(*last->GetObsIDs()), (std::vector<unsigned long>{1, 2, 3}));
  // The last member's prefix, then the wavelet member's name, where the
  // walk stops.
  EXPECT_EQ(std::string(chain.GetTransformedVariablePreefix(2)), "RC:$WC_2");
}

TEST(FilterChain, EdgesOfTheChain) {
  // Without members: the input back, no minimum sizes.
  ChainedSModel empty(std::vector<SpectralModel*>{});
  const NCDataMatrix<float> data = Matrix({{1, 2, 3}, {4, 5, 7}});
  // A chain without members must behave as the identity, down to the last bit.
  EXPECT_EQ(spectraltest::MaxAbsDifference(empty.Transform(&data), data), 0.0);
  EXPECT_EQ(empty.GetMinNumObservations(), 0);
  EXPECT_EQ(empty.GetMinNumXVariables(), 0);
  EXPECT_EQ(empty.GetMinNumYVariables(), 0);
  EXPECT_EQ(empty.GetNumberOfChains(), 0u);

  // A last member that makes new variables names them alone.
  NCIntegralVector<int, -99> kept;
  for (int k : {1, 2}) kept.push_back(k);
  WaveletOptions options;
  // The wavelet member's outputs are new variables, not altered versions of the old ones, so the
  // SNV prefix before it would be misleading and has to be absent.
  ChainedSModel waveletLast(new SNVModel(), new WCSModel(4, &kept, nullptr, &options, nullptr, nullptr, -99));
  const std::string alone(waveletLast.GetTransformedVariablePreefix(2).GetString());
  EXPECT_EQ(alone.find("SNV:"), std::string::npos) << alone;
  // The same wavelet filter outside any chain gives the name to compare with.
  EXPECT_EQ(alone, std::string(WCSModel(4, &kept, nullptr, &options, nullptr, nullptr, -99).GetTransformedVariablePreefix(2).GetString()));

  // A chain has no creator of its own, so a chain inside a chain cannot be
  // stored: the write fails rather than leaving a record no reader takes.
  ChainedSModel nested(new SNVModel(), new ChainedSModel(std::vector<SpectralModel*>{new RowCenterTransform()}));
  EXPECT_EQ(Write(nested), "");
}

TEST(FilterCatalogue, BuiltInKindsInTheirFixedOrder) {
  const SpectralFilterLoader* catalogue = SpectralFilterLoader::Instance();
  const auto* filters = catalogue->GetFilters();
  // The catalogue may hold further filters after the built-in ones, so the size is a lower bound
  // and only the first nine positions are checked.
  ASSERT_GE(filters->size(), 9u);
  const SpectralModel::EFilterType expected[] = {
      SpectralModel::FilterDerivate, SpectralModel::FilterMSC,  SpectralModel::FilterSNV,
      SpectralModel::FilterRowCenter, SpectralModel::FilterSavitzkyGolay, SpectralModel::FilterEWMA,
      SpectralModel::FilterWCS,      SpectralModel::FilterWDS,  SpectralModel::FilterOSC};
  for (int i = 0; i < 9; ++i) EXPECT_EQ((*filters)[i]->GetFilterType(), expected[i]) << i;
  EXPECT_EQ(catalogue->GetFilterIndex(SpectralModel::FilterOSC), 8);
  EXPECT_EQ(catalogue->GetFilterIndex(SpectralModel::FilterWCS), 6);
  EXPECT_EQ(catalogue->GetFilterIndex(SpectralModel::FilterWDS), 7);
  // A chain is not a catalogue entry, and a type that is not found gives -1, which must not be
  // used as an index.
  EXPECT_EQ(catalogue->GetFilterIndex(SpectralModel::FilterChained), -1);
}

}  // namespace
