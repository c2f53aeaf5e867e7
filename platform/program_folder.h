#pragma once
// The running program's own executable and folder.
#include <string>

// Full path of the running executable; empty when it cannot be read.
std::string ProgramPath();

// Makes the program's folder the working directory, so the relative
// "./games/" and "./temp/" lie beside it. Returns false when that fails.
bool EnterProgramFolder();

// The working directory; empty when it cannot be read.
std::string WorkingFolder();
