/*
 * Checks filters that join a compression and a correction, in both orders, and the compression of
 * time series. A combined filter must give what its two parts give when run one after the other,
 * and again after a trip through a stream. The helper struct makes the spectra and the parts. A
 * correction has to be fitted on the data it will see: compressed data when the compression runs
 * first, raw spectra when it runs second. An old record is put together by hand to check that it
 * can still be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/scaling/NCScale.h"
#include "spectral/OSCModel.h"
#include "spectral/SNVModel.h"
#include "spectral/WCSModel.h"
#include "spectral/WCTSModel.h"
#include "spectral/WOSCModel.h"
#include "spectral/WaveletOptions.h"
#include "spectral/tests/SpectralTestSupport.h"

namespace {

using spectraltest::Write;

// Sixteen-point spectra of ten observations and a response.
struct CompressedSpectra {
  NCDataMatrix<float> x{10, 16, 0.0f};
  NCDataMatrix<float> y{10, 1, 0.0f};
  WaveletOptions options;
  NCIntegralVector<int, -99> kept;

  // The response rises with the observation number, and so does the slope in x, while the sine
  // only shifts its phase. The spectra thus hold variation that follows the response and variation
  // that does not.
  CompressedSpectra() {
    for (int r = 1; r <= 10; ++r) {
      y(r, 1, static_cast<float>(0.5 * r));
      for (int c = 1; c <= 16; ++c)
        x(r, c, static_cast<float>(std::sin(0.4 * c + r) * 2 + 0.1 * r * c / 16 + 0.01 * std::cos(3.1 * r * c)));
    }
    // Six of 16 positions are kept, so the compression loses detail and its output has 6 columns.
    for (int k : {1, 2, 3, 5, 8, 13}) kept.push_back(k);
  }

  // Returns a bare pointer. The tests hand it to a combined filter, go on using it and never
  // release it themselves; the same goes for Correction.
  WCSModel* Compression() const { return new WCSModel(16, &kept, nullptr, &options, nullptr, nullptr, 95.0); }

  OSCModel* Correction(const NCDataMatrix<float>& data) const {
    NCStringVector xNames, yNames(std::vector<CString>{CString("Y")}), obsNames;
    // The names follow the size of data, so the same helper fits 6 compressed columns as well as
    // 16 raw ones.
    for (int c = 1; c <= data.SizeColumns(); ++c) xNames.push_back(CString(("C" + std::to_string(c)).c_str()));
    for (int r = 1; r <= data.SizeRows(); ++r) obsNames.push_back(CString(("O" + std::to_string(r)).c_str()));
    NCScale xScale(data.SizeColumns()), yScale(1);
    for (int c = 1; c <= data.SizeColumns(); ++c) xScale.SetType(c, NCScale::ScaleCenter);
    yScale.SetType(1, NCScale::ScaleCenter);
    auto* osc = new OSCModel(&data, &y, {&xNames}, {&yNames}, {&obsNames}, nullptr, nullptr, &xScale, &yScale, 0);
    // Adds one component; the tests later expect a count of exactly 1.
    osc->NextComponent();
    return osc;
  }
};

TEST(WaveletOSC, CompressionThenCorrectionAndItsRecord) {
  CompressedSpectra s;
  WCSModel* compression = s.Compression();
  const NCDataMatrix<float> compressed = compression->Transform(&s.x);
  OSCModel* correction = s.Correction(compressed);
  WOSCModel combined(compression, correction);
  EXPECT_LT(spectraltest::MaxAbsDifference(combined.Transform(&s.x), correction->Transform(&compressed)), 1e-6);
  // The later step stands first in the name: coefficient 13 is compressed, then corrected.
  EXPECT_EQ(std::string(combined.GetTransformedVariablePreefix(13)), "OSC:$WC_13:");
  EXPECT_EQ(combined.GetComponents(), 1);
  EXPECT_EQ(combined.GetWCSModel(), compression);
  const std::string bytes = Write(combined);
  ASSERT_FALSE(bytes.empty());
  std::istringstream in(bytes, std::ios::binary);
  WOSCModel back(in);
  ASSERT_TRUE(in.good());
  EXPECT_LT(spectraltest::MaxAbsDifference(back.Transform(&s.x), combined.Transform(&s.x)), 1e-6);
  EXPECT_EQ(Write(back), bytes);
  EXPECT_NE(back.GetModelSummary(nullptr).find("Summary of the OSC part of the filter"), std::string::npos);
}

TEST(WaveletOSC, CorrectionThenCompressionAndItsRecord) {
  CompressedSpectra s;
  OSCModel* correction = s.Correction(s.x);
  WCSModel* compression = s.Compression();
  OSCWModel combined(correction, compression);
  // A part stays usable after it was handed over, which lets the expected result be made step by
  // step.
  const NCDataMatrix<float> corrected = correction->Transform(&s.x);
  EXPECT_LT(spectraltest::MaxAbsDifference(combined.Transform(&s.x), compression->Transform(&corrected)), 1e-6);
  EXPECT_EQ(std::string(combined.GetTransformedVariablePreefix(5)), "$WC_5:OSC:");
  std::istringstream in(Write(combined), std::ios::binary);
  OSCWModel back(in);
  ASSERT_TRUE(in.good());
  EXPECT_LT(spectraltest::MaxAbsDifference(back.Transform(&s.x), combined.Transform(&s.x)), 1e-6);
}

// Writes the filter base's record of a new filter, as a combined filter of
// version 1 holds it before its two parts (directory offsets are positions
// in the stream: everything goes into the one stream).
struct BaseRecord : SNVModel {
  // The qualified call bypasses any override, so the base's record is written without anything
  // SNVModel might add.
  bool WriteTo(std::ostream& out) { return SpectralModel::UStreamableStartWrite(out); }
};

TEST(WaveletOSC, CorrectionThenCompressionHandsEachPartItsOwnIdentifiers) {
  using spectraltest::IDs;
  using spectraltest::Values;
  using IDList = std::vector<unsigned long>;
  CompressedSpectra s;
  OSCModel* correction = s.Correction(s.x);
  WCSModel* compression = s.Compression();
  OSCWModel combined(correction, compression);
  EXPECT_EQ(static_cast<int>(combined.GetFilterType()), 5);
  EXPECT_EQ(combined.GetMinNumYVariables(), 1);
  EXPECT_TRUE(combined.TransformsToNewVariables());
  EXPECT_STREQ(combined.GetTransformName(), "OSC-Wavelet");
  EXPECT_EQ(combined.GetCompressedIndex(), compression->GetCompressedIndex());
  EXPECT_EQ(combined.GetOSCModel(), correction);
  EXPECT_EQ(combined.GetWCSModel(), compression);

  combined.SetTransformedIDs(new SpectralModel::IDVector(IDs({101, 102})));
  combined.SetObsIDs(new SpectralModel::IDVector(IDs({7, 8, 9})));
  combined.SetOriginalIDs(new SpectralModel::IDVector(IDs({1, 2, 3})));
  // The casts give both pointers one type, which the braced list needs.
  for (const SpectralModel* part : {static_cast<const SpectralModel*>(correction),
                                    static_cast<const SpectralModel*>(compression)}) {
    SCOPED_TRACE(part->GetTransformName());
    ASSERT_NE(part->GetVarVec(), nullptr);
    EXPECT_EQ(Values(*part->GetVarVec()), (IDList{101, 102}));
    EXPECT_NE(part->GetVarVec(), combined.GetVarVec()) << "a copy of its own";
    EXPECT_EQ(Values(*part->GetObsIDs()), (IDList{7, 8, 9}));
  }
  // The compression reads what the correction writes: its originals are the
  // correction's transformed identifiers.
  EXPECT_EQ(Values(*compression->GetOriginalVarVec()), (IDList{101, 102}));
  EXPECT_EQ(Values(*correction->GetOriginalVarVec()), (IDList{1, 2, 3}));
  EXPECT_EQ(Values(*combined.GetOriginalVarVec()), (IDList{1, 2, 3}));

  const std::string page = combined.GetModelSummary(nullptr);
  // The text must appear in one piece, with the correction before the compression as the data
  // flows, and each part's section must equal what that part writes itself.
  const std::string body = "<h1>Orthogonal Signal Correction - Wavelet Compression</h1>\n"
                           "<p>The filter is a combination of OSC and spectral wavelet compression.</p>"
                           "<h2><br>Summary of the OSC part of the filter</h2>\n" +
                           correction->GetModelSummaryBody() +
                           "<h2><br>Summary of the spectral wavelet compression part of the filter</h2>\n" +
                           compression->GetModelSummaryBody();
  EXPECT_NE(page.find(body), std::string::npos) << page;
}

// Version 1 held the compression's record and the correction's one after
// the other, without a directory.
TEST(WaveletOSC, AVersionOneCorrectionThenCompressionReadsItsTwoParts) {
  CompressedSpectra s;
  OSCModel* correction = s.Correction(s.x);
  WCSModel* compression = s.Compression();
  OSCWModel combined(correction, compression);
  // Two bytes of length, nine characters of class name and two bytes of version: 13 in all.
  constexpr std::size_t kTag = 2 + 9 + 2;
  std::string record = Write(combined).substr(0, kTag);
  ASSERT_EQ(record.substr(2, 9), "OSCWMODEL");
  // Index 11 is the low byte of the version, so the record now claims version 1.
  record[kTag - 2] = 1;
  std::ostringstream out(std::ios::binary);
  out << record;
  BaseRecord base;
  ASSERT_TRUE(base.WriteTo(out));
  // The compression goes first although the constructor takes the correction first; swapped, each
  // part would be read from the other's record.
  out << *compression << *correction;
  std::istringstream in(out.str(), std::ios::binary);
  OSCWModel back(in);
  ASSERT_TRUE(in.good());
  ASSERT_NE(back.GetOSCModel(), nullptr);
  ASSERT_NE(back.GetWCSModel(), nullptr);
  EXPECT_EQ(back.GetOSCModel()->GetComponents(), 1);
  // The difference must be zero and not just small: both parts come back from the stream with the
  // same numbers.
  EXPECT_EQ(spectraltest::MaxAbsDifference(back.Transform(&s.x), combined.Transform(&s.x)), 0.0);
  EXPECT_EQ(Write(back), Write(combined)) << "written again as version 2";
}

TEST(WaveletOSC, TimeSeriesCompressionCentresColumns) {
  NCDataVector<float> means(2, 0.0f);
  means(1, 1.0f);
  means(2, 10.0f);
  WaveletOptions options;
  QuantitativeVariableInfo target(CString("Temperature"), CString(), -1, -1, VariableInfo::Ordinary);
  WCTSModel wcts(&means, &options, nullptr, 88.0f, 12, &target);
  NCDataMatrix<float> ten(10, 2, 4.0f);
  NCDataMatrix<float> eleven(11, 2, 4.0f);
  // Ten rows use the stored means: 4 - 1 = 3 and 4 - 10 = -6. Eleven rows do not: a constant
  // column of 4 has mean 4, so the result is 0.
  EXPECT_EQ(wcts.Transform(&ten)[3][1], 3.0f);    // stored means
  EXPECT_EQ(wcts.Transform(&ten)[3][2], -6.0f);
  EXPECT_EQ(wcts.Transform(&eleven)[3][2], 0.0f);  // the column's own mean
  const std::string bytes = Write(wcts);
  std::istringstream in(bytes, std::ios::binary);
  WCTSModel back(in);
  ASSERT_TRUE(in.good());
  ASSERT_NE(back.GetTarget(), nullptr);
  EXPECT_STREQ(back.GetTarget()->GetUserID(1), "Temperature");
  EXPECT_EQ(back.GetCoefficientCount(), 12);
  EXPECT_EQ(Write(back), bytes);
  // The energy given as 88 is printed with two decimals, and the target's row is the last of its
  // table.
  EXPECT_NE(back.GetModelSummary(nullptr).find("<tr><th>Target variable<td>Temperature</tr>\n</table>\n<p>12 wavelet "
                                               "coefficients were used retaining 88.00% of the total energy"),
            std::string::npos)
      << back.GetModelSummary(nullptr);
}

}  // namespace
