#pragma once
// Free space of the disk that holds a folder.
#include <cstdint>

// The bytes available to the calling user on the file system of folder;
// false when they cannot be read (no such folder, or the query fails).
bool GetFreeDiskSpace(const char* folder, std::uint64_t& freeBytes);
