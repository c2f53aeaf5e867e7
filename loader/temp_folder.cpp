/*
 * Rejects any name that could lead outside the extraction folder.
 */
#include "loader/temp_folder.h"

bool StaysInTemp(std::string_view name) {
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos && name != "." &&
         name != "..";
}
