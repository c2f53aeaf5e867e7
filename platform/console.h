#pragma once
// Diagnostic lines on standard output.
#include <string_view>

// Writes the text and a line end, flushed at once so that a watching process
// sees each line as it happens.
void WriteLine(std::string_view text);
