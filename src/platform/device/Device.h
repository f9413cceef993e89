#pragma once

#include <cstdint>
#include <string>

/// Facts about the machine. Safe on any thread.
namespace pitfold::Device {

std::string Model();
std::string OperatingSystem();
/// Made once for each data folder.
std::string UniqueId();
/// Such as "en-US".
std::string CultureName();
int MemoryMegabytes();
/// What this process holds in memory.
int64_t UsedMemoryBytes();

} // namespace pitfold::Device
