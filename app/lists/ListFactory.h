#pragma once
// Lists rebuilt from their stored settings (a report's list placeholder, a
// list window read back): the "Type" key names the kind.
class ConfigurationSection;
class OzmiraListInterface;

// A new list for the section (the caller owns it). Throws Exception
// "'<type>' has not been implemented." for a missing or unknown type; a
// content's read failure passes on.
OzmiraListInterface* CreateListFromSettings(ConfigurationSection& section);
