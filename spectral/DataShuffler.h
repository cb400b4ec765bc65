#pragma once
// Cells of a table addressed by row and column identifiers, and the
// alignment of two such tables by their identifiers: for each row and
// column of one source the row or column with the same identifier in the
// other. Rows and columns count from 1; -99 is the missing value, in values
// and in maps.
#include <memory>

template <typename T, T Missing>
class NCIntegralVector;
template <typename T>
class NCDataMatrix;
class NCDataSet;

class DataSource {
public:
  virtual ~DataSource() = default;
  virtual float Get(int obs, int var) const = 0;
  virtual int GetNumObs() = 0;
  virtual int GetNumVar() = 0;
  virtual int GetVarID(int var) const = 0;
  virtual int GetObsID(int obs) const = 0;
  virtual void Set(int obs, int var, float value) = 0;
};

// A dataset whose identifiers are its positions.
class DataSetDataSource : public DataSource {
public:
  explicit DataSetDataSource(NCDataSet* dataSet) : m_dataSet(dataSet) {}
  float Get(int obs, int var) const override;
  int GetNumObs() override;
  int GetNumVar() override;
  int GetVarID(int var) const override { return var; }
  int GetObsID(int obs) const override { return obs; }
  void Set(int obs, int var, float value) override;

private:
  NCDataSet* m_dataSet;
};

// A matrix (not owned) with optional copies of row and column identifiers.
class NCMatrixDataSource : public DataSource {
public:
  NCMatrixDataSource(NCDataMatrix<float>* matrix, const NCIntegralVector<int, -99>* obsIDs,
                     const NCIntegralVector<int, -99>* varIDs);
  NCMatrixDataSource(const NCMatrixDataSource&) = delete;
  NCMatrixDataSource& operator=(const NCMatrixDataSource&) = delete;
  ~NCMatrixDataSource() override;
  float Get(int obs, int var) const override;
  int GetNumObs() override;
  int GetNumVar() override;
  int GetVarID(int var) const override;
  int GetObsID(int obs) const override;
  void Set(int obs, int var, float value) override;

private:
  std::unique_ptr<NCIntegralVector<int, -99>> m_varIDs;
  std::unique_ptr<NCIntegralVector<int, -99>> m_obsIDs;
  NCDataMatrix<float>* m_matrix;
};

class DataShuffler {
public:
  typedef NCIntegralVector<int, -99> Map;

  DataShuffler();
  DataShuffler(DataSource* ds1, DataSource* ds2);
  DataShuffler(const DataShuffler&) = delete;
  DataShuffler& operator=(const DataShuffler&) = delete;
  ~DataShuffler();

  void SetData(DataSource* ds1, DataSource* ds2);
  // Fills source 1 from source 2 (Fill2 the reverse); true when every row and
  // column of the destination found its counterpart. Without fillMissing,
  // cells without a counterpart keep their values; with it they become -99.
  bool Fill1(bool fillMissing);
  bool Fill2(bool fillMissing);
  bool DS1HasAllVars();
  bool DS2HasAllVars();
  bool DS1HasAllObs();
  bool DS2HasAllObs();
  int TranslateObsIndex1To2(int obs);
  int TranslateObsIndex2To1(int obs);
  int TranslateVarIndex1To2(int var);
  int TranslateVarIndex2To1(int var);

private:
  enum Kind { Vars12 = 0, Vars21 = 1, Obs12 = 2, Obs21 = 3 };
  const Map& Built(Kind kind);
  static bool BuildMap(DataSource* a, DataSource* b, bool rows, std::unique_ptr<Map>& map);
  static void Fill(DataSource* destination, DataSource* source, const Map& rowMap, const Map& columnMap,
                   bool fillMissing);

  std::unique_ptr<Map> m_maps[4];
  bool m_all[4] = {false, false, false, false};
  DataSource* m_ds1 = nullptr;
  DataSource* m_ds2 = nullptr;
};
