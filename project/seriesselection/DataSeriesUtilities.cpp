/*
 * Answers questions about a selection of series by walking its axes and listed series and folding
 * what they show into one result. The yes/no queries share a single walk, RunQuery, which asks a
 * per-query function what a series offers and lets a Checker compare that offer with the first one
 * taken. SelectedNumbers makes its own walk on construction, loading models to turn positions into
 * terms, and keeps the merged values. UpdateDefaultSelectedItems later writes those values to the
 * project, so it depends on that walk having run. The column functions stand apart: they filter a
 * copy of a table by flags.
 */
#include "project/seriesselection/DataSeriesUtilities.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/BoolVector.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionDetail.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/utilities/DefaultSelections.h"
#include "utilities/OvPointer.h"
#include "utilities/config/ConfigurationSection.h"
#include "workset/spec/ColumnTerms.h"

namespace DataSeriesUtilities {
namespace {

using Data = ProjectVectorData;
using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

// The mode bit decides whether the axis counts. Callers test it before reading GetXAxis or
// GetYAxis, so an axis that is not in use takes no part in an answer.
bool UsesXAxis(const SelectDataSeriesData& selection) { return (selection.GetMode() & SelectDataSeriesData::AxisX) != 0; }
bool UsesYAxis(const SelectDataSeriesData& selection) { return (selection.GetMode() & SelectDataSeriesData::AxisY) != 0; }

// False also for a series without a project vector, so a false result does not mean the vector may
// be dereferenced; callers check for null separately.
bool IsNumbering(const Data& data) {
  return data.GetProjectVector() != nullptr && data.GetProjectVector()->IsNumVector();
}

// A series number as a selected number; the stored "default" stays -1.
std::int64_t AsSelected(Data::Number number) {
  // The default marker is mapped by hand so that it becomes -1 in 64 bits whatever type Number
  // has; every other value keeps its magnitude.
  return number == Data::DefaultNumber ? -1 : static_cast<std::int64_t>(number);
}

// The term at a 1-based position taken from a series; empty for a position
// the list does not have.
ColumnTerm TermAt(const ColumnTerms* terms, std::int64_t position) {
  // A default that is still unresolved arrives as -1 and fails the range test, so it gives an
  // empty term. With three terms, positions 1 to 3 are accepted and 0 or 4 give an empty term.
  if (terms == nullptr || position < 1 || position > terms->Size()) return ColumnTerm();
  return (*terms)[static_cast<int>(position)];
}

// The Y term a series of number type 4 names is its second number.
Data::Number YTermNumber(const Data& data, const NCProject* project) {
  if (seriesdetail::NumberTypeOf(data) == ProjectVector::LagTermAndY) return data.GetNumberID2(project, true);
  return data.GetNumber(project);
}

// ---- the scheme shared by the five Has...Selected queries

// Whether a series qualifies, and with what number and from which source.
struct Offer {
  // The remaining fields are read only when this is true, so an offer function may leave them at
  // their defaults for a series that does not qualify.
  bool qualifies = false;
  std::int64_t number = 0;
  int source = 0;
  // A later series of this kind is compared by source and type only.
  bool ignoreNumber = false;
};

// Holds the first qualifying offer as the reference and compares the later ones with it, not with
// each other. The two same flags start true and can only be cleared, so one mismatch settles a
// flag for the whole query. One Checker serves one query.
class Checker {
public:
  // False when the series does not qualify.
  bool Take(const Data& data, const Offer& offer) {
    // This test comes before the project vector is dereferenced; for a qualifying offer the vector
    // must not be null, which RunQuery checks before it asks for the offer.
    if (!offer.qualifies) return false;
    const char* name = data.GetProjectVector()->GetName();
    // The first offer has nothing to be compared with, so it is just recorded. Its number is kept
    // even when ignoreNumber is set, and later offers that do not ignore numbers are compared with
    // it.
    if (!seen) {
      seen = true;
      number = offer.number;
      source = offer.source;
      typeName = name != nullptr ? name : "";
      return true;
    }
    // Take offers with number 3 from source 1 and then number 3 from source 2, of the same type:
    // sameNumber stays true and sameSource becomes false. With clearNumberOnOtherSource set, both
    // end up false.
    if (!offer.ignoreNumber && offer.number != number) sameNumber = false;
    if (sameSource && (offer.source != source || typeName != (name != nullptr ? name : ""))) sameSource = false;
    // Components of different models are not the same component.
    if (clearNumberOnOtherSource && offer.source != source) sameNumber = false;
    return true;
  }

  bool seen = false;
  bool sameNumber = true;
  bool sameSource = true;
  // Set by the caller before the walk starts; it makes a differing source count as a differing
  // number too.
  bool clearNumberOnOtherSource = false;

private:
  std::int64_t number = 0;
  int source = 0;
  std::string typeName;
};

// The outcome of one query: an axis refused, nothing qualified, or found.
enum class Outcome { Refused, NoneFound, Found };

// Runs the scheme: the axes in use first (with withAxes), then the listed
// series. axisValue and listedValue tell which series are left out; offerOf
// what a series offers. An axis that does not qualify refuses the query,
// and the flags are then not handed out.
template <typename AxisValue, typename ListedValue, typename OfferOf>
Outcome RunQuery(const SelectDataSeriesData& selection, bool withAxes, Checker& checker, bool& sameNumber,
                 bool& sameSource, AxisValue axisValue, ListedValue listedValue, OfferOf offerOf) {
  // Tracks whether anything qualified, because the checker's flags are still true after a walk
  // that found nothing.
  bool found = false;
  if (withAxes) {
    // An axis not in use becomes a null entry and is skipped, which is different from an axis in
    // use that selects nothing and refuses the query. X comes first, so when both qualify the X
    // axis supplies the checker's reference.
    const Data* axes[2] = {UsesXAxis(selection) ? &selection.GetXAxis() : nullptr,
                           UsesYAxis(selection) ? &selection.GetYAxis() : nullptr};
    for (const Data* axis : axes) {
      // axisValue runs before the null check on the project vector, so any predicate passed in
      // must cope with a series that has none.
      if (axis == nullptr || axisValue(*axis)) continue;
      // An axis in use without a project vector refuses the query, whereas a listed series without
      // one is merely skipped below. Returning here leaves the caller's flags untouched.
      if (axis->GetProjectVector() == nullptr || !checker.Take(*axis, offerOf(*axis))) return Outcome::Refused;
      found = true;
    }
  }
  for (int p = 1; p <= selection.NumberOfSeries(); ++p) {
    const Data& data = selection.GetSeries(p);
    // Here the null check comes first, so offerOf may dereference the project vector freely.
    if (data.GetProjectVector() == nullptr || listedValue(data)) continue;
    if (checker.Take(data, offerOf(data))) found = true;
  }
  // Also reached when nothing qualified; both flags are then handed out as true, so the caller has
  // to look at the result before giving them any meaning.
  sameNumber = checker.sameNumber;
  sameSource = checker.sameSource;
  return found ? Outcome::Found : Outcome::NoneFound;
}

bool NumericValue(const Data& data) { return IsNumbering(data); }

bool DataSetItemsSelected(const SelectDataSeriesData* selection, ProjectVector::VectorTypeEnum vectorType,
                          bool& sameNumber, bool& sameSource, bool withAxes) {
  // Returns before the walk, so a missing selection or another vector type leaves sameNumber and
  // sameSource as the caller set them.
  if (selection == nullptr || selection->GetVectorType() != vectorType) return false;
  const NCProject* project = selection->GetProject();
  Checker checker;
  return RunQuery(
      *selection, withAxes, checker, sameNumber, sameSource, NumericValue, NumericValue,
      [project](const Data& data) {
        Offer offer;
        offer.qualifies = seriesdetail::NumberTypeOf(data) == ProjectVector::ItemNumber;
        if (offer.qualifies) {
          offer.number = AsSelected(data.GetNumber(project));
          // For dataset items the source is the dataset, so item 4 of two datasets agrees in
          // number but not in source.
          offer.source = data.GetDataSet();
        }
        return offer;
      }) == Outcome::Found;
}

}  // namespace

// ---- SelectedNumbers

SelectedNumbers::SelectedNumbers(const SelectDataSeriesData* selection) : selection(selection) {
  // The results are a snapshot: later changes to the selection do not show up in them. The
  // selection itself is only borrowed and is read again by UpdateDefaultSelectedItems, so it must
  // outlive this object and its copies if that method is called.
  CalculateSelectedItems();
}

// Written out because the unique_ptr member rules out a generated copy. A new field has to be
// added to this list as well, or copies silently take its default value.
SelectedNumbers::SelectedNumbers(const SelectedNumbers& other)
    : selection(other.selection),
      yTerm(other.yTerm),
      xTerm(other.xTerm),
      observation(other.observation),
      variable(other.variable),
      batchIndex(other.batchIndex),
      yVariable(other.yVariable),
      xVariable(other.xVariable),
      predictionSet(other.predictionSet),
      batchName(other.batchName),
      laggedMothers(other.laggedMothers ? std::make_unique<ColumnTerms>(*other.laggedMothers) : nullptr),
      laggedMothersModel(other.laggedMothersModel),
      lagged(other.lagged) {}

SelectedNumbers& SelectedNumbers::operator=(const SelectedNumbers& other) {
  if (this != &other) {
    // The copy is completed before anything is overwritten, so an exception while copying leaves
    // this object as it was. The move then replaces all fields at once.
    SelectedNumbers copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// The moves and the destructor are defaulted here and not in the header, where ColumnTerms is only
// declared; unique_ptr needs the complete type to delete it.
SelectedNumbers::SelectedNumbers(SelectedNumbers&& other) noexcept = default;
SelectedNumbers& SelectedNumbers::operator=(SelectedNumbers&& other) noexcept = default;
SelectedNumbers::~SelectedNumbers() = default;

// Works in two passes: the X axis assigns its values, then the Y axis and the listed series are
// merged into them. It relies on the fields still holding their initial markers, since those mean
// that nothing has been seen, so it is meant to run once per object.
void SelectedNumbers::CalculateSelectedItems() {
  if (selection == nullptr) return;
  const NCProject* project = selection->GetProject();
  ModelHold model;
  int heldNumber = 0;
  const int current = selection->GetCurrentModel();
  // The current model is loaded up front and remembered by number, so series that belong to it
  // need no further load.
  if (project != nullptr && current > 0) {
    model = pvdetail::LoadModel(*project, current);
    heldNumber = current;
  }
  // Once the series disagree on a term, it stays empty.
  bool xTermsDisagree = false, yTermsDisagree = false;

  // The model series' own model, fetched when it is not the one held.
  auto modelOf = [&](const Data& data) -> const ProjectionModel* {
    const int number = data.GetModelNumber();
    // Without a project or a positive model number there is no model, and the term lookups then
    // give empty terms.
    if (project == nullptr || number <= 0) return nullptr;
    // One model is held at a time. The pointer returned is borrowed from that holder, so use it
    // before asking for a series of another model, which replaces the held one.
    if (number != heldNumber) {
      model = pvdetail::LoadModel(*project, number);
      heldNumber = number;
    }
    return model.Get();
  };
  auto laggedMothersOf = [&](const ProjectionModel* of, int number) -> const ColumnTerms* {
    if (of == nullptr || of->GetXTerms() == nullptr) return nullptr;
    // The list is cached for one model number. Series alternating between two models rebuild it at
    // each switch, and a pointer returned earlier does not survive such a switch.
    if (!laggedMothers || laggedMothersModel != number) {
      laggedMothers = of->GetXTerms()->GetLaggedColumnTermMothers();
      laggedMothersModel = number;
    }
    return laggedMothers.get();
  };
  // The X term a model series shows, and whether it is a lagged mother.
  auto xTermOf = [&](const Data& data, const ProjectionModel* of, bool& fromLags) {
    fromLags = data.GetProjectVector()->GetType() == ProjectVector::FLag;
    // The number of a lag series is a position in the list of lagged mothers, while that of
    // another X series is a position in the model's X terms. Number 2 can therefore mean different
    // terms in the two lists, and fromLags must be decided first.
    const ColumnTerms* terms =
        fromLags ? laggedMothersOf(of, data.GetModelNumber()) : (of != nullptr ? of->GetXTerms() : nullptr);
    return TermAt(terms, AsSelected(data.GetNumber(project)));
  };
  auto yTermOf = [&](const Data& data, const ProjectionModel* of) {
    return TermAt(of != nullptr ? of->GetYTerms() : nullptr, AsSelected(YTermNumber(data, project)));
  };
  // Starting from -1, offers of 5 and 5 leave 5; a following 7 gives 0. From then on the value
  // stays 0, since any offer either equals it or differs and sets it to 0 again.
  auto merge = [](std::int64_t& held, std::int64_t offered) {
    if (held == NoneSeen)
      held = offered;
    else if (held != offered)
      held = Disagree;
  };
  // Returns true only when the offered term was adopted, which lets the caller record properties
  // of the series that supplied it. The separate flag is needed because a cleared term looks the
  // same as one not yet seen, and without it a third series would fill the term again after a
  // disagreement.
  auto mergeTerm = [&](ColumnTerm& held, bool& termsDisagree, const ColumnTerm& offered) {
    if (termsDisagree) return false;
    if (held.IsEmpty()) {
      held = offered;
      return !offered.IsEmpty();
    }
    if (!(offered == held)) {
      held.Clear();
      termsDisagree = true;
    }
    return false;
  };
  // The name is asked of a copy, so anything the call stores in the series stays out of the
  // selection.
  auto batchOf = [&](const Data& data) {
    Data copy(data);
    return project != nullptr ? copy.GetBatchName(*project) : CString();
  };

  // The X axis assigns what it shows.
  if (UsesXAxis(*selection)) {
    const Data& data = selection->GetXAxis();
    const ProjectVector* type = data.GetProjectVector();
    // An axis that merely numbers its points shows no item and leaves everything unseen.
    if (type != nullptr && !type->IsNumVector()) {
      const int numberType = type->GetNumberType();
      // A model series gives terms, looked up by position in its model. A series without a model
      // gives plain variable numbers, so the two kinds fill different fields and never disagree
      // with each other.
      if (data.GetModelInfo() != nullptr) {
        const ProjectionModel* of = modelOf(data);
        if (type->IsYVector()) yTerm = yTermOf(data, of);
        if (type->IsXVector()) {
          bool fromLags = false;
          xTerm = xTermOf(data, of, fromLags);
          // An empty term is never marked as lagged, so a lag series whose position has no mother
          // leaves the flag false.
          lagged = fromLags && !xTerm.IsEmpty();
        }
        if (type->UseBatchIx()) {
          batchIndex = data.batchIndex;
          batchName = batchOf(data);
        }
      } else {
        if (type->IsYVector()) yVariable = AsSelected(data.GetNumber(project));
        if (type->IsXVector()) xVariable = AsSelected(data.GetNumber(project));
      }
      if (numberType == ProjectVector::ItemNumber) {
        if (type->GetType() == ProjectVector::ObservationsAndLoadings) observation = AsSelected(data.GetNumber(project));
        if (type->GetType() == ProjectVector::VariablesAndScores) variable = AsSelected(data.GetNumber(project));
        predictionSet = seriesdetail::IsPredicted(data);
      }
    }
  }

  // The Y axis and the listed series are merged into it.
  std::vector<const Data*> merged;
  // The Y axis goes in front of the listed series, so it is the first to fill whatever the X axis
  // left unseen.
  if (UsesYAxis(*selection)) merged.push_back(&selection->GetYAxis());
  for (int p = 1; p <= selection->NumberOfSeries(); ++p) merged.push_back(&selection->GetSeries(p));
  for (const Data* series : merged) {
    const Data& data = *series;
    const ProjectVector* type = data.GetProjectVector();
    if (type == nullptr || type->IsNumVector()) continue;
    // Identified by address, which works because merged holds pointers into the selection and not
    // copies. The flag matters for the prediction set test on variables below.
    const bool isYAxis = UsesYAxis(*selection) && series == &selection->GetYAxis();
    const bool modelSeries = data.GetModelInfo() != nullptr;
    if (modelSeries) {
      const ProjectionModel* of = modelOf(data);
      if (type->IsYVector()) mergeTerm(yTerm, yTermsDisagree, yTermOf(data, of));
      if (type->IsXVector()) {
        bool fromLags = false;
        const ColumnTerm offered = xTermOf(data, of, fromLags);
        // lagged follows the series whose term was adopted; a later series that merely agrees does
        // not change it.
        if (mergeTerm(xTerm, xTermsDisagree, offered)) lagged = fromLags;
      }
      if (type->UseBatchIx()) {
        // Once the index is BatchesDisagree it stays so: it is no longer NoBatchSeen, and a
        // differing index sets the same marker again. batchName keeps the first name after a
        // disagreement, so read it together with the index.
        if (batchIndex == NoBatchSeen) {
          batchIndex = data.batchIndex;
          batchName = batchOf(data);
        } else if (batchIndex != data.batchIndex) {
          batchIndex = BatchesDisagree;
        }
      }
    } else {
      if (type->IsYVector()) merge(yVariable, AsSelected(data.GetNumber(project)));
      if (type->IsXVector()) merge(xVariable, AsSelected(data.GetNumber(project)));
    }
    if (type->GetNumberType() == ProjectVector::ItemNumber) {
      const std::int64_t number = AsSelected(data.GetNumber(project));
      if (type->GetType() == ProjectVector::ObservationsAndLoadings) {
        // Must come before the merge, which replaces NoneSeen. In this order the series that first
        // supplies the observation also decides whether it belongs to the prediction set.
        if (observation == NoneSeen) predictionSet = seriesdetail::IsPredicted(data);
        merge(observation, number);
      }
      if (type->GetType() == ProjectVector::VariablesAndScores) {
        // For variables only a Y axis with a model may set the flag here, and only while no
        // variable has been seen; listed series leave it alone. As above, the test has to precede
        // the merge.
        if (variable == NoneSeen && isYAxis && modelSeries) predictionSet = seriesdetail::IsPredicted(data);
        merge(variable, number);
      }
    }
  }
}

// Const because this object's own fields stay as they are; the project is what changes. Values
// that are unseen or in disagreement are skipped, so the defaults stored earlier for them survive.
void SelectedNumbers::UpdateDefaultSelectedItems() const {
  if (selection == nullptr || selection->GetProject() == nullptr) return;
  // The selection borrows its project; remembering the user's choice is
  // the one change made to it.
  NCProject& project = const_cast<NCProject&>(*selection->GetProject());
  // With a lag series xTerm is the mother and not the lagged term shown, so it is not stored as
  // the default X term.
  if (!xTerm.IsEmpty() && !lagged) ProjectUtilities::SetDefaultXTerm(project, xTerm);
  if (!yTerm.IsEmpty()) ProjectUtilities::SetDefaultYTerm(project, yTerm);
  // Numbers are written as the 32-bit values stored files hold.
  auto stored = [](std::int64_t number) { return static_cast<int>(static_cast<std::uint32_t>(number)); };
  // Checked first so that the settings section is not requested when there is no number to write.
  // The conversion above keeps the low 32 bits: 7 is written as 7, while 3000000000 comes out as
  // -1294967296.
  const bool numbers = (yVariable != NoneSeen && yVariable != Disagree) ||
                       (observation != NoneSeen && observation != Disagree) ||
                       (variable != NoneSeen && variable != Disagree);
  if (numbers) {
    // The section is owned here and is released at the end of this block, before the default batch
    // is set. If none is returned, the numbers are skipped but the batch is still handled.
    std::unique_ptr<ConfigurationSection> section(project.GetProjectSettings("DefaultSelection"));
    if (section) {
      if (yVariable != NoneSeen && yVariable != Disagree) section->WriteInt("YVar", stored(yVariable));
      // The prediction set has its own key, so remembering one of its observations does not
      // overwrite the one remembered under "Obs".
      if (observation != NoneSeen && observation != Disagree)
        section->WriteInt(predictionSet ? "PredSetObs" : "Obs", stored(observation));
      if (variable != NoneSeen && variable != Disagree) section->WriteInt("Variable", stored(variable));
    }
  }
  // A test for a positive index rules out both markers, -2 and -3, as well as index 0. A batch
  // name left over from series that disagree is therefore not stored.
  if (batchIndex > 0) ProjectUtilities::SetDefaultSelectedBatch(project, batchName, predictionSet);
}

// ---- the queries

bool HasVariablesSelected(const SelectDataSeriesData* selection, bool& sameNumber, bool& sameSource, bool withAxes) {
  return DataSetItemsSelected(selection, ProjectVector::VariablesAndScores, sameNumber, sameSource, withAxes);
}

bool HasObservationsSelected(const SelectDataSeriesData* selection, bool& sameNumber, bool& sameSource,
                             bool withAxes) {
  return DataSetItemsSelected(selection, ProjectVector::ObservationsAndLoadings, sameNumber, sameSource, withAxes);
}

bool HasXVariablesSelected(const SelectDataSeriesData* selection, bool& sameNumber, bool& sameSource, bool withAxes) {
  if (selection == nullptr) return false;
  const NCProject* project = selection->GetProject();
  Checker checker;
  return RunQuery(
      *selection, withAxes, checker, sameNumber, sameSource, NumericValue, NumericValue,
      [project](const Data& data) {
        Offer offer;
        const ModelInfo* info = data.GetModelInfo();
        // A model with a single X column does not qualify. On an axis in use that refuses the
        // query; in the list the series is passed over.
        offer.qualifies = data.GetProjectVector()->IsXVector() && info != nullptr && info->numXColumns > 1;
        if (offer.qualifies) {
          offer.number = AsSelected(data.GetNumber(project));
          offer.source = data.GetModelNumber();
        }
        return offer;
      }) == Outcome::Found;
}

bool HasYVariablesSelected(const SelectDataSeriesData* selection, bool& sameNumber, bool& sameSource, bool withAxes) {
  if (selection == nullptr) return false;
  const NCProject* project = selection->GetProject();
  Checker checker;
  return RunQuery(
      *selection, withAxes, checker, sameNumber, sameSource, NumericValue, NumericValue,
      [project](const Data& data) {
        Offer offer;
        const ModelInfo* info = data.GetModelInfo();
        // The two branches are exclusive and the Y term is tried first, so a contribution series
        // is handled as such only when it does not already qualify through its model's Y columns.
        if (data.GetProjectVector()->IsYVector() && info != nullptr && info->numYColumns > 1) {
          offer.qualifies = true;
          offer.number = AsSelected(YTermNumber(data, project));
        } else if (data.IsYVarContribution()) {
          offer.qualifies = true;
          offer.number = data.GetYVar(project);
          // A later contribution can still clear sameSource, but its Y variable number does not
          // affect sameNumber.
          offer.ignoreNumber = true;
        }
        // Set for both branches at once; for a series that does not qualify the value is never
        // read.
        offer.source = data.GetModelNumber();
        return offer;
      }) == Outcome::Found;
}

// The function that makes the offers keeps state between calls: fixed and cumulative are captured
// by reference and change during the walk. The result therefore depends on the visiting order.
bool HasComponentsSelected(const SelectDataSeriesData* selection, ProjectVector::ComponentType& type,
                           bool& sameComponent, bool& sameSource, bool& allCumulative, bool withAxes) {
  if (selection == nullptr) return false;
  int fixed = ProjectVector::NoComponent;
  bool cumulative = true;
  Checker checker;
  // Component 2 of model 1 and component 2 of model 3 thus report sameComponent as false, although
  // the numbers match.
  checker.clearNumberOnOtherSource = true;
  // Axes are left out by the broader IsNumVectorLike test, so such an axis does not refuse the
  // query; listed series are left out by the plain numbering test.
  const Outcome outcome = RunQuery(
      *selection, withAxes, checker, sameComponent, sameSource,
      [](const Data& data) { return data.GetProjectVector() != nullptr && data.GetProjectVector()->IsNumVectorLike(); },
      NumericValue,
      [&](const Data& data) {
        Offer offer;
        const int mask = seriesdetail::ComponentMaskOf(data);
        // The first series with any component kind settles the kind for the rest. If its mask has
        // both Predictive and XSideOrthogonal, Predictive is taken, and a later series with only
        // XSideOrthogonal does not qualify.
        if (fixed == ProjectVector::NoComponent) {
          for (const int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal})
            if ((mask & kind) != 0) {
              fixed = kind;
              break;
            }
        }
        offer.qualifies = fixed != ProjectVector::NoComponent && (mask & fixed) != 0;
        if (offer.qualifies) {
          offer.number = data.GetComponent(fixed, false);
          offer.source = data.GetModelNumber();
          // A single qualifying series that is not ComponentSensitive makes the answer false for
          // the whole selection.
          if (!data.GetProjectVector()->ComponentSensitive) cumulative = false;
        }
        return offer;
      });
  // A refusal leaves all outputs alone. When nothing qualified they are written all the same: type
  // becomes NoComponent and allCumulative true.
  if (outcome == Outcome::Refused) return false;
  type = static_cast<ProjectVector::ComponentType>(fixed);
  allCumulative = cumulative;
  return outcome == Outcome::Found;
}

// The result is a new table owned by the caller. Positions count from 1, and with five columns and
// the flags true, false, true the loop ends at 3 and keeps columns 1 and 3.
std::unique_ptr<ColumnIDs> GetSelectedColumnIDs(const ColumnIDs& ids, const BoolVector& selected) {
  if (ids.Size() == 0) return nullptr;
  ColumnIDs::Positions keep;
  for (int i = 1; i <= ids.Size() && i <= selected.Size(); ++i)
    if (selected[i]) keep.push_back(i);
  if (keep.Size() == 0) return nullptr;
  auto copy = std::make_unique<ColumnIDs>(ids);
  // Reducing is skipped when every column is kept, since the copy is then already the answer.
  if (keep.Size() != ids.Size()) copy->Reduce(keep);
  return copy;
}

// The counterpart of GetSelectedColumnIDs, but it runs over all columns and not just those with a
// flag. Five columns with the flags true, false, true give columns 2, 4 and 5.
std::unique_ptr<ColumnIDs> GetUnselectedColumnIDs(const ColumnIDs* ids, const BoolVector& selected) {
  if (ids == nullptr || ids->Size() == 0) return nullptr;
  ColumnIDs::Positions keep;
  for (int i = 1; i <= ids->Size(); ++i)
    if (i > selected.Size() || !selected[i]) keep.push_back(i);
  if (keep.Size() == 0) return nullptr;
  auto copy = std::make_unique<ColumnIDs>(*ids);
  if (keep.Size() != ids->Size()) copy->Reduce(keep);
  return copy;
}

// The kind is matched by bits, so a type with several bits set accepts a series with any of them.
int GetAnyComponent(const SelectDataSeriesData* selection, int model, ProjectVector::ComponentType type) {
  if (selection == nullptr) return -1;
  auto fits = [&](const Data& data) {
    const ProjectVector* prototype = data.GetProjectVector();
    return prototype != nullptr && prototype->HasOneComponent() && (prototype->GetComponentType() & type) != 0 &&
           data.GetModelNumber() == model;
  };
  const Data* axes[2] = {UsesXAxis(*selection) ? &selection->GetXAxis() : nullptr,
                         UsesYAxis(*selection) ? &selection->GetYAxis() : nullptr};
  for (const Data* axis : axes) {
    if (axis == nullptr || !fits(*axis)) continue;
    const int component = axis->GetComponent(true);
    // An axis that fits but yields -1 does not end the search. Among the listed series the first
    // that fits does, and its value is returned even if it is -1.
    if (component != -1) return component;
  }
  for (int p = 1; p <= selection->NumberOfSeries(); ++p) {
    const Data& data = selection->GetSeries(p);
    if (fits(data)) return data.GetComponent(true);
  }
  return -1;
}

int GetAnyYVar(const SelectDataSeriesData* selection, int model) {
  if (selection == nullptr) return -1;
  auto fits = [&](const Data& data) {
    const int numberType = seriesdetail::NumberTypeOf(data);
    return (numberType == ProjectVector::YVariable || numberType == ProjectVector::YVariableInBatch ||
            numberType == ProjectVector::YVariableAndPhase) &&
           data.GetModelNumber() == model;
  };
  const Data* axes[2] = {UsesXAxis(*selection) ? &selection->GetXAxis() : nullptr,
                         UsesYAxis(*selection) ? &selection->GetYAxis() : nullptr};
  // The stored number is read directly, so a default remains recognisable; such an axis is passed
  // over in favour of the next candidate.
  for (const Data* axis : axes)
    if (axis != nullptr && fits(*axis) && axis->number != Data::DefaultNumber) return static_cast<int>(axis->number);
  for (int p = 1; p <= selection->NumberOfSeries(); ++p) {
    const Data& data = selection->GetSeries(p);
    if (!fits(data)) continue;
    if (data.number != Data::DefaultNumber) return static_cast<int>(data.number);
    // The first listed series that fits ends the search. If it holds the default marker, the
    // answer is the project's default Y variable for this model, and later series are not
    // consulted.
    break;
  }
  const NCProject* project = selection->GetProject();
  // Without a project no default can be looked up, so the first Y variable is assumed. -1 is
  // returned directly only for a missing selection.
  return project != nullptr ? ProjectUtilities::GetDefaultYVarIndex(*project, model) : 1;
}

int GetMaxComponent(const SelectDataSeriesData* selection, ProjectVector::ComponentType type) {
  if (selection == nullptr) return 0;
  const NCProject* project = selection->GetProject();
  int largest = 0;
  auto visit = [&](const Data& data) {
    const ProjectVector* prototype = data.GetProjectVector();
    if (prototype == nullptr) return;
    int component = 0;
    // A series with a component of this kind counts with that component. A ComponentSensitive
    // model series of another kind counts with the maximum for its model instead, as it could show
    // that many.
    if ((prototype->GetComponentType() & type) != 0)
      component = data.GetComponent(type, true);
    else if (data.GetModelInfo() != nullptr && prototype->ComponentSensitive)
      component = data.GetMaxComponents(project, type);
    // Because largest starts at 0, a component of -1 has no effect: 2, -1 and 4 give 4, and -1
    // alone gives 0.
    if (component > largest) largest = component;
  };
  if (UsesXAxis(*selection)) visit(selection->GetXAxis());
  if (UsesYAxis(*selection)) visit(selection->GetYAxis());
  for (int p = 1; p <= selection->NumberOfSeries(); ++p) visit(selection->GetSeries(p));
  return largest;
}

}  // namespace DataSeriesUtilities
