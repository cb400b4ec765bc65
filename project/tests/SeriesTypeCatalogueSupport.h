#pragma once
// Checks shared by the tests of the series-type families: a family's
// catalogue rows, transcribed from its table as test data, are registered
// with exactly their codes and flags and found for exactly the model kinds
// their masks admit; a type's columns equal the columns of its values; a
// type is looked up the way the series tables do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ReferenceData.h"

namespace projecttest {

// One row of a catalogue table.
struct CatalogueRow {
  const char* id;
  const char* displayName;  // null: the id
  int vt, dt, mt, ct, nt, sl, op, first;
  const char* flags;  // D U V N K X I S, P1..P4, T1..T7 in this order, blank-separated
};

inline ModelInfo ModelInfoOfType(int combinedType) {
  ModelInfo info;
  info.modelType = combinedType;
  return info;
}

// The flags column of a catalogue row for a registered type.
inline std::string CatalogueFlagsOf(const ProjectVector& type) {
  std::string flags;
  auto add = [&flags](bool on, const std::string& letter) {
    if (!on) return;
    if (!flags.empty()) flags += ' ';
    flags += letter;
  };
  add(type.IsDisplayable(), "D");
  add(type.UseUnscalingTransform(), "U");
  add(type.NeedsValidationRounds(), "V");
  add(type.IsNumVector(), "N");
  add(type.IsContribution(), "K");
  add(type.OnlyCrossValidated(), "X");
  add(type.IsImpulseResponseVector(), "I");
  add(type.ComponentSensitive, "S");
  add(type.PointContribution != 0, "P" + std::to_string(type.PointContribution));
  add(type.ContributionType != 0, "T" + std::to_string(type.ContributionType));
  return flags;
}

// Each row is found, for every model kind its mask admits (or with no model
// for mask 0), with exactly its codes; for the other kinds the look-up
// gives another prototype of the id or end().
inline void ExpectCatalogueRows(const std::vector<CatalogueRow>& rows) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const int kinds[] = {ModelTypeE::PCA_X, ModelTypeE::PLSModel, ModelTypeE::OPLSModel, ModelTypeE::O2PLSModel};
  for (const CatalogueRow& row : rows) {
    SCOPED_TRACE(std::string(row.id) + " vector type " + std::to_string(row.vt));
    for (int kind : kinds) {
      const ModelInfo info = ModelInfoOfType(kind);
      const auto found =
          registry->Find(row.id, static_cast<ProjectVector::VectorTypeEnum>(row.vt),
                         static_cast<ProjectVector::DataTypeEnum>(row.dt), row.mt == 0 ? nullptr : &info);
      const bool admitted = row.mt == 0 || (row.mt & kind & 0xF) != 0;
      if (!admitted) {
        if (found != registry->end()) {
          EXPECT_NE((*found)->GetModelType(), row.mt) << kind;
        }
        continue;
      }
      ASSERT_NE(found, registry->end()) << kind;
      const ProjectVector& type = **found;
      EXPECT_STREQ(type.GetLongName(), row.displayName ? row.displayName : row.id);
      EXPECT_EQ(type.GetType(), row.vt);
      EXPECT_EQ(type.GetDataType(), row.dt);
      EXPECT_EQ(type.GetModelType(), row.mt);
      EXPECT_EQ(type.GetComponentType(), row.ct);
      EXPECT_EQ(type.GetNumberType(), row.nt);
      EXPECT_EQ(type.GetScoreLoadingType(), row.sl);
      EXPECT_EQ(type.GetObsPredType(), row.op);
      EXPECT_EQ(type.GetFirstComponent(), row.first);
      EXPECT_EQ(CatalogueFlagsOf(type), row.flags);
    }
  }
}

// The catalogue rows of one family ("Score", "Distance", ...), or of every
// family for an empty name, as written out by hand from the catalogue
// tables into data/series_type_catalogue.txt (tab-separated: family, id,
// display name or "-", class, the eight codes, the flags or "-"). The
// flags are put in the order CatalogueFlagsOf writes them; texts keeps the
// strings the rows point into.
inline void ReadCatalogueRows(const std::string& family, std::vector<CatalogueRow>& rows,
                              std::deque<std::string>& texts) {
  std::ifstream in(TestDataFile("series_type_catalogue.txt"));
  ASSERT_TRUE(in.good()) << "series_type_catalogue.txt";
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 13u) << line;
    if (!family.empty() && cells[0] != family) continue;
    std::vector<std::string> flags;
    std::stringstream words(cells[12] == "-" ? std::string() : cells[12]);
    for (std::string word; words >> word;) flags.push_back(word);
    const std::string order = "DUVNKXIS";
    auto rank = [&order](const std::string& flag) {
      const size_t letter = order.find(flag[0]);
      if (flag.size() == 1 && letter != std::string::npos) return static_cast<int>(letter);
      return (flag[0] == 'P' ? 100 : 200) + std::atoi(flag.c_str() + 1);
    };
    std::stable_sort(flags.begin(), flags.end(),
                     [&rank](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    std::string joined;
    for (const std::string& flag : flags) joined += (joined.empty() ? "" : " ") + flag;
    texts.push_back(cells[1]);
    const char* id = texts.back().c_str();
    const char* display = nullptr;
    if (cells[2] != "-") {
      texts.push_back(cells[2]);
      display = texts.back().c_str();
    }
    texts.push_back(joined);
    const char* flagText = texts.back().c_str();
    int codes[8];
    for (int k = 0; k < 8; ++k) codes[k] = std::stoi(cells[static_cast<size_t>(4 + k)]);
    rows.push_back({id, display, codes[0], codes[1], codes[2], codes[3], codes[4], codes[5], codes[6], codes[7],
                    flagText});
  }
}

// Each row of one family checked as ExpectCatalogueRows does.
inline void ExpectCatalogueFamily(const std::string& family) {
  std::deque<std::string> texts;
  std::vector<CatalogueRow> rows;
  ASSERT_NO_FATAL_FAILURE(ReadCatalogueRows(family, rows, texts));
  ASSERT_FALSE(rows.empty()) << "no catalogue rows of the family " << family;
  ExpectCatalogueRows(rows);
}

// The prototype the series tables would use for the id on model n of the
// project (data type 4); null for end().
inline const ProjectVector* SeriesTypeFor(const NCProject& project, const char* id, int vectorType, int n) {
  const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
  if (!info) return nullptr;
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found =
      registry->Find(id, static_cast<ProjectVector::VectorTypeEnum>(vectorType), ProjectVector::Model, info.get());
  return found == registry->end() ? nullptr : *found;
}

// The values of the text and its columns; the columns equal the table's.
inline std::unique_ptr<ProjectData> SeriesFromText(const NCProject& project, const ProjectVector& type,
                                                   const std::string& text) {
  auto table = type.CreateVectorRaw(project, text.c_str());
  if (table) {
    const ColumnIDs columns = type.CreateColumnIDsRaw(project, text.c_str());
    // The same items in the same order (IsEqualColumnIDs only says whether
    // two kinds of columns can be shown together).
    EXPECT_TRUE(columns.HasSameColumnsInOrder(table->GetColumnIDs())) << type.GetName() << " " << text;
  }
  return table;
}

}  // namespace projecttest
