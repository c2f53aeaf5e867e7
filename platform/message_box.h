#pragma once
// A modal information box with an OK button, captioned with the program's
// title; returns once the user closed it.
#include <string_view>

void ShowInformationBox(std::string_view caption, std::string_view text);
