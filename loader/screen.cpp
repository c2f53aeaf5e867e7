/*
 * Draws each frame of the loader window and advances the animations whose counters live in
 * LoaderState. DrawScreen steps the fade before any colour is set, so every colour passed through
 * SetColour is scaled by this frame's brightness. It then draws the border, then either the game's
 * cover or the waiting scene, then the information panel and the two button pictures. Only the
 * waiting scene advances colourPhase, swingPhase and the cursor blink, so those animations pause
 * while a cover shows.
 */
#include "loader/screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr Rgb kBorderBlue{134, 122, 222};
constexpr Rgb kPanelBlue{72, 58, 170};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPromptGrey{222, 222, 222};
constexpr Rgb kShadowGrey{64, 64, 64};
constexpr Rgb kBlack{0, 0, 0};

double SinDegrees(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
double CosDegrees(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }

// "now > timer + interval" on the wrapping 32-bit millisecond clock.
bool PassedMoreThan(int32_t now, int32_t timer, int32_t interval) {
  // The sum is formed unsigned so it wraps instead of overflowing: timer 2147483600 with interval
  // 500 becomes -2147483196, which any non-negative now passes.
  return now > static_cast<int32_t>(static_cast<uint32_t>(timer) + static_cast<uint32_t>(interval));
}

// Maps 0..1 to 0..255; CycleColour's third input can reach about 1.41 (0.707 + 0.707 at 45
// degrees), which the clamp holds at 255.
int CycleComponent(double unit) { return std::clamp(static_cast<int>(unit * 255), 0, 255); }

// Pictures are embedded and always load; a missing one is left out rather
// than taking the frame down.
void DrawPicture(Draw2D& draw, const std::shared_ptr<Image>& picture, float x, float y, bool centred) {
  if (!picture) return;
  if (centred) MidHandleImage(*picture);
  draw.DrawImage(*picture, x, y);
}

// Example: kBorderBlue at fade 0.5 is set as 67, 61, 111.
void SetColour(Draw2D& draw, Rgb colour, float fade) {
  const Rgb c = Faded(colour, fade);
  draw.SetColor(c.r, c.g, c.b);
}

void DrawWaitingScene(LoaderState& state, Draw2D& draw, int32_t now, float centreX, float centreY) {
  draw.SetScale(1, 1);
  DrawPicture(draw, state.c64BackgroundImage, centreX, centreY, true);

  // colourPhase counts hundredths of a degree, so each waiting frame turns the cycle a quarter
  // degree; from 36000 the first angle is 360.25.
  state.colourPhase += 25;
  const Rgb cycle = CycleColour(static_cast<double>(state.colourPhase) / 100.0);
  SetColour(draw, cycle, state.fade);
  const auto& computer = state.computerModel == 0   ? state.c64FirstImage
                         : state.computerModel == 1 ? state.c64LaterImage
                                                    : state.amiga500Image;
  DrawPicture(draw, computer, centreX, centreY, true);

  StepCursorBlink(state, now);
  if (state.cursorOn == 1) {
    SetColour(draw, kBorderBlue, state.fade);
    draw.DrawRect(0, 141, 24, 24);
  }

  // At 3.125 degrees a frame, one full swing back and forth takes 115.2 frames.
  state.swingPhase += 3.125f;
  draw.SetScale(3, 3);
  const int32_t x = PromptX(state.screenWidth, draw.TextWidth(kPromptText), state.swingPhase);
  // Two dark copies, one pixel up-left and one down-right, form the shadow under alpha blend; the
  // lighter copy is then added between them.
  SetColour(draw, kShadowGrey, state.fade);
  draw.SetBlend(BlendMode::Alpha);
  draw.DrawText(kPromptText, static_cast<float>(x - 1), 539);
  draw.DrawText(kPromptText, static_cast<float>(x + 1), 541);
  SetColour(draw, kPromptGrey, state.fade);
  draw.SetBlend(BlendMode::Additive);
  draw.DrawText(kPromptText, static_cast<float>(x), 540);

  draw.SetScale(1, 1);
  draw.SetBlend(BlendMode::Additive);
  SetColour(draw, cycle, state.fade);
  draw.SetAlpha(0.5f);
  DrawPicture(draw, state.rasterBarImage, 0, 534, false);
  // Back to alpha blend and full alpha, so the panel drawn next is opaque.
  draw.SetBlend(BlendMode::Alpha);
  draw.SetAlpha(1);
}

}  // namespace

int32_t TruncateToInt(float value) {
  return static_cast<int32_t>(value < 0 ? std::ceil(value) : std::floor(value));
}

Rgb Faded(Rgb colour, float fade) {
  const double f = fade;
  return {static_cast<int>(colour.r * f), static_cast<int>(colour.g * f), static_cast<int>(colour.b * f)};
}

void StepFade(LoaderState& state, int32_t now) {
  // At most one step per call, so a fade from 0 takes about 100 frames and is held at 1.
  if (!PassedMoreThan(now, state.fadeTimer, 1)) return;
  state.fadeTimer = now;
  state.fade += 0.01f;
  if (state.fade > 1) state.fade = 1;
}

Rgb CycleColour(double degrees) {
  const double s = SinDegrees(degrees);
  const double c = CosDegrees(degrees);
  return {CycleComponent(std::abs(s)), CycleComponent(std::abs(c)), CycleComponent(std::abs(s + std::abs(c)))};
}

void StepCursorBlink(LoaderState& state, int32_t now) {
  if (!PassedMoreThan(now, state.blinkTimer, 500)) return;
  state.blinkTimer = now;
  state.cursorOn = 1 - state.cursorOn;
}

int32_t PromptX(int32_t screenWidth, int32_t textWidth, float swingPhase) {
  // Half the text's width at scale 3 is 1.5 times textWidth, so base is the centred left end and
  // the cosine moves it up to 150 pixels either way. Example: width 960 and textWidth 200 give
  // base 180 and x 330 at phase 0.
  const int32_t base = screenWidth / 2 - static_cast<int32_t>(std::trunc(textWidth * 1.5));
  return TruncateToInt(static_cast<float>(base + 150 * CosDegrees(swingPhase)));
}

std::array<std::string, 3> InformationLines(const LoaderState& state) {
  // If any of these four is empty, only the ready text shows, even when a game file is loaded.
  if (state.gameName.empty() || state.gameCompany.empty() || state.gameCategory.empty() ||
      state.gameSubcategory.empty()) {
    return {"", std::string(kReadyText), ""};
  }
  // Example: name Foo with trainer +2 gives "Foo +2"; the year is printed as a number even when it
  // is 0.
  std::string first = state.gameName;
  if (!state.gameTrainer.empty()) first += " " + state.gameTrainer;
  return {first, state.gameCompany + " " + std::to_string(state.gameYear),
          state.gameCategory + ", " + state.gameSubcategory};
}

void DrawScreen(LoaderState& state, Draw2D& draw, int32_t now) {
  draw.Cls();
  draw.SetImageFont(state.screenFont);
  const std::array<std::string, 3> lines = InformationLines(state);
  draw.SetBlend(BlendMode::Alpha);
  StepFade(state, now);

  draw.SetScale(1, 1);
  SetColour(draw, kBorderBlue, state.fade);
  draw.DrawRect(0, 0, static_cast<float>(state.screenWidth), static_cast<float>(state.screenHeight));
  SetColour(draw, kWhite, state.fade);

  const auto centreX = static_cast<float>(state.screenWidth / 2);
  const auto centreY = static_cast<float>(state.screenHeight / 2 - 84);
  // A cover takes the waiting scene's place at three times its size, centred 84 pixels above the
  // screen's middle.
  if (state.coverImage) {
    draw.SetScale(3, 3);
    draw.SetAlpha(1);
    DrawPicture(draw, state.coverImage, centreX, centreY, true);
  } else {
    DrawWaitingScene(state, draw, now, centreX, centreY);
  }

  draw.SetScale(1, 1);
  SetColour(draw, kPanelBlue, state.fade);
  draw.DrawRect(0, 610, static_cast<float>(state.screenWidth), 150);

  draw.SetScale(2, 2);
  draw.SetBlend(BlendMode::Alpha);
  int widths[3];
  for (int i = 0; i < 3; ++i) widths[i] = draw.TextWidth(lines[i]);
  SetColour(draw, kBlack, state.fade);
  // The black copies, 2 pixels right and down, go first so the white lines cover all but the
  // shadow's edge.
  for (int i = 0; i < 3; ++i) {
    draw.DrawText(lines[i], centreX - widths[i] + 2, static_cast<float>(652 + 30 * i));
  }
  SetColour(draw, kWhite, state.fade);
  for (int i = 0; i < 3; ++i) draw.DrawText(lines[i], centreX - widths[i], static_cast<float>(650 + 30 * i));

  draw.SetScale(0.5f, 0.5f);
  // A button picture is opaque only while the pointer is over its hot area; otherwise it is drawn
  // at a third of full alpha.
  draw.SetAlpha(state.overLoad == 1 ? 1.0f : 0.33f);
  DrawPicture(draw, state.floppyModel == 0 ? state.floppy5Image : state.floppy3Image, 32, 635, false);
  draw.SetAlpha(state.overStart == 1 ? 1.0f : 0.33f);
  DrawPicture(draw, state.joystickModel == 0 ? state.competitionProImage : state.quickshotImage,
              static_cast<float>(state.screenWidth - 140), 635, false);
  draw.SetAlpha(1);
}
