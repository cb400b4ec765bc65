#pragma once
// The table operations of the create-project page for several files: an
// inner join of two tables on a common observation identifier, the test
// whether a column can collapse a table, and the summaries of first-
// component scores that the aggregation of the individual judgements adds
// (all observations, the likers above a limit, or the non-likers below
// its negative).
#include <map>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

class OzmiraSpreadSheet;

// Joins a and b side by side on the column named idColumn: only the
// identifiers of both (compared without regard to case, written as a
// writes them, in a's order). Either may be null: the other is the
// result. Null, after a message, when an identifier repeats in a table or
// fewer than three are common.
std::shared_ptr<OzmiraSpreadSheet> MergeTables(const std::shared_ptr<OzmiraSpreadSheet>& a,
                                               const std::shared_ptr<OzmiraSpreadSheet>& b, const char* idColumn);

// The column repeats some text among the table's data rows.
bool CanAggregateBy(const OzmiraSpreadSheet* table, const char* column);

// Scores by the identifier text of their observation.
typedef std::map<CString, std::vector<float>> ScoreGroups;

enum AggregateKind { AggregateComplete = 0, AggregateLikers = 1, AggregateNonLikers = 2 };

// Adds the score summaries in front of an aggregated table: "t1avg" and
// "t1std" for the complete data; "T_Limit", "SegAv_T1_Over" and
// "NrObs_Over" for the likers (scores below limit left out);
// "T_Limit", "SegAv_T1_Under" and "NrObs_Under" for the non-likers (scores
// above -limit left out). New names are made unique against usedNames.
// The rows are matched by the text of the column named column.
void AddScoreSummaries(OzmiraSpreadSheet& aggregated, const char* column, AggregateKind kind, float limit,
                       const ScoreGroups& scores, const std::vector<CString>& usedNames);

class CreateProjectView;
class TemplateConfiguration;

// Fits a model of at most two components on the table in a temporary
// project and reads the scores of its first component, each with the text
// of its observation's identifier named column. The temporary project is
// removed whatever happens. False when no scores could be read.
bool ComputeFirstScores(const OzmiraSpreadSheet& table, const char* column, const TemplateConfiguration& settings,
                        std::vector<float>& scores, std::vector<CString>& keys);

// One row per distinct text of column; the first slot's table of the page
// also gets the score summaries of kind (0 complete, 1 likers, 2
// non-likers) with limit, and for likers and non-likers its Y columns are
// the template's. Throws Exception (after a message) when the page's
// template has spectral filters; null when the column is not found.
std::shared_ptr<OzmiraSpreadSheet> AggregateTable(CreateProjectView& page, const std::shared_ptr<OzmiraSpreadSheet>& table,
                                                  const char* column, int kind, float limit);
