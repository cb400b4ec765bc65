/*
 * Builds the tables that describe the automation classes, their interfaces and the error codes.
 * Each interface is a function-local static made on first use: MakeInterface numbers its members
 * by position, and TypeDocumented then attaches the published declarations by the same position.
 * Classes ties each class to its interface by pointer, and AllInterfaces derives its list from
 * Classes. The order of members is therefore part of the contract: it must agree with the dispatch
 * id enumerations in the header and with the declaration lists here. The tables are handed out as
 * const references or pointers and live until the program ends.
 */
#include "app/automation/AutomationTypes.h"

namespace OzCOM {

namespace {

// Takes the identifier without braces, unlike the library and application identifiers below, which
// are kept as braced text because they are written to the registry as they stand.
GUID TypesGuid(const char* text) {
  GUID guid{};
  OvUuidFromString(text, &guid);
  return guid;
}

using K = AutomationMemberKind;
constexpr VARTYPE kLong = VT_I4;  // LONG, BOOL and the enumerations
constexpr VARTYPE kObject = VT_DISPATCH;

// Members get their dispatch ids from their place in the list.
AutomationInterface MakeInterface(const char* name, const char* iid, std::vector<AutomationMember> members,
                                  const AutomationInterface* events = nullptr) {
  // Overwrites the 0 that M left. CreateProject, at index 11 of IOzmira, becomes 0x60020000 + 11 =
  // 0x6002000B. Inserting or moving a member shifts the ids of those after it, so new members
  // belong at the end, here and in the header's enumeration.
  for (std::size_t i = 0; i < members.size(); ++i) members[i].dispid = kFirstDispid + DISPID(i);
  return AutomationInterface{name, TypesGuid(iid), std::move(members), events};
}

// The interface's and its members' documentation: "<name> Interface" and
// each member's declaration in the published form, in member order.
AutomationInterface TypeDocumented(AutomationInterface type, std::vector<const char*> declarations) {
  type.help = std::string(type.name) + " Interface";
  // Stops at the shorter of the two lists. A declaration left out in the middle would give each
  // later member the text of its neighbour, so both lists must be changed together.
  for (std::size_t i = 0; i < type.members.size() && i < declarations.size(); ++i)
    type.members[i].help = declarations[i];
  return type;
}

// The dispatch id 0 is a placeholder until MakeInterface numbers the member. VT_EMPTY as the
// result marks a method that returns no value.
AutomationMember M(const char* name, std::vector<AutomationParam> in, VARTYPE result = VT_EMPTY) {
  return AutomationMember{name, 0, K::Method, std::move(in), result};
}

// The three vector interfaces differ in their element type alone, which serves both as the result
// of GetData and as the second argument of SetData. The member order matches the ids of the vector
// namespace: GetSize, GetData, SetData.
AutomationInterface MakeVectorType(const char* name, const char* iid, VARTYPE element, const char* input,
                                   const char* getDeclaration, const char* setDeclaration) {
  return TypeDocumented(MakeInterface(name, iid,
                                  {M("GetSize", {}, kLong), M("GetData", {{"nPos", kLong}}, element),
                                   M("SetData", {{"nPos", kLong}, {input, element}})}),
                    {"GetSize([out, retval] LONG* pnSize)", getDeclaration, setDeclaration});
}

}  // namespace

// These constants have external linkage because the included header declares them extern first; a
// const at namespace scope would otherwise be local to this file. WriteClassKeys writes the
// library and application identifiers for each class, so a changed value takes effect at the next
// registration.
const char kTypeLibraryId[] = "{A37B1B03-77B2-4CD7-9278-BF611DCD3003}";
const char kTypeLibraryHelp[] = "Ozmira 1.2 Type Library";
const char kApplicationId[] = "{C37D61F8-5B31-4B34-8A90-3AF012860B68}";

// Returns string literals, so the caller frees nothing and may keep the pointer. The values are
// not contiguous: 0x80041002 belongs to no code and gets the default text, as success codes do.
const char* ErrorCodeText(HRESULT code) {
  switch (code) {
    case E_INTERNAL_UNKNOWN: return "Unknown internal error. Check GetLastError() for more information";
    case E_INDEX_OUT_OF_BOUNDS: return "One of the arguments given is out of bounds";
    case E_NULL_POINTER: return "One of the arguments are null";
    case E_INVALID_OBJECT_USED: return "This object is not valid any more";
    case E_NO_FILE: return "The file can not be found/opened";
    case E_INVALID_TEMPLATE: return "The template can not be found/opened";
    case E_SIZE_MISSMATCH: return "The size of a vector/matrix does not match the expected size";
    case E_PROJECT_NOT_READY: return "The project creation is not completed";
    default: return "Unknown error code";
  }
}

// A new code needs an entry in the header's enumeration, a case in ErrorCodeText and a place in
// this list; nothing here derives one from another.
const std::vector<ErrorCode>& ErrorCodes() {
  static const std::vector<ErrorCode> codes = {E_INTERNAL_UNKNOWN, E_INDEX_OUT_OF_BOUNDS, E_NULL_POINTER,
                                               E_INVALID_OBJECT_USED, E_NO_FILE,         E_INVALID_TEMPLATE,
                                               E_SIZE_MISSMATCH,   E_PROJECT_NOT_READY};
  return codes;
}

// Built directly rather than through MakeInterface, because Clicked has the dispatch id 0.
// Numbering by position would give it 0x60020000, which is the id of SetSilentMode in IOzmira.
const AutomationInterface& OzmiraEventsType() {
  static const AutomationInterface type =
      TypeDocumented(AutomationInterface{"IOzmiraEvents",
                                     TypesGuid("92FEA5A3-07DE-48FD-98E0-A5BA73A19652"),
                                     {{"Clicked", ozmira::Clicked, K::Method, {{"nMessageID", kLong}}, VT_EMPTY}}},
                 {"Clicked([in] LONG nMessageID)"});
  return type;
}

// The factory interface: its Create members and OpenProject hand out the other objects, as plain
// IDispatch pointers. BOOL and enumeration arguments travel as LONG, so the parameter list says
// kLong where the declaration says BOOL, ErrorCode or ActionContext. The event interface is stored
// by address, which holds because it is a static of its own and is built during this
// initialization at the latest.
const AutomationInterface& OzmiraType() {
  static const AutomationInterface type = TypeDocumented(
      MakeInterface(
      "IOzmira", "E7B86AC2-59A9-4167-A65C-9CAB254EA44D",
      {
          M("SetSilentMode", {{"bSilent", kLong}}),
          M("GetLastError", {}, VT_BSTR),
          M("GetErrorDescription", {{"hrError", kLong}}, VT_BSTR),
          M("ShowWindow", {{"bShow", kLong}}),
          M("CreateStringVector", {{"nSize", kLong}}, kObject),
          M("CreateFloatVector", {{"nSize", kLong}}, kObject),
          M("CreateIntegerVector", {{"nSize", kLong}}, kObject),
          M("CreateStringMatrix", {{"nRows", kLong}, {"nCols", kLong}}, kObject),
          M("GetTemplatesFolder", {}, VT_BSTR),
          M("CreateImport", {{"strName", VT_BSTR}}, kObject),
          M("CreateTemplateSettings", {}, kObject),
          M("CreateProject",
            {{"strProjectPath", VT_BSTR}, {"strTemplatePath", VT_BSTR}, {"pIImport", kObject},
             {"pITemplateSettings", kObject}},
            kObject),
          M("OpenProject", {{"strProjectPath", VT_BSTR}, {"strTemplatePath", VT_BSTR}}, kObject),
          M("AddPlotListAction", {{"strAction", VT_BSTR}, {"nMessageID", kLong}, {"eAC", kLong}}),
          M("SetActionGroupName", {{"strGroup", VT_BSTR}}),
      },
      &OzmiraEventsType()),
      {"SetSilentMode([in] BOOL bSilent)",
       "GetLastError([out, retval] BSTR* pstrError)",
       "GetErrorDescription([in] ErrorCode hrError, [out, retval] BSTR* pstrError)",
       "ShowWindow([in] BOOL bShow)",
       "CreateStringVector([in] LONG nSize, [out, retval] IDispatch** ppIStringVector)",
       "CreateFloatVector([in] LONG nSize, [out, retval] IDispatch** ppIFloatVector)",
       "CreateIntegerVector([in] LONG nSize, [out, retval] IDispatch** ppIIntVector)",
       "CreateStringMatrix([in] LONG nRows, [in] LONG nCols, [out, retval] IDispatch** ppIStringMatrix)",
       "GetTemplatesFolder([out, retval] BSTR* pstrFolder)",
       "CreateImport([in] BSTR strName, [out, retval] IDispatch** ppIImport)",
       "CreateTemplateSettings([out, retval] IDispatch** ppITemplateSettings)",
       "CreateProject([in] BSTR strProjectPath, [in] BSTR strTemplatePath, [in] IDispatch* pIImport, [in] IDispatch* pITemplateSettings, [out, retval] IDispatch** ppIProject)",
       "OpenProject([in] BSTR strProjectPath, [in] BSTR strTemplatePath, [out, retval] IDispatch** ppIProject)",
       "AddPlotListAction([in] BSTR strAction, [in] LONG nMessageID, [in] ActionContext eAC)",
       "SetActionGroupName([in] BSTR strGroup)"});
  return type;
}

const AutomationInterface& StringVectorType() {
  static const AutomationInterface type =
      MakeVectorType("IStringVector", "6FBC7EC4-47F3-464E-B3EB-E1200B7374A3", VT_BSTR, "strData",
                     "GetData([in] LONG nPos, [out, retval] BSTR* pstrData)", "SetData([in] LONG nPos, [in] BSTR strData)");
  return type;
}
// VT_R4 is single precision, so a value such as 0.1 comes back as the nearest float and not as the
// double a client may have started from.
const AutomationInterface& FloatVectorType() {
  static const AutomationInterface type =
      MakeVectorType("IFloatVector", "C5BDC843-38D8-40A6-B571-413A5101D843", VT_R4, "fData",
                     "GetData([in] LONG nPos, [out, retval] FLOAT* pfData)", "SetData([in] LONG nPos, [in] FLOAT fData)");
  return type;
}
// Shares the element type kLong with the positions, so in SetData both arguments have the same
// type and just their order tells them apart.
const AutomationInterface& IntVectorType() {
  static const AutomationInterface type =
      MakeVectorType("IIntVector", "92BF3011-CC55-46EC-A30C-48E61B6EC4F0", kLong, "nData",
                     "GetData([in] LONG nPos, [out, retval] LONG* pnData)", "SetData([in] LONG nPos, [in] LONG nData)");
  return type;
}

// GetData and SetData have the same names as in the vectors but other ids, since two size members
// come before them: GetData is 0x60020002 here and 0x60020001 in a vector. Ids of one interface
// must not be used on another.
const AutomationInterface& StringMatrixType() {
  static const AutomationInterface type = TypeDocumented(
      MakeInterface(
      "IStringMatrix", "A962EF45-E00F-46C9-9B09-E4DAE83B4927",
      {M("GetNumberOfRows", {}, kLong), M("GetNumberOfColumns", {}, kLong),
       M("GetData", {{"nRow", kLong}, {"nCol", kLong}}, VT_BSTR),
       M("SetData", {{"nRow", kLong}, {"nCol", kLong}, {"strData", VT_BSTR}})}),
      {"GetNumberOfRows([out, retval] LONG* pnNrOfRows)",
       "GetNumberOfColumns([out, retval] LONG* pnNrOfCols)",
       "GetData([in] LONG nRow, [in] LONG nCol, [out, retval] BSTR* pstrData)",
       "SetData([in] LONG nRow, [in] LONG nCol, [in] BSTR strData)"});
  return type;
}

// The table types the enumerations as LONG and states no range, so a number outside VariableType,
// GroupIndex or ModelType is not ruled out by the signature. VART_DISCRETE_X, for one, is passed
// as 2.
const AutomationInterface& TemplateSettingsType() {
  static const AutomationInterface type = TypeDocumented(
      MakeInterface(
      "ITemplateSettings", "8117D12F-EE8D-4F5D-A011-A536D4DDB51A",
      {M("SetVariableType", {{"nIndex", kLong}, {"eType", kLong}}),
       M("SetGroupIndex", {{"nIndex", kLong}, {"eGroup", kLong}}), M("SetModelType", {{"eModelType", kLong}})}),
      {"SetVariableType([in] LONG nIndex, [in] VariableType eType)",
       "SetGroupIndex([in] LONG nIndex, [in] GroupIndex eGroup)",
       "SetModelType([in] ModelType eModelType)"});
  return type;
}

// The names and the data matrix arrive as kObject, whatever their prefixes suggest. The signature
// cannot tell a string vector from a string matrix; LookupObject can, by its ObjectKind.
const AutomationInterface& ImportType() {
  static const AutomationInterface type = TypeDocumented(
      MakeInterface(
      "IImport", "D2F1A3CB-B4F9-439A-B151-75BC737DB571",
      {M("AddObservationNames", {{"strObsLabel", VT_BSTR}, {"pstrVecObsNames", kObject}}),
       M("AddVariableNames", {{"strVarLabel", VT_BSTR}, {"pstrVecVarNames", kObject}}),
       M("AddDataMatrix", {{"pstrMatData", kObject}})}),
      {"AddObservationNames([in] BSTR strObsLabel, [in] IDispatch* pstrVecObsNames)",
       "AddVariableNames([in] BSTR strVarLabel, [in] IDispatch* pstrVecVarNames)",
       "AddDataMatrix([in] IDispatch* pstrMatData)"});
  return type;
}

// Results are reached in two ways. GetCurrentData gives an IResultData at once, while
// GetProjectData gives an IProjectData, a request whose GetData member then yields the
// IResultData. GetProjectDataNames returns its names as a string vector object, not as an array.
const AutomationInterface& ProjectType() {
  static const AutomationInterface type = TypeDocumented(
      MakeInterface(
      "IProject", "712C4068-F782-435B-AC00-BBDACA6423CA",
      {M("AddPredictionSet", {{"pIImport", kObject}}), M("GetVariableIDLabels", {}, kObject),
       M("AddSecondaryVariableID", {{"strIDLabel", VT_BSTR}, {"pIStringVector", kObject}}),
       M("ReplaceSecondaryVariableID", {{"nIDIndex", kLong}, {"pIStringVector", kObject}}),
       M("GetCurrentData", {{"eDataSelector", kLong}}, kObject), M("GetProjectDataNames", {}, kObject),
       M("GetProjectData", {{"strDataName", VT_BSTR}}, kObject)}),
      {"AddPredictionSet([in] IDispatch* pIImport)",
       "GetVariableIDLabels([out, retval] IDispatch** ppIStringVector)",
       "AddSecondaryVariableID([in] BSTR strIDLabel, [in] IDispatch* pIStringVector)",
       "ReplaceSecondaryVariableID([in] LONG nIDIndex, [in] IDispatch* pIStringVector)",
       "GetCurrentData([in] DataSelector eDataSelector, [out, retval] IDispatch** ppIResultData)",
       "GetProjectDataNames([out, retval] IDispatch** ppIStringVector)",
       "GetProjectData([in] BSTR strDataName, [out, retval] IDispatch** ppIProjectData)"});
  return type;
}

// The documentation of GetNumberOfIDs keeps the published form with two LONG results, while the
// member's type is an array of doubles. A client of these tables reads element 0 for variable IDs
// and element 1 for value IDs; a 32-bit LONG fits a double exactly, so no count is rounded.
const AutomationInterface& ResultDataType() {
  // GetNumberOfIDs has two results; the transport carries one, so both come
  // back as one array {variable IDs, value IDs}.
  static const AutomationInterface type = TypeDocumented(
      MakeInterface(
      "IResultData", "DD338763-1AF6-4865-8CC1-B72009BBC4D3",
      {M("GetNumberOfLists", {}, kLong), M("GetListInfo", {{"nList", kLong}}, VT_BSTR),
       M("GetNumberOfIDs", {{"nList", kLong}}, VARTYPE(VT_ARRAY | VT_R8)),
       M("GetValues", {{"nList", kLong}}, kObject),
       M("GetVariableID", {{"nList", kLong}, {"nIDNum", kLong}}, VT_BSTR),
       M("GetValueID", {{"nList", kLong}, {"nValueIndex", kLong}, {"nIDNum", kLong}}, VT_BSTR)}),
      {"GetNumberOfLists([out, retval] LONG* pnNrOfLists)",
       "GetListInfo([in] LONG nList, [out, retval] BSTR* pstrDatasource)",
       "GetNumberOfIDs([in] LONG nList, [out] LONG* pnVariableIDs, [out, retval] LONG* pnValueIDs)",
       "GetValues([in] LONG nList, [out, retval] IDispatch** ppIFloatVector)",
       "GetVariableID([in] LONG nList, [in] LONG nIDNum, [out, retval] BSTR* pstrVariableID)",
       "GetValueID([in] LONG nList, [in] LONG nValueIndex, [in] LONG nIDNum, [out, retval] BSTR* pstrValueID)"});
  return type;
}

// The setters return nothing and GetData takes no arguments, so the choice of components, index,
// prediction set or index range has to be kept in the object between calls. RequiresSetting
// answers a BOOL as LONG, and SetFromToIndexes takes its two lists as objects.
const AutomationInterface& ProjectDataType() {
  static const AutomationInterface type = TypeDocumented(
      MakeInterface(
      "IProjectData", "5CA3B1EA-6FF2-41DC-A423-5270003F9299",
      {M("GetName", {}, VT_BSTR), M("GetData", {}, kObject), M("GetVectorType", {}, kLong),
       M("RequiresSetting", {{"eSetting", kLong}}, kLong),
       M("SetComponents", {{"nComponent1", kLong}, {"nComponent2", kLong}}), M("SetIndex", {{"nIndex", kLong}}),
       M("SetPredictionSet", {{"nPredictionSet", kLong}}),
       M("SetFromToIndexes", {{"pnVecFromIndexes", kObject}, {"pnVecToIndexes", kObject}})}),
      {"GetName([out, retval] BSTR* pstrName)",
       "GetData([out, retval] IDispatch** ppIResultData)",
       "GetVectorType([out, retval] VectorType* peVecType)",
       "RequiresSetting([in] RequiredSetting eSetting, [out, retval] BOOL* pbRequired)",
       "SetComponents([in] LONG nComponent1, [in] LONG nComponent2)",
       "SetIndex([in] LONG nIndex)",
       "SetPredictionSet([in] LONG nPredictionSet)",
       "SetFromToIndexes([in] IDispatch* pnVecFromIndexes, [in] IDispatch* pnVecToIndexes)"});
  return type;
}

// The one list behind creation, registration and removal. The name must match a branch of
// CreateServerObject, and the type pointer refers to a static that outlives the table. The class
// ids are distinct from the interface ids above and must not be swapped with them. Removal goes by
// the current entries, so after a ProgID is changed here, the key registered under the old one is
// no longer found by RemoveClassKeys.
const std::vector<ClassInfo>& Classes() {
  static const std::vector<ClassInfo> classes = {
      {"Ozmira", TypesGuid("6EFB97FE-27D4-4CDD-A052-165AB60DBF2F"), "Ozmira.Ozmira.1", "Ozmira.Ozmira",
       "Ozmira Object", &OzmiraType()},
      {"TemplateSettings", TypesGuid("660437C6-73CD-490E-BAA4-4AF247D6234F"), "Ozmira.TemplateSettings.1",
       "Ozmira.TemplateSettings", "TemplateSettings Object", &TemplateSettingsType()},
      {"StringVector", TypesGuid("9AF8C492-33B5-4CE2-BA45-204F23AE51FB"), "Ozmira.StringVector.1",
       "Ozmira.StringVector", "StringVector Object", &StringVectorType()},
      {"FloatVector", TypesGuid("A2F9F7E1-1822-41BC-8946-353BCA5C5284"), "Ozmira.FloatVector.1",
       "Ozmira.FloatVector", "FloatVector Object", &FloatVectorType()},
      {"IntVector", TypesGuid("3DE75A94-D5B3-4569-9418-24AE8F0F544D"), "Ozmira.IntVector.1", "Ozmira.IntVector",
       "IntVector Object", &IntVectorType()},
      {"StringMatrix", TypesGuid("F6DA6686-EFB2-496A-9906-D748195A99A5"), "Ozmira.StringMatrix.1",
       "Ozmira.StringMatrix", "StringMatrix Object", &StringMatrixType()},
      {"Project", TypesGuid("9ACA1E98-9361-4DEF-9FEB-36E654EF0F62"), "Ozmira.Project.1", "Ozmira.Project",
       "Project Object", &ProjectType()},
      {"Import", TypesGuid("E7A2BB1C-A95E-4C98-8DA2-3D58F31D0BD9"), "Ozmira.Import.1", "Ozmira.Import",
       "Import Object", &ImportType()},
      {"ResultData", TypesGuid("580CBD35-B2D0-44D4-88DF-D0790AB75254"), "Ozmira.ResultData.1",
       "Ozmira.ResultData", "ResultData Object", &ResultDataType()},
      {"ProjectData", TypesGuid("52878705-2263-4415-858C-B0F14C6E43F7"), "Ozmira.ProjectData.1",
       "Ozmira.ProjectData", "ProjectData Object", &ProjectDataType()},
  };
  return classes;
}

// Makes a new vector on each call, but the pointers in it refer to the same statics each time.
// IOzmiraEvents is no class's main interface and so does not appear; it is reached through the
// events pointer of IOzmira.
std::vector<const AutomationInterface*> AllInterfaces() {
  std::vector<const AutomationInterface*> types;
  for (const ClassInfo& info : Classes()) types.push_back(info.type);
  return types;
}

}  // namespace OzCOM
