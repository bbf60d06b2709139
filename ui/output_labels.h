#pragma once
// How the window names a run's outputs: by the box that asks for each.

#include "tracking/reports/output_clash.h"

#include <string>

namespace ui {

// "the report", "the JSON report", ..., "the capture folder"; a temporary
// as that output's temporary file or folder.
std::string OutputLabel(const tracking::RunOutput& output);

// The text with its first letter made a capital.
std::string Capitalised(std::string text);

}  // namespace ui
