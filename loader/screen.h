#pragma once
// Drawing of one whole frame of the loader window, and the small animations
// whose state lives in the loader state: fade-in, colour cycle, cursor blink
// and the swing of the prompt.
#include <array>
#include <cstdint>
#include <string>

#include "loader/loader_state.h"

inline constexpr std::string_view kPromptText = "-=> PLEASE LOAD A GAME <=-";
inline constexpr std::string_view kReadyText = "CORVINEL READY";

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Drops the fraction toward zero (-2.7 gives -2).
int32_t TruncateToInt(float value);

// A colour at the given brightness, each component truncated toward zero.
Rgb Faded(Rgb colour, float fade);

// One fade step when more than 1 ms passed since the last one.
void StepFade(LoaderState& state, int32_t now);

// The cycle colour at an angle in degrees.
Rgb CycleColour(double degrees);

// Toggles the cursor when more than 500 ms passed since the last toggle.
void StepCursorBlink(LoaderState& state, int32_t now);

// Left end of the prompt at scale 3 for a prompt textWidth wide (unscaled).
int32_t PromptX(int32_t screenWidth, int32_t textWidth, float swingPhase);

// The three information lines; only the middle one when no game with a name,
// company, category and subcategory is loaded.
std::array<std::string, 3> InformationLines(const LoaderState& state);

// The screen's pictures: the state's place for each and the resource it is
// decoded from.
struct ScreenPicture {
  std::shared_ptr<Image> LoaderState::*slot;
  const char* resource;
};
inline constexpr auto kScreenPictures = std::to_array<ScreenPicture>({
    {&LoaderState::floppy3Image, "incbin::Floppy3.png"},
    {&LoaderState::floppy5Image, "incbin::Floppy5.png"},
    {&LoaderState::competitionProImage, "incbin::Competition Pro.png"},
    {&LoaderState::quickshotImage, "incbin::Quickshot.png"},
    {&LoaderState::c64BackgroundImage, "incbin::c64bg.png"},
    {&LoaderState::c64FirstImage, "incbin::c64_1.png"},
    {&LoaderState::c64LaterImage, "incbin::c64_2.png"},
    {&LoaderState::amiga500Image, "incbin::amiga500.png"},
    {&LoaderState::rasterBarImage, "incbin::rasterbar.png"},
});

void DrawScreen(LoaderState& state, Draw2D& draw, int32_t now);
