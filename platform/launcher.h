#pragma once
// Starting another program beside ours: no shell, no waiting.
#include <string>
#include <vector>

// Starts args[0] with args as its argument vector and the current working
// directory and environment; of our open files it gets only the standard
// streams. A bare program name is looked for in the running program's own
// folder first, then on PATH. Returns at once; the child is reaped in the
// background so it never lingers as a zombie. Returns false when the program
// could not be started.
bool StartProgram(const std::vector<std::string>& args);
