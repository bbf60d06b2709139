#pragma once
// Whether the programs run under Wine, whose own start-up writes (display
// devices, font settings) are background there and real work on Windows.

namespace core {

// True when ntdll exports wine_get_version, as only Wine's ntdll does.
bool RunningUnderWine();

}  // namespace core
