#pragma once
// Turns a series selection into the one series table a plot or a list shows,
// and carries the transformations that replace the series by their
// correlations, power spectra, wavelet coefficients or energies, differences
// from reference series, EWMA or histogram. The application also calls the
// histogram on tables of its own, with a builder that has no selection.
#include <memory>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/signal/FFT.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "project/seriestables/ColumnIDs.h"

class NCStringVector;
class ProjectData;
class ProjectVectorData;
class SelectDataSeriesData;
class TransformationData;

namespace ProjectDataUtilities {

class ProjectDataBuilder {
public:
  class ProjectDataBuilderError : public NCError {
  public:
    explicit ProjectDataBuilderError(const CString& message) : NCError(message) {}
  };

  // The selection is borrowed and may be null when only the transformations
  // are used.
  explicit ProjectDataBuilder(const SelectDataSeriesData* selection);
  ProjectDataBuilder(const ProjectDataBuilder&) = delete;
  ProjectDataBuilder& operator=(const ProjectDataBuilder&) = delete;
  ~ProjectDataBuilder();

  void SetDataSeriesData(const SelectDataSeriesData* newSelection) { selection = newSelection; }
  // The energies of the last wavelet-energy transformation, or null.
  const NCDataVector<float>* GetWCEnergy() const { return energies.get(); }

  // Every transformation returns a new table owned by the caller, or null
  // when it cannot be made (the caller then keeps the untransformed table).
  // With the axis flag row 1 of the input is the plot's X axis: it is not
  // transformed and the result gets an axis row of its own in its place.
  std::unique_ptr<ProjectData> ToHistogramProjectData(bool axis, const ProjectData* table,
                                                      const TransformationData& t) const;
  // Throws ProjectDataBuilderError when the cross-correlation series has no
  // data on the table's columns.
  std::unique_ptr<ProjectData> ToTransformationProjectData(bool axis, const ProjectData* table,
                                                           const TransformationData& t, bool prediction) const;
  // The selection's transformation, with the axis and prediction flags taken
  // from the selection.
  std::unique_ptr<ProjectData> TransformProjectData(const ProjectData* table) const;
  // The columns the transformation gives, without values.
  ColumnIDs ToTransformationColumnIDs(const ColumnIDs& columns, const TransformationData& t, bool prediction) const;

private:
  std::unique_ptr<ProjectData> ToAutoCorrelationProjectData(bool axis, const ProjectData* table,
                                                            FFT::DetrendMode detrend, int lags) const;
  std::unique_ptr<ProjectData> ToCrossCorrelationProjectData(bool axis, const ProjectData* table,
                                                             const ProjectVectorData& other, FFT::DetrendMode detrend,
                                                             int lags) const;
  std::unique_ptr<ProjectData> ToPowerSpectrumProjectData(bool axis, const ProjectData* table,
                                                          const TransformationData& t) const;
  std::unique_ptr<ProjectData> ToWaveletCoefficientProjectData(bool axis, const ProjectData* table,
                                                               const TransformationData& t, double& first,
                                                               double& second) const;
  std::unique_ptr<ProjectData> ToWaveletStructureProjectData(bool axis, const ProjectData* table,
                                                             const TransformationData& t) const;
  std::unique_ptr<ProjectData> ToSubtractProjectData(bool axis, const ProjectData* table, const TransformationData& t,
                                                     bool prediction) const;
  std::unique_ptr<ProjectData> ToSubtractAndDivideProjectData(bool axis, const ProjectData* table,
                                                              const TransformationData& t, bool prediction) const;
  std::unique_ptr<ProjectData> ToEWMAProjectData(bool axis, const ProjectData* table,
                                                 const TransformationData& t) const;

  ColumnIDs ToAutoCorrelationColumnIDs(const ColumnIDs& columns, FFT::DetrendMode detrend, int lags) const;
  ColumnIDs ToCrossCorrelationColumnIDs(const ColumnIDs& columns, const ProjectVectorData& other,
                                        FFT::DetrendMode detrend, int lags) const;
  ColumnIDs ToPowerSpectrumColumnIDs(const ColumnIDs& columns, const TransformationData& t) const;
  ColumnIDs ToWaveletCoefficientColumnIDs(const ProjectData* table, const TransformationData& t) const;
  ColumnIDs ToEWMAColumnIDs(const ColumnIDs& columns, const TransformationData& t) const;
  ColumnIDs ToHistogramColumnIDs(const ProjectData* table, const TransformationData& t) const;

  // The reference series' table on the given table's columns, or null.
  std::unique_ptr<ProjectData> FetchOnColumns(const ProjectVectorData& series, const ProjectData* table) const;
  std::unique_ptr<ProjectData> SubtractReferences(bool axis, const ProjectData* table, const TransformationData& t,
                                                  bool prediction, bool divide) const;
  // The reference values per column of the table (from 1); false when the
  // reference has no values there.
  bool ReferenceValues(const ProjectVectorData& series, const ProjectData* table, bool prediction, float startValue,
                       std::vector<float>& values) const;
  // The selection's first series, for the columns that depend on values.
  std::unique_ptr<ProjectData> FetchFirstSeries() const;

  static std::unique_ptr<ProjectData> CreateAccProjectData(const char* name, const ProjectData* table, double start,
                                                           double step);
  static std::unique_ptr<ProjectData> WithAxisRow(bool axis, const char* name, double start, double step,
                                                  std::unique_ptr<ProjectData> result);
  static std::unique_ptr<NCDataVector<float>> CalculateWCEnergy(const ProjectData* coefficients);
  static NCStringVector CreateWSStrings(int n);

  const SelectDataSeriesData* selection;
  // Replaced by the wavelet-energy transformation although it is const: a
  // cache of the builder, not part of what it builds.
  mutable std::unique_ptr<NCDataVector<float>> energies;
};

}  // namespace ProjectDataUtilities
