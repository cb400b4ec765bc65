// The language strings of the project layer.
#include "platform/win/Resources.h"

namespace {

const OvStringResource kProjectStrings[] = {
    {10052, "There already exists a variable named\n'"},
    {10053, "'\nin this project that is of a different type.\nDataset creation was aborted."},
    {10054, "Creating dataset"},
    {10057, "Could not save the new dataset."},
    {10060, "Deleting workset %i"},
    {10062, "Loading model"},
    {10236, "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresSingleWeight.\nSorry."},
    {10237, "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresSingleWeight.\nSorry."},
    {10239, "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresPSSingleWeight.\nSorry."},
    {10240, "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresPSSingleWeight.\nSorry."},
    {10241, "Internal error in GetProjectData::GetContributionScoresPSSingleWeight.\nSorry."},
    {10242, "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresMultiWeight.\nSorry."},
    {10243, "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresMultiWeight.\nSorry."},
    {10245, "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresPSMultiWeight.\nSorry."},
    {10246, "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresPSMultiWeight.\nSorry."},
    {10247, "Internal error in GetProjectData::GetContributionScoresPSMultiWeight.\nSorry."},
    {10248, "Internal error.\nWrong weight type in GetProjectData::GetContributionDModX.\nSorry."},
    {10249, "Internal error.\nWrong weight type in GetProjectData::GetContributionDModX.\nSorry."},
    {10251, "Internal error.\nWrong weight type in GetProjectData::GetContributionDModXPS.\nSorry."},
    {10252, "Internal error.\nWrong weight type in GetProjectData::GetContributionDModXPS.\nSorry."},
    {10253, "Internal error in GetProjectData::GetContributionDModXPS.\nSorry."},
    {10254, "Internal error.\nWrong weight type in GetProjectData::GetContributionDModY.\nSorry."},
    {10255, "Internal error.\nWrong weight type in GetProjectData::GetContributionDModYPS.\nSorry."},
    {10257, "Untitled"},
    {10258, "New"},
    {10259, "New"},
    {10260, "Do you really want to sort the predictionset"},
    {10261, "Untitled"},
    {10262, "Deleting dataset %i"},
    {10272, "Delete all models"},
    {10273, "The following models directly or indirectly use results from model %i: "},
    {10276, "Could not save the predictionset."},
    {10277, "Could not load the primary dataset."},
    {10278, "Could not read the predictionset."},
    {10279, "Change hierarchical base model type"},
    {10280, "The following models directly or indirectly depends on hierarchical data exported by model %i.\n"},
    {10281, "\nThese models will be deleted if you change the hierarchical data exported by model %i."},
    {10282, "Compacting"},
    {10285, "These models will also be deleted if you delete model %i.\n\nDo you want to continue?"},
    {10372, "No comment elements with predictionset to calculate."},
    {10373, "There are no observations in the predictionset for model %s."},
};

const OvStringResourceRegistrar kRegisterProjectStrings(kProjectStrings,
                                                        sizeof kProjectStrings / sizeof kProjectStrings[0]);

}  // namespace
