#pragma once
// The end of the process on an error nobody handles.
#include <string_view>

// Writes the message to standard error, without a line end, and ends the
// process with exit code -1 (255). Output already written is flushed first.
[[noreturn]] void FatalError(std::string_view message);
