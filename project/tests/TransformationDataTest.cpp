// Transformation settings: defaults, names of types and modes, equality by
// what each type uses, and the stored form in a settings file, reference
// series included (against a project with fitted models).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "model/info/ModelInfo.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SeriesModelsFixture.h"
#include "utilities/config/XMLSection.h"
#include "utilities/tests/IsolatedRun.h"

namespace {

// The result stands for the whole document, not for its root element: the tests ask it for the
// sub-section "T" before they read any keys. The caller owns it.
std::unique_ptr<XMLSection> Stored(const std::string& text) {
  return std::unique_ptr<XMLSection>(XMLSection::CreateXMLSectionFromString(text.c_str()));
}

// A complete wavelet element, so a read that fails with it in place has failed over something
// else. The "x" names show that an unknown detrend or function name does not stop the read, and
// FastPlot is 2 so that a value other than 0 and 1 is tried.
const char* kWaveletSection =
    "<WaveletOptions DSCalc=\"Observations\" Detrend=\"x\" WaveletFunction=\"x\" WaveletOrder=\"4\" "
    "IsCoefficientByDetails=\"1\" IsBestBasis=\"0\" TargetVariable=\"3\" FastPlot=\"2\"/>";

TEST(TransformationDataTest, DefaultsNamesAndTypeRules) {
  const TransformationData data;
  EXPECT_EQ(data.GetTransformationType(), TransformationData::NoTransformation);
  EXPECT_STREQ(TransformationData::GetTransformationType(data.GetTransformationType()), "No Transformation");
  EXPECT_STREQ(TransformationData::ToDetrendString(data.GetDetrendMode()), "Mean");
  EXPECT_EQ(data.GetSegmentSize(), 16);
  EXPECT_STREQ(TransformationData::ToDataWindowString(data.GetWindowType()), "Hanning");
  EXPECT_STREQ(TransformationData::ToScalingString(data.GetScalingMode()), "Unbiased");
  EXPECT_TRUE(data.HasAmplitudeInDecibel());
  EXPECT_FALSE(data.IsOverlap());
  EXPECT_EQ(data.GetSamplingFrequency(), 1);
  EXPECT_FALSE(data.IsNumLagsInitialised());
  EXPECT_FALSE(data.IsWCEnergyInitialized());
  // -99 is what target, standard deviation and lambda hold until they are set, and also what a
  // read puts there when the key is missing. The sample size has 1 for the same purpose.
  EXPECT_EQ(data.GetTarget(), -99.0);
  EXPECT_EQ(data.GetStdDev(), -99.0);
  EXPECT_EQ(data.GetLambda(), -99.0);
  EXPECT_EQ(data.GetSampleSize(), 1);

  // Every type's name reads back as the type; only none and subtraction
  // keep the series' items.
  for (int type = 0; type <= 9; ++type) {
    // GetTransformationType is overloaded: a number gives the name, a name gives the number. The
    // stored form holds the name, so every name has to lead back to its own type.
    const char* name = TransformationData::GetTransformationType(type);
    ASSERT_NE(name, nullptr) << type;
    EXPECT_EQ(TransformationData::GetTransformationType(name), type) << name;
    TransformationData typed;
    typed.SetTransformationType(static_cast<TransformationData::TransformationType>(type));
    // The literal numbers tie this check to the order of the enumeration: 0, 6 and 7 must remain
    // none and the two subtractions. Inserting a type before them breaks the check even if the
    // names still read back.
    EXPECT_EQ(typed.IsTransformItems(), type != 0 && type != 6 && type != 7) << type;
  }
  // Outside 0 to 9 the name is a null pointer, so a caller with an unchecked number has to test
  // it. The other direction never fails: an unknown or null name gives no transformation.
  EXPECT_EQ(TransformationData::GetTransformationType(10), nullptr);
  EXPECT_EQ(TransformationData::GetTransformationType(-1), nullptr);
  EXPECT_EQ(TransformationData::GetTransformationType("ewma"), TransformationData::NoTransformation);
  EXPECT_EQ(TransformationData::GetTransformationType(static_cast<const char*>(nullptr)),
            TransformationData::NoTransformation);

  // Unknown mode names read as each table's own fallback.
  EXPECT_EQ(TransformationData::ToDetrendMode("Linear"), FFT::DetrendLinear);
  // Names are matched with their case, and the fallback is not the default of a new object. "mean"
  // gives no detrending although a new object has Mean, "unbiased" gives Peaks instead of
  // Unbiased, and "Haning" gives Welch instead of Hanning. A misspelt name in a settings file
  // therefore changes the setting.
  EXPECT_EQ(TransformationData::ToDetrendMode("mean"), FFT::DetrendNone);
  EXPECT_EQ(TransformationData::ToScalingMode("Unbiased"), FFT::ScalingUnbiased);
  EXPECT_EQ(TransformationData::ToScalingMode("unbiased"), FFT::ScalingPeaks);
  EXPECT_EQ(TransformationData::ToDataWindowMode("Bartlett"), FFT::WindowBartlett);
  EXPECT_EQ(TransformationData::ToDataWindowMode("Haning"), FFT::WindowWelch);
  // From mode to name there is no fallback: a value outside the table, above or below it, gives
  // null.
  EXPECT_EQ(TransformationData::ToDetrendString(static_cast<FFT::DetrendMode>(7)), nullptr);
  EXPECT_EQ(TransformationData::ToScalingString(static_cast<FFT::ScalingMode>(2)), nullptr);
  EXPECT_EQ(TransformationData::ToDataWindowString(static_cast<FFT::DataWindowMode>(-1)), nullptr);

  // A cross-correlation starts from mean detrending.
  TransformationData cross;
  // Setting the type has a side effect, so the order of calls matters. Linear set before
  // CrossCorrelation is replaced by Mean; Linear set after it stays, and the later change to
  // AutoCorrelation leaves it alone.
  cross.SetDetrendMode(FFT::DetrendLinear);
  cross.SetTransformationType(TransformationData::CrossCorrelation);
  EXPECT_EQ(cross.GetDetrendMode(), FFT::DetrendMean);
  cross.SetDetrendMode(FFT::DetrendLinear);
  cross.SetTransformationType(TransformationData::AutoCorrelation);
  EXPECT_EQ(cross.GetDetrendMode(), FFT::DetrendLinear);

  // Assignment carries the lags' initialisation.
  TransformationData lagged;
  // Whether the lags were set is a flag beside the number. Had assignment copied just the 5, the
  // target would still count as never having been given its lags.
  lagged.SetNumLags(5);
  TransformationData target;
  target = lagged;
  EXPECT_TRUE(target.IsNumLagsInitialised());
  EXPECT_EQ(target.GetNumLags(), 5);
}

TEST(TransformationDataTest, EqualityComparesWhatTheTypeUses) {
  struct Case {
    const char* what;
    TransformationData::TransformationType type;
    // A plain function pointer is enough because these lambdas capture nothing.
    void (*change)(TransformationData&);
    bool equal;
  };
  // In the cases expected to be equal, the changed setting is one that the type ignores. "auto
  // lags" sets 0, the number a new object already reports, and is still unequal: lags that were
  // set to 0 differ from lags never set.
  const Case cases[] = {
      {"EWMA sample size", TransformationData::EWMA, [](TransformationData& t) { t.SetSampleSize(4); }, true},
      {"EWMA lambda", TransformationData::EWMA, [](TransformationData& t) { t.SetLambda(0.2); }, false},
      {"histogram anything", TransformationData::Histogram, [](TransformationData& t) { t.SetNumLags(3); }, true},
      {"none anything", TransformationData::NoTransformation, [](TransformationData& t) { t.SetTarget(1); }, true},
      {"auto lags", TransformationData::AutoCorrelation, [](TransformationData& t) { t.SetNumLags(0); }, false},
      {"auto max lags", TransformationData::AutoCorrelation, [](TransformationData& t) { t.SetMaxLags(9); }, false},
      {"auto detrend", TransformationData::AutoCorrelation,
       [](TransformationData& t) { t.SetDetrendMode(FFT::DetrendLinear); }, true},
      {"cross detrend", TransformationData::CrossCorrelation,
       [](TransformationData& t) { t.SetDetrendMode(FFT::DetrendLinear); }, false},
      {"spectrum segment", TransformationData::PowerSpectrum, [](TransformationData& t) { t.SetSegmentSize(32); },
       false},
      {"spectrum frequency", TransformationData::PowerSpectrum,
       [](TransformationData& t) { t.SetSamplingFrequency(2); }, false},
      {"spectrum lags", TransformationData::PowerSpectrum, [](TransformationData& t) { t.SetNumLags(2); }, true},
      {"wavelet order", TransformationData::WaveletCoefficients,
       [](TransformationData& t) {
         WaveletOptions options;
         options.SetWaveletOrder(8);
         t.SetWaveletOptions(options);
       },
       false},
      {"coefficients energy", TransformationData::WaveletCoefficients,
       [](TransformationData& t) { t.SetWCEnergySelection(BoolVector(3, true)); }, true},
      {"structure energy", TransformationData::WaveletStructure,
       [](TransformationData& t) { t.SetWCEnergySelection(BoolVector(3, true)); }, false},
  };
  for (const Case& item : cases) {
    TransformationData base;
    // The type has to be set before the change. Choosing CrossCorrelation resets the detrending to
    // Mean, so a Linear set earlier would be lost on both sides and "cross detrend" would compare
    // equal.
    base.SetTransformationType(item.type);
    // Copying the base first leaves the change as the one difference between the two objects, and
    // also relies on the copy constructor carrying the type.
    TransformationData changed(base);
    item.change(changed);
    EXPECT_EQ(base == changed, item.equal) << item.what;
    // The two operators are checked separately, so that one cannot drift from the other when a
    // compared setting is added.
    EXPECT_EQ(base != changed, !item.equal) << item.what;
  }

  // Energy selections are compared flag by flag.
  TransformationData one;
  one.SetTransformationType(TransformationData::WaveletStructure);
  one.SetWCEnergySelection(BoolVector(3, true));
  TransformationData other(one);
  BoolVector flipped(3, true);
  // Both selections have three flags, so their size cannot decide the comparison; the difference
  // is the middle flag alone, true against false.
  flipped(2) = false;
  other.SetWCEnergySelection(flipped);
  EXPECT_NE(one, other);
}

TEST(TransformationDataTest, RoundTripThroughASettingsFile) {
  isolated::TempDir folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string path = folder.File("plot.xml");

  TransformationData spectrum;
  // The values differ from the defaults (segment 64 against 16, Peaks against Unbiased, Bartlett
  // against Hanning, frequency 50 against 1), so that a setting lost on the way to the file does
  // not come back right by chance.
  spectrum.SetTransformationType(TransformationData::PowerSpectrum);
  spectrum.SetDetrendMode(FFT::DetrendLinear);
  spectrum.SetNumLags(6);
  spectrum.SetMaxLags(24);
  spectrum.SetSegmentSize(64);
  spectrum.SetScalingMode(FFT::ScalingPeaks);
  spectrum.SetWindowType(FFT::WindowBartlett);
  spectrum.SetOverlap(true);
  spectrum.SetAmplitudeInDecibel(false);
  spectrum.SetSamplingFrequency(50);

  TransformationData structure;
  structure.SetTransformationType(TransformationData::WaveletStructure);
  WaveletOptions options;
  options.SetDSCalc(WaveletOptions::Variablewise);
  options.SetDetrend(Wavelet::DetrendLinear);
  options.SetWaveletFunction(Wavelet::Symmlet);
  options.SetWaveletOrder(8);
  options.SetIsBestBasis(true);
  options.SetTargetVariable(2);
  options.SetIsFastPlot(false);
  structure.SetWaveletOptions(options);
  BoolVector energy(4, true);
  // Positions count from 1. The four flags are true, true, false, true, and after reading,
  // position 3 must be false and position 4, the last, true.
  energy(3) = false;
  structure.SetWCEnergySelection(energy);
  // Target and sample size are stored for a wavelet type too, not just for EWMA, and must read
  // back as 1.5 and 3.
  structure.SetTarget(1.5);
  structure.SetSampleSize(3);
  {
    // The block ends the writing document's life before the file is opened again, so the values
    // checked below come from the file and not from memory. The plot section is declared after its
    // document and is released before it.
    XMLSection document(path.c_str());
    std::unique_ptr<ConfigurationSection> plot(document.CreateSubSection("Plot"));
    ASSERT_NE(plot, nullptr);
    for (const auto& [name, written] : {std::pair{"Spectrum", &spectrum}, std::pair{"Structure", &structure}}) {
      std::unique_ptr<ConfigurationSection> section(plot->CreateSubSection(name));
      ASSERT_NE(section, nullptr);
      written->WriteSection(section.get());
    }
    // Flush reports whether the file was written; without this check a failed write would only
    // show later as missing sections.
    ASSERT_TRUE(document.Flush());
  }
  XMLSection reopened(path.c_str());
  std::unique_ptr<ConfigurationSection> plot(reopened.CreateSubSection("Plot"));
  ASSERT_NE(plot, nullptr);

  // CopyAndChangeSubSection gives null for a section that is not there, hence the check before it
  // is read.
  std::unique_ptr<ConfigurationSection> section(plot->CopyAndChangeSubSection("Spectrum"));
  ASSERT_NE(section, nullptr);
  TransformationData readSpectrum;
  // No project is needed here, because neither a power spectrum nor a wavelet structure has to
  // resolve a reference series.
  ASSERT_TRUE(readSpectrum.ReadSection(nullptr, section.get(), false));
  EXPECT_EQ(readSpectrum.GetTransformationType(), TransformationData::PowerSpectrum);
  EXPECT_EQ(readSpectrum.GetDetrendMode(), FFT::DetrendLinear);
  EXPECT_EQ(readSpectrum.GetNumLags(), 6);
  EXPECT_TRUE(readSpectrum.IsNumLagsInitialised());
  // The largest lag does not come back from the file: 24 was set and 0 is read. The equality below
  // holds all the same, because a power spectrum does not compare its lags. For that reason the
  // number of lags is checked on its own as well.
  EXPECT_EQ(readSpectrum.GetMaxLags(), 0);
  EXPECT_EQ(readSpectrum, spectrum);

  section.reset(plot->CopyAndChangeSubSection("Structure"));
  ASSERT_NE(section, nullptr);
  TransformationData readStructure;
  ASSERT_TRUE(readStructure.ReadSection(nullptr, section.get(), false));
  EXPECT_EQ(readStructure.GetWaveletOptions(), options);
  EXPECT_EQ(readStructure.GetWaveletOptions().GetIsFastPlot(), false);
  ASSERT_EQ(readStructure.GetWCEnergySelection().Size(), 4);
  EXPECT_FALSE(readStructure.GetWCEnergySelection()[3]);
  EXPECT_TRUE(readStructure.GetWCEnergySelection()[4]);
  EXPECT_EQ(readStructure.GetTarget(), 1.5);
  EXPECT_EQ(readStructure.GetSampleSize(), 3);
  // The stored selection does not mark itself initialised.
  EXPECT_FALSE(readStructure.IsWCEnergyInitialized());
}

TEST(TransformationDataTest, ReadingStoredTexts) {
  // Type 0 needs only its name; the EWMA fields fall back when missing.
  auto none = Stored("<T TransformationType=\"No Transformation\" SegmentSize=\"-3\"/>");
  ASSERT_NE(none, nullptr);
  std::unique_ptr<ConfigurationSection> section(none->CreateSubSection("T"));
  TransformationData read;
  // Values other than the defaults are set first, to show that a read resets missing EWMA fields:
  // 4 becomes -99 and 7 becomes 1. The segment size stays 16 and not -3, as the read for this type
  // does not take that key.
  read.SetTarget(4);
  read.SetSampleSize(7);
  ASSERT_TRUE(read.ReadSection(nullptr, section.get(), false));
  EXPECT_EQ(read.GetTarget(), -99.0);
  EXPECT_EQ(read.GetSampleSize(), 1);
  EXPECT_EQ(read.GetSegmentSize(), 16);

  // The text is split inside the NumLags attribute so that each case can put its own number there.
  // The second half ends with the element still open, and the caller adds the children and the
  // closing.
  const std::string head =
      "<T TransformationType=\"Auto Correlation\" DetrendMode=\"Linear\" NumLags=\"";
  const std::string tail =
      "\" SegmentSize=\"8\" ScalingMode=\"Peaks\" WindowType=\"Welch\" Overlap=\"1\" Decibel=\"0\" "
      "SamplingFrequency=\"4\" Lambda=\"0.3\">";
  const std::string full = head + "12" + tail + kWaveletSection + "</T>";
  auto stored = Stored(full);
  ASSERT_NE(stored, nullptr);
  section.reset(stored->CreateSubSection("T"));
  TransformationData autoCorrelation;
  ASSERT_TRUE(autoCorrelation.ReadSection(nullptr, section.get(), false));
  EXPECT_EQ(autoCorrelation.GetNumLags(), 12);
  EXPECT_EQ(autoCorrelation.GetWindowType(), FFT::WindowWelch);
  EXPECT_TRUE(autoCorrelation.IsOverlap());
  EXPECT_FALSE(autoCorrelation.HasAmplitudeInDecibel());
  // Lambda is taken although the type is an autocorrelation. The missing standard deviation falls
  // back to -99 and the read still succeeds, unlike a missing window type or wavelet element.
  EXPECT_EQ(autoCorrelation.GetLambda(), 0.3);
  EXPECT_EQ(autoCorrelation.GetStdDev(), -99.0);
  const WaveletOptions& wavelet = autoCorrelation.GetWaveletOptions();
  EXPECT_EQ(wavelet.GetDSCalc(), WaveletOptions::Observationwise);
  EXPECT_EQ(wavelet.GetWaveletOrder(), 4);
  EXPECT_TRUE(wavelet.GetIsCoefficientsByDetails());
  EXPECT_EQ(wavelet.GetTargetVariable(), 3);
  EXPECT_FALSE(wavelet.GetIsFastPlot());  // only 1 reads as true
  // The text has no energy selection, and that is no failure either: the selection is left empty.
  EXPECT_EQ(autoCorrelation.GetWCEnergySelection().Size(), 0);

  // A negative count of lags is refused.
  auto negative = Stored(head + "-1" + tail + kWaveletSection + "</T>");
  section.reset(negative->CreateSubSection("T"));
  TransformationData refused;
  EXPECT_FALSE(refused.ReadSection(nullptr, section.get(), false));
  // The refused number is not kept: the lags stay at 0 and count as never set, so -1 cannot reach
  // code that uses them as a length.
  EXPECT_EQ(refused.GetNumLags(), 0);
  EXPECT_FALSE(refused.IsNumLagsInitialised());

  // A missing key or wavelet sub-section stops the read; what came before
  // it is kept.
  auto noWavelet = Stored(head + "5" + tail + "</T>");
  section.reset(noWavelet->CreateSubSection("T"));
  TransformationData partial;
  EXPECT_FALSE(partial.ReadSection(nullptr, section.get(), false));
  // A read that returns false has not left the object untouched. The lags 5 and the frequency 4
  // stand before the wavelet options in the reading order and are already in place, so a caller
  // that needs its old settings must read into a separate object.
  EXPECT_EQ(partial.GetNumLags(), 5);
  EXPECT_EQ(partial.GetSamplingFrequency(), 4);

  auto noWindow = Stored("<T TransformationType=\"Power Spectrum\" DetrendMode=\"None\" NumLags=\"2\" "
                         "SegmentSize=\"32\" ScalingMode=\"Peaks\"/>");
  section.reset(noWindow->CreateSubSection("T"));
  TransformationData cut;
  EXPECT_FALSE(cut.ReadSection(nullptr, section.get(), false));
  EXPECT_EQ(cut.GetSegmentSize(), 32);
  EXPECT_EQ(cut.GetScalingMode(), FFT::ScalingPeaks);
  // A missing window type leaves the default Hanning, while an unknown name would have given
  // Welch. Segment size and scaling are read before the window and are kept.
  EXPECT_EQ(cut.GetWindowType(), FFT::WindowHann);

  auto noOrder = Stored(head + "5" + tail +
                        "<WaveletOptions DSCalc=\"Variables\" Detrend=\"x\" WaveletFunction=\"x\"/></T>");
  section.reset(noOrder->CreateSubSection("T"));
  TransformationData halfWavelet;
  EXPECT_FALSE(halfWavelet.ReadSection(nullptr, section.get(), false));
  // The same holds one level down: the wavelet options stop at the missing order, but the part
  // already read reaches the settings. "Variables" has become Variablewise.
  EXPECT_EQ(halfWavelet.GetWaveletOptions().GetDSCalc(), WaveletOptions::Variablewise);

  auto noType = Stored("<T DetrendMode=\"None\"/>");
  section.reset(noType->CreateSubSection("T"));
  // The type's name comes first and has no fallback when its key is missing, in contrast to an
  // unknown name, which reads as no transformation.
  EXPECT_FALSE(TransformationData().ReadSection(nullptr, section.get(), false));
}

// Settings with reference series need a project whose models those series
// name.
class TransformationReferenceTest : public projecttest::SeriesModelsFixture {
protected:
  // A model series of model number model; component and item as given
  // where the type has them.
  ProjectVectorData ModelSeries(const char* id, int model, int component, ProjectVectorData::Number item = 1) const {
    ProjectVectorData data;
    // The model comes first because the search below takes it from this object to find the series
    // for that kind of model.
    data.SetModelInfoPtr(ProjectVectorData::ModelInfoPtr(project->GetModelInfo(model)));
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    const auto found =
        registry->Find(id, ProjectVector::VariablesAndScores, ProjectVector::Model, data.GetModelInfoPtr().Get());
    EXPECT_NE(found, registry->end()) << id;
    // EXPECT_NE lets the helper go on, so the end iterator must not be dereferenced. The caller
    // then gets data with a model but no series.
    if (found == registry->end()) return data;
    data.SetProjectVector(*found);
    data.SetPredComponent(component);
    data.SetNumber(item);
    return data;
  }

  // Each settings written to its own sub-section of one settings file,
  // which is closed and reopened; the reopened file.
  std::unique_ptr<XMLSection> WriteAndReopen(const std::vector<std::pair<const char*, TransformationData>>& all) {
    const std::string path = folder.File("plot.xml");
    // The folder belongs to the fixture, so a second call in one test would find the first call's
    // file. Removing it keeps old sections out; that there is usually nothing to remove does not
    // matter.
    std::remove(path.c_str());
    {
      XMLSection document(path.c_str());
      std::unique_ptr<ConfigurationSection> plot(document.CreateSubSection("Plot"));
      EXPECT_NE(plot, nullptr);
      // The ASSERT macros return without a value and cannot be used in a function that returns
      // one, so the check and the return are written separately.
      if (!plot) return nullptr;
      for (const auto& [name, written] : all) {
        std::unique_ptr<ConfigurationSection> section(plot->CreateSubSection(name));
        written.WriteSection(section.get());
      }
      EXPECT_TRUE(document.Flush());
    }
    return std::make_unique<XMLSection>(path.c_str());
  }

  // The caller owns the section and uses it after the Plot section it was taken from is released.
  // Null means that either of the two is missing.
  static std::unique_ptr<ConfigurationSection> Settings(const XMLSection& file, const char* name) {
    std::unique_ptr<ConfigurationSection> plot(file.CreateSubSection("Plot"));
    if (!plot) return nullptr;
    return std::unique_ptr<ConfigurationSection>(plot->CopyAndChangeSubSection(name));
  }

  // The main keys of a stored settings of the named type, without the
  // closing of its element.
  static std::string StoredHead(const char* type) {
    // NumLags is 3 where a new object has 0, which lets the tests see whether the read got past
    // the main keys. The caller appends reference series, wavelet options and the closing, in that
    // order.
    return std::string("<T TransformationType=\"") + type +
           "\" DetrendMode=\"Mean\" NumLags=\"3\" SegmentSize=\"16\" ScalingMode=\"Unbiased\" "
           "WindowType=\"Hanning\" Overlap=\"0\" Decibel=\"1\" SamplingFrequency=\"1\">";
  }

  // A stored score series t of model number model.
  static std::string StoredScore(const char* element, int model, const char* id = "t") {
    // The element is DataVector for the cross or subtracted series and DivideVector for the
    // divisor. An unknown id or a model number the project lacks gives a well-formed series that
    // cannot be resolved.
    return std::string("<") + element + " ProjectVector=\"" + id +
           "\" ProjectVectorType=\"Variables and Scores\" DataType=\"4\" Model=\"" + std::to_string(model) +
           "\" PredictiveComp=\"1\" NumberID=\"-1\" NumberID2=\"-1\" Unscaled=\"1\" BackTransformed=\"1\" "
           "SelCV=\"1\"/>";
  }

  isolated::TempDir folder;
};

TEST_F(TransformationReferenceTest, ReferenceSeriesRoundTripThroughASettingsFile) {
  TransformationData cross;
  cross.SetTransformationType(TransformationData::CrossCorrelation);
  // This has to follow the type, which would otherwise reset it to Mean. The read must keep Linear
  // too, as is checked further down.
  cross.SetDetrendMode(FFT::DetrendLinear);
  cross.SetNumLags(4);
  cross.SetCrossVector(ModelSeries("t", plsNumber, 2));

  TransformationData subtract;
  subtract.SetTransformationType(TransformationData::SubtractVector);
  subtract.SetCrossVector(ModelSeries("XVar", pcaNumber, 0, 3));
  // Only a subtract-and-divide stores its divisor.
  subtract.GetDivideVector() = ModelSeries("t", plsNumber, 1);

  TransformationData divide;
  divide.SetTransformationType(TransformationData::SubtractAndDivideVector);
  divide.GetSubtractVector() = ModelSeries("t", oplsNumber, 1);
  divide.GetDivideVector() = ModelSeries("XVar", plsNumber, 0, 4);
  divide.SetTarget(2.5);

  // A type that has no reference series still stores the cross vector.
  TransformationData autoCorrelation;
  autoCorrelation.SetTransformationType(TransformationData::AutoCorrelation);
  // The largest lag is left alone: an autocorrelation compares it, and the spectrum test shows
  // that it does not survive the file.
  autoCorrelation.SetNumLags(2);
  autoCorrelation.SetCrossVector(ModelSeries("t", pcaNumber, 3));

  const auto file = WriteAndReopen(
      {{"Cross", cross}, {"Subtract", subtract}, {"Divide", divide}, {"Auto", autoCorrelation}});
  ASSERT_NE(file, nullptr);

  struct Case {
    const char* name;
    const TransformationData* written;
    bool storesDivisor;
  };
  for (const Case& c : {Case{"Cross", &cross, false}, Case{"Subtract", &subtract, false},
                        Case{"Divide", &divide, true}, Case{"Auto", &autoCorrelation, false}}) {
    const auto section = Settings(*file, c.name);
    ASSERT_NE(section, nullptr) << c.name;
    const std::unique_ptr<ConfigurationSection> stored(section->CopyAndChangeSubSection("DataVector"));
    ASSERT_NE(stored, nullptr) << c.name;
    CString id;
    // Reading a key shows that the section has content. For "Auto" this is the real evidence that
    // the series was stored, since equality ignores the cross vector of an autocorrelation.
    EXPECT_TRUE(stored->ReadKey("ProjectVector", id)) << c.name;
    EXPECT_EQ(std::unique_ptr<ConfigurationSection>(section->CopyAndChangeSubSection("DivideVector")) != nullptr,
              c.storesDivisor)
        << c.name;

    TransformationData read;
    ASSERT_TRUE(read.ReadSection(project.Get(), section.get(), false)) << c.name;
    // "Subtract" compares equal although the written object has a divisor and the read one has
    // none, because a plain subtraction does not compare it.
    EXPECT_EQ(read, *c.written) << c.name;
    EXPECT_EQ(read.GetTransformationType(), c.written->GetTransformationType()) << c.name;
  }

  TransformationData read;
  ASSERT_TRUE(read.ReadSection(project.Get(), Settings(*file, "Cross").get(), false));
  EXPECT_EQ(read.GetDetrendMode(), FFT::DetrendLinear);
  EXPECT_EQ(read.GetNumLags(), 4);
  EXPECT_EQ(read.GetCrossVector().GetModelNumber(), plsNumber);
  EXPECT_EQ(read.GetCrossVector().GetPredComponent(false), 2);
  EXPECT_EQ(read.GetCrossVector().ToStdString(project.Get()), cross.GetCrossVector().ToStdString(project.Get()));

  TransformationData subtracted;
  ASSERT_TRUE(subtracted.ReadSection(project.Get(), Settings(*file, "Subtract").get(), false));
  EXPECT_EQ(subtracted.GetSubtractVector().GetModelNumber(), pcaNumber);
  EXPECT_EQ(subtracted.GetSubtractVector().GetNumber(project.Get()), 3u);
  EXPECT_EQ(subtracted.GetDivideVector().GetProjectVector(), nullptr);

  TransformationData divided;
  ASSERT_TRUE(divided.ReadSection(project.Get(), Settings(*file, "Divide").get(), false));
  EXPECT_EQ(divided.GetSubtractVector().ToStdString(project.Get()),
            divide.GetSubtractVector().ToStdString(project.Get()));
  EXPECT_EQ(divided.GetDivideVector().ToStdString(project.Get()), divide.GetDivideVector().ToStdString(project.Get()));
  EXPECT_EQ(divided.GetDivideVector().GetModelNumber(), plsNumber);
  EXPECT_EQ(divided.GetTarget(), 2.5);

  // Read as of the current model, the subtracted series moves to it; the
  // divisor keeps its own model.
  project->SetActiveModel(pcaNumber, false);
  TransformationData current;
  // The last argument asks for the current model. The subtracted series was written for oplsNumber
  // and comes back for pcaNumber; the same section read with false above kept its stored model.
  ASSERT_TRUE(current.ReadSection(project.Get(), Settings(*file, "Divide").get(), true));
  EXPECT_EQ(current.GetSubtractVector().GetModelNumber(), pcaNumber);
  EXPECT_EQ(current.GetDivideVector().GetModelNumber(), plsNumber);
}

TEST_F(TransformationReferenceTest, EqualityComparesTheReferenceSeriesTheTypeUses) {
  // The second series differs from the first in its component and the other in its model, so a
  // failing case tells which of the two the comparison missed.
  const ProjectVectorData first = ModelSeries("t", plsNumber, 1);
  const ProjectVectorData second = ModelSeries("t", plsNumber, 2);
  const ProjectVectorData other = ModelSeries("t", oplsNumber, 1);
  using Change = std::function<void(TransformationData&)>;
  struct Case {
    const char* what;
    TransformationData::TransformationType type;
    // These changes capture the series above by reference, which a plain function pointer cannot
    // hold.
    Change change;
    bool equal;
  };
  // A type can store a series and still not compare it: "auto cross" is equal here, though the
  // file keeps that series. "divide subtracted" goes through SetCrossVector because the subtracted
  // series is the same member.
  const Case cases[] = {
      {"cross component", TransformationData::CrossCorrelation,
       [&](TransformationData& t) { t.SetCrossVector(second); }, false},
      {"cross model", TransformationData::CrossCorrelation, [&](TransformationData& t) { t.SetCrossVector(other); },
       false},
      {"cross divisor", TransformationData::CrossCorrelation,
       [&](TransformationData& t) { t.GetDivideVector() = second; }, true},
      {"auto cross", TransformationData::AutoCorrelation, [&](TransformationData& t) { t.SetCrossVector(second); },
       true},
      {"subtract", TransformationData::SubtractVector, [&](TransformationData& t) { t.GetSubtractVector() = other; },
       false},
      {"subtract divisor", TransformationData::SubtractVector,
       [&](TransformationData& t) { t.GetDivideVector() = other; }, true},
      {"divide subtracted", TransformationData::SubtractAndDivideVector,
       [&](TransformationData& t) { t.SetCrossVector(second); }, false},
      {"divide divisor", TransformationData::SubtractAndDivideVector,
       [&](TransformationData& t) { t.GetDivideVector() = other; }, false},
      {"EWMA cross", TransformationData::EWMA, [&](TransformationData& t) { t.SetCrossVector(other); }, true},
      {"none divisor", TransformationData::NoTransformation,
       [&](TransformationData& t) { t.GetDivideVector() = other; }, true},
  };
  for (const Case& c : cases) {
    TransformationData base;
    base.SetTransformationType(c.type);
    // Both references start as the first series for every type, so a case expected to be equal
    // holds because the type ignores the series and not because nothing differed.
    base.SetCrossVector(first);
    base.GetDivideVector() = first;
    TransformationData changed(base);
    c.change(changed);
    EXPECT_EQ(base == changed, c.equal) << c.what;
    EXPECT_EQ(base != changed, !c.equal) << c.what;
  }

  // The cross and the subtracted series are one member; copies and
  // assignment carry both series.
  TransformationData one;
  one.SetCrossVector(second);
  // Comparing addresses shows one object under two names: setting the cross series also replaces
  // the subtracted one, and a later change of type keeps it.
  EXPECT_EQ(&one.GetCrossVector(), &one.GetSubtractVector());
  EXPECT_EQ(one.GetSubtractVector().GetPredComponent(false), 2);
  one.GetDivideVector() = other;
  TransformationData assigned;
  assigned = one;
  EXPECT_EQ(assigned.GetCrossVector(), second);
  EXPECT_EQ(assigned.GetDivideVector(), other);
  const TransformationData copied(one);
  EXPECT_EQ(copied.GetDivideVector().GetModelNumber(), oplsNumber);
}

TEST_F(TransformationReferenceTest, StoredReferenceSeriesThatCannotBeTakenAreRefused) {
  const std::string wavelet = kWaveletSection;
  const std::string subtract = StoredHead("Subtract Vector") + StoredScore("DataVector", plsNumber) + wavelet + "</T>";
  const std::string divide = StoredHead("Subtract And Divide Vector") + StoredScore("DataVector", plsNumber) +
                             StoredScore("DivideVector", oplsNumber) + wavelet + "</T>";
  auto read = [](const std::string& text, const NCProject* on, TransformationData& into) {
    const auto stored = Stored(text);
    EXPECT_NE(stored, nullptr) << text;
    if (!stored) return false;
    std::unique_ptr<ConfigurationSection> section(stored->CreateSubSection("T"));
    return into.ReadSection(on, section.get(), false);
  };

  // The hand-written forms are sound: they read against the project.
  TransformationData sound;
  // Without this control a slip in the hand-written text would make the refusals below pass for
  // the wrong reason.
  ASSERT_TRUE(read(subtract, project.Get(), sound));
  EXPECT_EQ(sound.GetSubtractVector().GetModelNumber(), plsNumber);
  ASSERT_TRUE(read(divide, project.Get(), sound));
  EXPECT_EQ(sound.GetDivideVector().GetModelNumber(), oplsNumber);

  struct Case {
    const char* what;
    std::string text;
    bool withProject;
  };
  // The first case is the very text that was just read with success, so the missing project alone
  // makes it fail.
  const Case refused[] = {
      {"no project", subtract, false},
      {"cross correlation without a project", StoredHead("Cross Correlation") + StoredScore("DataVector", plsNumber) +
                                                  wavelet + "</T>",
       false},
      {"no data vector", StoredHead("Subtract Vector") + wavelet + "</T>", true},
      {"no divide vector", StoredHead("Subtract And Divide Vector") + StoredScore("DataVector", plsNumber) + wavelet +
                               "</T>",
       true},
      {"data vector without its keys", StoredHead("Cross Correlation") + "<DataVector/>" + wavelet + "</T>", true},
  };
  for (const Case& c : refused) {
    TransformationData data;
    // It starts as true so that a read that raises, and so never assigns it, fails the check below
    // as well.
    bool complete = true;
    // These refusals are quiet: no error is raised, and the false return is the caller's one sign
    // that the settings are incomplete.
    EXPECT_EQ(projecttest::RaisedText([&] { complete = read(c.text, c.withProject ? project.Get() : nullptr, data); }),
              "(no error)")
        << c.what;
    EXPECT_FALSE(complete) << c.what;
    // The main keys before the reference series were taken.
    EXPECT_EQ(data.GetNumLags(), 3) << c.what;
  }

  // A stored series that does not fit the project is reported by its reader.
  struct Raised {
    const char* what;
    std::string text;
    const char* message;
  };
  // Here the sections are present but name something the project does not have, and that raises an
  // error instead of returning false. A caller of ReadSection has to be ready for both. In the
  // second case the subtracted series is sound, so the message comes from the divisor, whose id is
  // also t.
  const Raised raised[] = {
      {"unknown subtracted series", StoredHead("Subtract Vector") + StoredScore("DataVector", plsNumber, "Nothing") +
                                         wavelet + "</T>",
       "Vector is not available for this model: Nothing"},
      {"divisor of a missing model", StoredHead("Subtract And Divide Vector") +
                                         StoredScore("DataVector", plsNumber) + StoredScore("DivideVector", 999) +
                                         wavelet + "</T>",
       "Model could not be found for vector t."},
  };
  for (const Raised& c : raised) {
    TransformationData data;
    // The return value is dropped, as a read that raises has none to give; the exact text is what
    // is compared.
    EXPECT_EQ(projecttest::RaisedText([&] { read(c.text, project.Get(), data); }), c.message) << c.what;
  }
}

}  // namespace
