#include "loader/loader_main.h"
#include "platform/program_folder.h"

int main() {
  // "./games/" and "./temp/" lie beside the program, wherever it is started from.
  EnterProgramFolder();
  LoaderEntry();
}
