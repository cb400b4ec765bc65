#pragma once
// What the type tables give other programs: the D-Bus introspection of
// each interface and a Python client module over GIO, so that the
// in-process dispatch, the bus and the client never disagree.
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"

namespace AutomationTypes {

constexpr const char* kBusName = "org.ozmira.Automation";
constexpr const char* kRootPath = "/org/ozmira/Automation";
constexpr const char* kFactoryInterface = "org.ozmira.Automation.Factory";

// "org.ozmira.Automation.<name>"
std::string BusInterfaceName(const AutomationInterface& type);
// The member's name on the bus: a property's put is "Set" + name.
std::string BusMemberName(const AutomationMember& member);
// The D-Bus type of an automation type; empty for one the bus does not carry.
std::string BusSignature(VARTYPE type);
// The <interface> element of an object interface: its members, each
// answering (i hresult[, result]), and Release, Advise and Unadvise.
std::string IntrospectionXml(const AutomationInterface& type);
// The <interface> element a sink of the events implements.
std::string EventIntrospectionXml(const AutomationInterface& events);
std::string FactoryIntrospectionXml();
// A Python module with one class per interface over Gio; libraryHelp (when
// given) is the module's docstring, each interface's and member's help its
// class's and method's.
std::string PythonClient(const std::vector<const AutomationInterface*>& types,
                         const std::string& libraryHelp = std::string());

}  // namespace AutomationTypes
