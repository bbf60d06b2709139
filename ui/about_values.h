#pragma once
// The values the About box shows: processor, memory, the registered owner.

#include <windows.h>

#include <cstdint>
#include <string>

namespace ui {

// "80386", "80486" or "Pentium" for the old processor types; for any other
// type the system's processor name (`registryName`, the registry's processor
// name string) or, without one, the architecture's name; "Unknown (n)" when
// neither is known.
std::string ProcessorName(DWORD processorType, const std::string& registryName, WORD architecture);
// The same for this machine.
std::string ProcessorName();

// Whether the system lists a math coprocessor.
bool HasMathCoprocessor();

// Total physical memory in KB (rounded down), digits grouped with the user's
// thousands separator: "65,536 KB".
std::string MemoryKbText(std::uint64_t totalBytes);
// "42% Load".
std::string MemoryLoadText(unsigned load);

// The registered owner values of the platform's version key, read with read
// rights only; all empty when the key cannot be opened.
struct RegisteredOwner {
    bool keyOpened = false;
    std::string owner, organization, productId;
};
RegisteredOwner ReadRegisteredOwner(const std::string& versionKeyPath);

}  // namespace ui
