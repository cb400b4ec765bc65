#pragma once
// The automation server's contract with its clients: the classes, the
// interfaces with their members in the published order (member n has the
// dispatch id 0x60020000 + n), the enumerations and the error codes with
// their texts. The in-process dispatch, the D-Bus interfaces and the Python
// client are all made from these tables, so they list the same members.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"

namespace OzCOM {

enum ErrorCode : std::int32_t {
  E_INTERNAL_UNKNOWN = static_cast<std::int32_t>(0x80041001u),
  E_INDEX_OUT_OF_BOUNDS = static_cast<std::int32_t>(0x80041003u),
  E_NULL_POINTER = static_cast<std::int32_t>(0x80041004u),
  E_INVALID_OBJECT_USED = static_cast<std::int32_t>(0x80041005u),
  E_NO_FILE = static_cast<std::int32_t>(0x80041006u),
  E_INVALID_TEMPLATE = static_cast<std::int32_t>(0x80041007u),
  E_SIZE_MISSMATCH = static_cast<std::int32_t>(0x80041008u),
  E_PROJECT_NOT_READY = static_cast<std::int32_t>(0x80041009u),
};

// The fixed text of a code of the family; "Unknown error code" for any
// other value (S_OK and E_FAIL included).
const char* ErrorCodeText(HRESULT code);
// Every code of the family, in the order of their values.
const std::vector<ErrorCode>& ErrorCodes();

enum VariableType {
  VART_CONTINUOUS_X = 0,
  VART_CONTINUOUS_Y = 1,
  VART_DISCRETE_X = 2,
  VART_CONTINUOUS_EXCLUDED = 3,
  VART_DISCRETE_EXCLUDED = 4,
  VART_NOT_SET = 5
};
enum GroupIndex { GI_OBS_LABEL_INDEX = 0, GI_VAR_DATA_INDEX = 1 };
enum ModelType { MT_DEFAULT = 0, MT_PLS = 1, MT_OPLS = 2 };
enum ActionContext { AC_SCORES = 0, AC_LOADINGS = 1 };
enum DataSelector { DS_ALL = 0, DS_SELECTED = 1 };

constexpr DISPID kFirstDispid = 0x60020000;

// Dispatch ids of each interface, in member order.
namespace ozmira {
enum : DISPID {
  SetSilentMode = kFirstDispid, GetLastError, GetErrorDescription, ShowWindow, CreateStringVector,
  CreateFloatVector, CreateIntegerVector, CreateStringMatrix, GetTemplatesFolder, CreateImport,
  CreateTemplateSettings, CreateProject, OpenProject, AddPlotListAction, SetActionGroupName
};
constexpr DISPID Clicked = 0;
}  // namespace ozmira
namespace vector {
enum : DISPID { GetSize = kFirstDispid, GetData, SetData };
}
namespace matrix {
enum : DISPID { GetNumberOfRows = kFirstDispid, GetNumberOfColumns, GetData, SetData };
}
namespace templatesettings {
enum : DISPID { SetVariableType = kFirstDispid, SetGroupIndex, SetModelType };
}
namespace import {
enum : DISPID { AddObservationNames = kFirstDispid, AddVariableNames, AddDataMatrix };
}
namespace project {
enum : DISPID {
  AddPredictionSet = kFirstDispid, GetVariableIDLabels, AddSecondaryVariableID, ReplaceSecondaryVariableID,
  GetCurrentData, GetProjectDataNames, GetProjectData
};
}
namespace resultdata {
enum : DISPID { GetNumberOfLists = kFirstDispid, GetListInfo, GetNumberOfIDs, GetValues, GetVariableID, GetValueID };
}
namespace projectdata {
enum : DISPID {
  GetName = kFirstDispid, GetData, GetVectorType, RequiresSetting, SetComponents, SetIndex, SetPredictionSet,
  SetFromToIndexes
};
}

const AutomationInterface& OzmiraType();
const AutomationInterface& OzmiraEventsType();
const AutomationInterface& StringVectorType();
const AutomationInterface& FloatVectorType();
const AutomationInterface& IntVectorType();
const AutomationInterface& StringMatrixType();
const AutomationInterface& TemplateSettingsType();
const AutomationInterface& ImportType();
const AutomationInterface& ProjectType();
const AutomationInterface& ResultDataType();
const AutomationInterface& ProjectDataType();

// The object interfaces (not the event interface), in the order of the
// class table.
std::vector<const AutomationInterface*> AllInterfaces();

struct ClassInfo {
  const char* name;  // "StringVector"
  GUID clsid;
  const char* progId;         // "Ozmira.StringVector.1"
  const char* progIdNoVersion;  // "Ozmira.StringVector"
  const char* friendlyName;   // "StringVector Object"
  const AutomationInterface* type;
};
const std::vector<ClassInfo>& Classes();

// The library identifier, in braces, and its documentation.
extern const char kTypeLibraryId[];
extern const char kTypeLibraryHelp[];
// The application identifier of the server's module, in braces: the class
// keys name it, and the module's own "AppID" keys are made under it.
extern const char kApplicationId[];

}  // namespace OzCOM
