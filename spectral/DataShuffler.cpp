#include "spectral/DataShuffler.h"

#include "dataset/dataset/NCDataSet.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"

float DataSetDataSource::Get(int obs, int var) const {
  // The dataset's own values: the same cells GetDataMatrix(-1) copies.
  const NCDataMatrix<float>* data = m_dataSet->GetData();
  if (data == nullptr || obs < 1 || obs > data->SizeRows() || var < 1 || var > data->SizeColumns())
    return NCMisVal<float>;
  return (*data)[obs][var];
}
int DataSetDataSource::GetNumObs() { return m_dataSet->SizeObservations(); }
int DataSetDataSource::GetNumVar() { return m_dataSet->SizeVariables(-1); }
void DataSetDataSource::Set(int obs, int var, float value) { m_dataSet->SetValue(obs, var, value, false, false); }

NCMatrixDataSource::NCMatrixDataSource(NCDataMatrix<float>* matrix, const NCIntegralVector<int, -99>* obsIDs,
                                       const NCIntegralVector<int, -99>* varIDs)
    : m_varIDs(varIDs != nullptr ? std::make_unique<NCIntegralVector<int, -99>>(*varIDs) : nullptr),
      m_obsIDs(obsIDs != nullptr ? std::make_unique<NCIntegralVector<int, -99>>(*obsIDs) : nullptr),
      m_matrix(matrix) {}

NCMatrixDataSource::~NCMatrixDataSource() = default;

float NCMatrixDataSource::Get(int obs, int var) const {
  if (m_matrix == nullptr || obs < 1 || obs > m_matrix->SizeRows() || var < 1 || var > m_matrix->SizeColumns())
    return NCMisVal<float>;
  return (*m_matrix)[obs][var];
}
int NCMatrixDataSource::GetNumObs() {
  return m_obsIDs ? m_obsIDs->Size() : (m_matrix != nullptr ? m_matrix->SizeRows() : 0);
}
int NCMatrixDataSource::GetNumVar() {
  return m_varIDs ? m_varIDs->Size() : (m_matrix != nullptr ? m_matrix->SizeColumns() : 0);
}
int NCMatrixDataSource::GetVarID(int var) const { return m_varIDs ? (*m_varIDs)[var] : var; }
int NCMatrixDataSource::GetObsID(int obs) const { return m_obsIDs ? (*m_obsIDs)[obs] : obs; }
void NCMatrixDataSource::Set(int obs, int var, float value) {
  if (m_matrix == nullptr || obs < 1 || obs > m_matrix->SizeRows() || var < 1 || var > m_matrix->SizeColumns())
    return;
  (*m_matrix)(obs, var, value);
}

DataShuffler::DataShuffler() = default;
DataShuffler::DataShuffler(DataSource* ds1, DataSource* ds2) : m_ds1(ds1), m_ds2(ds2) {}
DataShuffler::~DataShuffler() = default;

void DataShuffler::SetData(DataSource* ds1, DataSource* ds2) {
  for (auto& map : m_maps) map.reset();
  for (bool& all : m_all) all = false;
  m_ds1 = ds1;
  m_ds2 = ds2;
}

bool DataShuffler::BuildMap(DataSource* a, DataSource* b, bool rows, std::unique_ptr<Map>& map) {
  const int n = a != nullptr ? (rows ? a->GetNumObs() : a->GetNumVar()) : 0;
  const int m = b != nullptr ? (rows ? b->GetNumObs() : b->GetNumVar()) : 0;
  map = std::make_unique<Map>(n, -99);
  bool allFound = true;
  int start = 1;
  for (int i = 1; i <= n; ++i) {
    const int id = rows ? a->GetObsID(i) : a->GetVarID(i);
    bool found = false;
    if (m > 0) {
      int j = start;
      do {
        const int other = rows ? b->GetObsID(j) : b->GetVarID(j);
        const int here = j;
        j = j + 1 > m ? 1 : j + 1;
        if (other == id) {
          (*map)(i) = here;
          found = true;
          break;
        }
      } while (j != start);
      if (found) start = j;
    }
    if (!found) allFound = false;
  }
  return allFound;
}

const DataShuffler::Map& DataShuffler::Built(Kind kind) {
  if (!m_maps[kind]) {
    const bool rows = kind == Obs12 || kind == Obs21;
    const bool oneToTwo = kind == Vars12 || kind == Obs12;
    m_all[kind] = BuildMap(oneToTwo ? m_ds1 : m_ds2, oneToTwo ? m_ds2 : m_ds1, rows, m_maps[kind]);
  }
  return *m_maps[kind];
}

void DataShuffler::Fill(DataSource* destination, DataSource* source, const Map& rowMap, const Map& columnMap,
                        bool fillMissing) {
  if (destination == nullptr) return;
  const int rows = destination->GetNumObs();
  const int columns = destination->GetNumVar();
  for (int i = 1; i <= rows && i <= rowMap.Size(); ++i) {
    if (rowMap[i] == -99) {
      if (fillMissing)
        for (int j = 1; j <= columns; ++j) destination->Set(i, j, NCMisVal<float>);
      continue;
    }
    for (int j = 1; j <= columns && j <= columnMap.Size(); ++j) {
      if (columnMap[j] == -99) {
        if (fillMissing) destination->Set(i, j, NCMisVal<float>);
      } else {
        destination->Set(i, j, source->Get(rowMap[i], columnMap[j]));
      }
    }
  }
}

bool DataShuffler::Fill1(bool fillMissing) {
  const Map& columns = Built(Vars12);
  const Map& rows = Built(Obs12);
  Fill(m_ds1, m_ds2, rows, columns, fillMissing);
  return m_all[Vars12] && m_all[Obs12];
}

bool DataShuffler::Fill2(bool fillMissing) {
  const Map& columns = Built(Vars21);
  const Map& rows = Built(Obs21);
  Fill(m_ds2, m_ds1, rows, columns, fillMissing);
  return m_all[Vars21] && m_all[Obs21];
}

bool DataShuffler::DS1HasAllVars() { return Built(Vars12), m_all[Vars12]; }
bool DataShuffler::DS2HasAllVars() { return Built(Vars21), m_all[Vars21]; }
bool DataShuffler::DS1HasAllObs() { return Built(Obs12), m_all[Obs12]; }
bool DataShuffler::DS2HasAllObs() { return Built(Obs21), m_all[Obs21]; }

int DataShuffler::TranslateObsIndex1To2(int obs) {
  const Map& map = Built(Obs12);
  return obs >= 1 && obs <= map.Size() ? map[obs] : -99;
}
int DataShuffler::TranslateObsIndex2To1(int obs) {
  const Map& map = Built(Obs21);
  return obs >= 1 && obs <= map.Size() ? map[obs] : -99;
}
int DataShuffler::TranslateVarIndex1To2(int var) {
  const Map& map = Built(Vars12);
  return var >= 1 && var <= map.Size() ? map[var] : -99;
}
int DataShuffler::TranslateVarIndex2To1(int var) {
  const Map& map = Built(Vars21);
  return var >= 1 && var <= map.Size() ? map[var] : -99;
}
