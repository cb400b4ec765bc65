#pragma once
// How a discriminant model classifies the observations of one data source
// (its work set or a prediction set): per class, how many observations go
// to their own class, to another or to none; or, when the true classes are
// not known, how many go to one class, to several or to none. A class takes
// an observation whose predicted value for it exceeds 0.65.
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/lists/OzmiraListInterface.h"
#include "worksheet/model/FieldDef.h"

class OzmiraProject;
template <class T> class NCDataMatrix;

struct ClassificationCounts {
  // Per class, in the model's class order.
  std::vector<int> observations, correct, incorrect, unknown;
  // Without known classes.
  int total = 0, oneClass = 0, multipleClasses = 0, noClass = 0;
};

// predicted: one row per class, one column per observation. trueClasses:
// the 1-based class of each column, 0 or less for none; null when the
// classes are not known. An observation above the limit for its own and
// for another class counts once correct and once incorrect; unknown is the
// class's observations less correct and incorrect, never below 0.
ClassificationCounts CountClassifications(const NCDataMatrix<float>& predicted, const std::vector<int>* trueClasses,
                                          int classes, double limit = 0.65);

class ClassificationListInterface : public OzmiraListInterface {
public:
  ClassificationListInterface(int source, bool classesKnown);
  ~ClassificationListInterface() override;

  // Counts the active model's predictions of the source; throws "No classes
  // present in the model." for a model of fewer than two classes.
  void Fill();
  // The counts as the list's cells: a row per class under a header, or one
  // row of the four totals when the classes are not known.
  void ShowCounts(const ClassificationCounts& counts, const std::vector<CString>& classNames,
                  const CString& classIdentifier);

  int GetSource() const { return m_source; }
  bool ClassesKnown() const { return m_classesKnown; }

  CString GetCaption() const override;
  CString GetListType() const override { return "ClassificationList"; }
  void WriteSettings(ConfigurationSection& section) override;
  void ReadSettings(ConfigurationSection& section) override;
  int GetPredictionSet() override { return m_source; }
  void Refill() override { Fill(); }
  bool ObservationsInRows() override { return false; }
  int ColumnOfVariable(int) override { return -1; }
  int RowOfObservation(int) override { return -1; }
  bool IsObservationRow(int) override { return false; }
  bool IsVariableColumn(int) override { return false; }
  int ObservationOfRow(int) override { return -1; }
  std::vector<int> ColumnsOfVariable(int) override { return {}; }

protected:
  // The counts are results: edits are dropped.
  void UpdateValue(int, int, const char*) override {}
  const FieldDef* GetDynamicFieldDef(int col, int row, int& flags) const override;

private:
  bool PredictionSetHasClasses() const;
  // The class of each observation of the prediction set shown, from its own
  // values of the model's class column (0: none); empty when it has none.
  std::vector<int> PredictionSetClasses() const;

  int m_source;
  bool m_classesKnown;
  OzmiraProject* m_project;
  mutable FieldDef m_cellFormat;
  boost::signals2::scoped_connection m_removedConnection;
  boost::signals2::scoped_connection m_observationInfoConnection;
  boost::signals2::scoped_connection m_setsChangedConnection;
};
