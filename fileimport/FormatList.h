#pragma once
// Private to the library: builds the factories of all registered formats in
// the order of the format table. Called once, by the first look at the list.
void RegisterFileImportFormats();
