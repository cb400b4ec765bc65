#pragma once
// Handle of a loaded module (the program or one of its shared libraries).
// The string resources of every module live in one process-wide table
// (platform/win/Resources.h), so a handle chooses no separate table; it is
// kept so that code written against module handles keeps its shape.
struct OvModuleHandle;
typedef OvModuleHandle* HINSTANCE;
typedef OvModuleHandle* HMODULE;
