#include "platform/automation/TypeExport.h"

#include "platform/classlib/MarkupEscape.h"

namespace AutomationTypes {

std::string BusInterfaceName(const AutomationInterface& type) {
  std::string name = kBusName;
  name += '.';
  name += type.name;
  return name;
}

std::string BusMemberName(const AutomationMember& member) {
  return member.kind == AutomationMemberKind::PropertyPut ? "Set" + std::string(member.name) : member.name;
}

std::string BusSignature(VARTYPE type) {
  switch (type) {
    case VT_I2: return "n";
    case VT_I4: return "i";
    case VT_R4:
    case VT_R8: return "d";
    case VT_BOOL: return "b";
    case VT_BSTR: return "s";
    case VT_DISPATCH: return "o";
    case VT_ARRAY | VT_R8: return "ad";
    case VT_ARRAY | VT_BSTR: return "as";
    default: return "";
  }
}

namespace {

std::string ArgXml(const char* name, const std::string& type, const char* direction) {
  return "<arg name=\"" + std::string(name) + "\" type=\"" + type + "\" direction=\"" + direction + "\"/>";
}

// The documentation of an interface or method, as GDBus tools read it.
std::string TypeDocXml(const std::string& help) {
  return help.empty() ? std::string() : "<annotation name=\"org.gtk.GDBus.DocString\" value=\"" + markup::Escaped(help, markup::Quotes::Double) + "\"/>";
}

std::string MethodXml(const std::string& name, const std::vector<AutomationParam>& in, VARTYPE result,
                      const std::string& help = std::string()) {
  std::string xml = "<method name=\"" + name + "\">" + TypeDocXml(help);
  for (const AutomationParam& p : in) xml += ArgXml(p.name, BusSignature(p.type), "in");
  xml += ArgXml("hresult", "i", "out");
  if (result != VT_EMPTY) xml += ArgXml("result", BusSignature(result), "out");
  return xml + "</method>";
}

}  // namespace

std::string IntrospectionXml(const AutomationInterface& type) {
  std::string xml = "<interface name=\"" + BusInterfaceName(type) + "\">" + TypeDocXml(type.help);
  for (const AutomationMember& m : type.members) xml += MethodXml(BusMemberName(m), m.in, m.result, m.help);
  xml += MethodXml("Release", {}, VT_EMPTY);
  if (type.events) {
    xml += MethodXml("Advise", {{"sink", VT_DISPATCH}}, VT_I4);
    xml += MethodXml("Unadvise", {{"cookie", VT_I4}}, VT_EMPTY);
  }
  return xml + "</interface>";
}

std::string EventIntrospectionXml(const AutomationInterface& events) {
  std::string xml = "<interface name=\"" + BusInterfaceName(events) + "\">" + TypeDocXml(events.help);
  for (const AutomationMember& m : events.members) {
    xml += "<method name=\"" + BusMemberName(m) + "\">" + TypeDocXml(m.help);
    for (const AutomationParam& p : m.in) xml += ArgXml(p.name, BusSignature(p.type), "in");
    xml += "</method>";
  }
  return xml + "</interface>";
}

std::string FactoryIntrospectionXml() {
  return "<interface name=\"" + std::string(kFactoryInterface) + "\"><method name=\"CreateObject\">" +
         ArgXml("progid", "s", "in") + ArgXml("hresult", "i", "out") + ArgXml("result", "o", "out") +
         "</method></interface>";
}

namespace {

// A one-line Python docstring.
std::string TypeDocPython(const std::string& help, const char* indent) {
  if (help.empty()) return std::string();
  std::string text;
  for (char c : help) {
    if (c == '\\' || c == '"') text += '\\';
    text += c;
  }
  return std::string(indent) + "\"\"\"" + text + "\"\"\"\n";
}

}  // namespace

std::string PythonClient(const std::vector<const AutomationInterface*>& types, const std::string& libraryHelp) {
  std::string py =
      TypeDocPython(libraryHelp, "") +
      "# Generated from the automation type tables; do not edit.\n"
      "from gi.repository import Gio, GLib\n\n"
      "BUS_NAME = \"" + std::string(kBusName) + "\"\n"
      "ROOT_PATH = \"" + kRootPath + "\"\n\n\n"
      "def _call(connection, path, interface, member, signature, args):\n"
      "    parameters = GLib.Variant(\"(\" + signature + \")\", tuple(args)) if signature else None\n"
      "    reply = connection.call_sync(BUS_NAME, path, interface, member, parameters, None,\n"
      "                                 Gio.DBusCallFlags.NONE, -1, None)\n"
      "    return reply.unpack()\n\n\n"
      "def create_object(connection, progid):\n"
      "    return _call(connection, ROOT_PATH, \"" + kFactoryInterface + "\", \"CreateObject\", \"s\", [progid])\n";
  for (const AutomationInterface* type : types) {
    py += "\n\nclass " + std::string(type->name) + ":\n";
    py += TypeDocPython(type->help, "    ");
    py += "    INTERFACE = \"" + BusInterfaceName(*type) + "\"\n\n";
    py += "    def __init__(self, connection, path):\n        self.connection = connection\n        self.path = path\n";
    auto method = [&](const std::string& name, const std::vector<AutomationParam>& in, const std::string& help) {
      std::string params, args, signature;
      for (const AutomationParam& p : in) {
        params += std::string(", ") + p.name;
        args += std::string(p.name) + ", ";
        signature += BusSignature(p.type);
      }
      py += "\n    def " + name + "(self" + params + "):\n";
      py += TypeDocPython(help, "        ");
      py += "        return _call(self.connection, self.path, self.INTERFACE, \"" + name + "\", \"" + signature +
            "\", [" + args + "])\n";
    };
    for (const AutomationMember& m : type->members) method(BusMemberName(m), m.in, m.help);
    method("Release", {}, std::string());
    if (type->events) {
      method("Advise", {{"sink", VT_DISPATCH}}, std::string());
      method("Unadvise", {{"cookie", VT_I4}}, std::string());
    }
  }
  return py;
}

}  // namespace AutomationTypes
