#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/signal/FFT.h"
#include "numeric/tests/DataVectorTestSupport.h"
#include "platform/ncutil/NCError.h"

using vectortest::V;

namespace {

// Reaches the protected helpers.
struct FFTProbe : FFT {
  using FFT::DetrendVecMeanStd;
  using FFT::PadVectorLinearly;
  using FFT::ReorderFromVec;
};

struct FourierReference {
  std::map<std::string, std::vector<double>> series;
  // kind -> list of (arguments, values)
  std::map<std::string, std::vector<std::pair<std::vector<std::string>, std::vector<double>>>> cases;
};

FourierReference LoadFourierReference() {
  FourierReference r;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/fourier/reference.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "series") {
      std::string name;
      words >> name;
      double v;
      while (words >> v) r.series[name].push_back(v);
      continue;
    }
    std::vector<std::string> args;
    std::string word;
    while (words >> word && word != "=") args.push_back(word);
    std::vector<double> values;
    double v;
    while (words >> v) values.push_back(v);
    r.cases[kind].push_back({args, values});
  }
  return r;
}

void ExpectSeriesClose(const NCDataVector<float>& got, const std::vector<double>& want, double relative,
                 const std::string& what) {
  ASSERT_GE(got.Size(), static_cast<int>(want.size())) << what;
  double scale = 0.0;
  for (double w : want) scale = std::max(scale, std::fabs(w));
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[int(i) + 1], want[i], relative * std::max(scale, 1e-6)) << what << " entry " << i + 1;
}

TEST(Fourier, PowerSpectraMatchWelchAveragedPeriodograms) {
  const FourierReference ref = LoadFourierReference();
  ASSERT_TRUE(ref.cases.count("spectrum"));
  for (const auto& [args, want] : ref.cases.at("spectrum")) {
    const NCDataVector<float> x = V(ref.series.at(args[0]));
    const int length = std::stoi(args[1]);
    NCDataVector<float> result(length / 2 + 1);
    FFT::PowerSpectrum(&x, length, args[2] == "1", FFT::DetrendMode(std::stoi(args[3])),
                       FFT::ScalingMode(std::stoi(args[4])), FFT::DataWindowMode(std::stoi(args[5])), &result);
    std::string what;
    for (const std::string& a : args) what += a + " ";
    ExpectSeriesClose(result, want, 2e-5, "spectrum " + what);
  }
}

TEST(Fourier, CorrelationsMatchDirectCircularSums) {
  const FourierReference ref = LoadFourierReference();
  for (const char* kind : {"auto", "cross"}) {
    ASSERT_TRUE(ref.cases.count(kind)) << kind;
    for (const auto& [args, want] : ref.cases.at(kind)) {
      const NCDataVector<float> x = V(ref.series.at(args[0]));
      const NCDataVector<float> y = V(ref.series.at(args[1]));
      const FFT::DetrendMode mode = FFT::DetrendMode(std::stoi(args[2]));
      const int lag = std::stoi(args[3]);
      std::string what = std::string(kind) + " " + args[0] + " " + args[1] + " " + args[2] + " " + args[3];
      NCDataVector<float> result;
      if (std::string(kind) == "auto") {
        FFT::AutoCorrelation(&x, mode, lag, &result);
        ExpectSeriesClose(result, std::vector<double>(want.begin() + lag, want.end()), 1e-5, what);
      } else {
        FFT::CrossCorrelation(&x, &y, mode, lag, &result);
        ExpectSeriesClose(result, want, 1e-5, what);
      }
    }
  }
}

TEST(Fourier, SegmentsAndPadding) {
  // 100 values in segments of 16: with overlap 6 transforms over 104 values,
  // without 4 over 128. A series of 104 values whose last four continue as
  // the padding would must give the same spectrum as the first 100.
  std::vector<double> values;
  for (int i = 0; i < 100; ++i) values.push_back(std::sin(i * 0.4) + 0.1 * (i % 7));
  std::vector<double> padded(values);
  const double step = static_cast<float>((values.back() - values.front()) / 3.0);
  for (int b = 0; b < 4; ++b) padded.push_back(values.back() - b * step);
  const NCDataVector<float> x = V(values);
  const NCDataVector<float> xp = V(padded);
  NCDataVector<float> a(9);
  NCDataVector<float> b(9);
  FFT::PowerSpectrum(&x, 16, true, FFT::DetrendNone, FFT::ScalingUnbiased, FFT::WindowHann, &a);
  FFT::PowerSpectrum(&xp, 16, true, FFT::DetrendNone, FFT::ScalingUnbiased, FFT::WindowHann, &b);
  for (int i = 1; i <= 9; ++i) EXPECT_NEAR(a[i], b[i], 1e-4 * std::max(1.0f, std::fabs(b[i]))) << i;
}

TEST(Fourier, MissingValuesAreInterpolatedFirst) {
  const std::vector<double> base = {1, 3, 2, 5, 4, 6, 5, 8, 7, 9, 8, 11, 10, 12, 11, 13, 12, 15, 13, 16};
  std::vector<double> gappy(base);
  gappy[0] = gappy[5] = gappy[6] = gappy[19] = -99;
  std::vector<double> filled(base);
  filled[0] = base[1];
  filled[5] = base[4] + (base[7] - base[4]) / 3.0;
  filled[6] = base[4] + 2 * (base[7] - base[4]) / 3.0;
  filled[19] = base[18];
  const NCDataVector<float> g = V(gappy);
  const NCDataVector<float> f = V(filled);
  NCDataVector<float> a(5);
  NCDataVector<float> b(5);
  FFT::PowerSpectrum(&g, 8, false, FFT::DetrendLinear, FFT::ScalingPeaks, FFT::WindowWelch, &a);
  FFT::PowerSpectrum(&f, 8, false, FFT::DetrendLinear, FFT::ScalingPeaks, FFT::WindowWelch, &b);
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(a[i], b[i], 1e-5 * std::max(1.0f, b[i])) << i;
  // The input is not changed.
  EXPECT_EQ(g[1], -99.0f);
  NCDataVector<float> ca;
  NCDataVector<float> cb;
  FFT::AutoCorrelation(&g, FFT::DetrendMean, 6, &ca);
  FFT::AutoCorrelation(&f, FFT::DetrendMean, 6, &cb);
  for (int i = 1; i <= 7; ++i) EXPECT_NEAR(ca[i], cb[i], 1e-5) << i;
}

TEST(Fourier, InvalidArgumentsLeaveTheResultUntouched) {
  const NCDataVector<float> x = V({1, 2, 3, 2, 1, 2, 3, 2, 1, 2});
  const NCDataVector<float> shorter = V({1, 2, 3});
  NCDataVector<float> result = V({7, 7, 7});
  const NCDataVector<float> before = result;
  FFT::PowerSpectrum(&x, 48, true, FFT::DetrendNone, FFT::ScalingUnbiased, FFT::WindowHann, &result);
  FFT::PowerSpectrum(&x, 0, true, FFT::DetrendNone, FFT::ScalingUnbiased, FFT::WindowHann, &result);
  FFT::PowerSpectrum(nullptr, 16, true, FFT::DetrendNone, FFT::ScalingUnbiased, FFT::WindowHann, &result);
  FFT::AutoCorrelation(&x, FFT::DetrendMean, 11, &result);  // one more than the length
  FFT::AutoCorrelation(&x, FFT::DetrendMean, -1, &result);
  FFT::CrossCorrelation(&x, &shorter, FFT::DetrendMean, 2, &result);
  const NCDataVector<float> allMissing = V({-99, -99, -99});
  FFT::AutoCorrelation(&allMissing, FFT::DetrendMean, 1, &result);
  EXPECT_TRUE(result == before);
  // maxLag equal to the length is accepted.
  FFT::AutoCorrelation(&x, FFT::DetrendMean, 10, &result);
  EXPECT_EQ(result.Size(), 11);
  EXPECT_NEAR(result[1], 1.0f, 1e-6);
}

TEST(Fourier, SpectraThatCannotBeComputedRaise) {
  const NCDataVector<float> empty;
  const NCDataVector<float> x = V({1, 2, 3, 2, 1, 2, 3, 2});
  const NCDataVector<float> allMissing = V({-99, -99, -99, -99});
  struct Case {
    const char* name;
    const NCDataVector<float>* x;
    FFT::DataWindowMode window;
  };
  for (const Case& c : {Case{"empty series", &empty, FFT::WindowHann}, Case{"unknown window", &x, FFT::DataWindowMode(9)},
                        Case{"nothing present", &allMissing, FFT::WindowHann}}) {
    NCDataVector<float> result = V({5, 5, 5});
    try {
      FFT::PowerSpectrum(c.x, 4, true, FFT::DetrendNone, FFT::ScalingUnbiased, c.window, &result);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const NCError& e) {
      EXPECT_STREQ(e.Why().GetString(), "Power spectrum could not be computed.") << c.name;
    }
    EXPECT_TRUE(result == V({5, 5, 5})) << c.name;
  }
}

TEST(Fourier, CorrelationProperties) {
  const NCDataVector<float> x = V({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7});
  NCDataVector<float> autoCorr;
  FFT::AutoCorrelation(&x, FFT::DetrendNone, 5, &autoCorr);
  EXPECT_NEAR(autoCorr[1], 1.0f, 1e-6);
  // Against itself the cross-correlation is symmetric about lag 0.
  NCDataVector<float> cross;
  FFT::CrossCorrelation(&x, &x, FFT::DetrendMean, 5, &cross);
  ASSERT_EQ(cross.Size(), 11);
  EXPECT_NEAR(cross[6], 1.0f, 1e-6);
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(cross[6 - k], cross[6 + k], 1e-6) << k;
  // A constant series centred on its mean is all zeros; nothing is divided
  // by the zero norm.
  const NCDataVector<float> flat = V({4, 4, 4, 4, 4});
  NCDataVector<float> zero;
  FFT::AutoCorrelation(&flat, FFT::DetrendMean, 3, &zero);
  ASSERT_EQ(zero.Size(), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(zero[i], 0.0f) << i;
}

TEST(Fourier, LinearPaddingAndLagOrder) {
  struct PadCase {
    std::vector<double> start;
    int n;
    std::vector<double> want;
  };
  const std::vector<PadCase> cases = {
      {{1, 2, 5}, 7, {1, 2, 5, 5, 11.0 / 3, 7.0 / 3, 1}},
      {{2, 8}, 3, {2, 8, 5}},
      {{2, 8}, 2, {2, 8}},
      {{}, 3, {0, 0, 0}},
  };
  for (const PadCase& c : cases) {
    std::vector<double> v(c.start);
    FFTProbe::PadVectorLinearly(v, c.n);
    ASSERT_EQ(v.size(), c.want.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.want[i], 1e-6) << i;
  }
  // Wrap-around order 0, 1, 2, 3, -4, -3, -2, -1 to lags -2..2.
  const float source[9] = {0, 0, 1, 2, 3, -4, -3, -2, -1};
  float target[6] = {};
  FFTProbe::ReorderFromVec(source, target, 8, 5);
  const float want[5] = {-2, -1, 0, 1, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(target[i + 1], want[i]) << i;
  // Centring and scaling to unit length; a zero vector stays zero.
  std::vector<double> v = {1, 2, 3};
  FFTProbe::DetrendVecMeanStd(v);
  EXPECT_NEAR(v[0], -1 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(v[2], 1 / std::sqrt(2.0), 1e-12);
}

}  // namespace
