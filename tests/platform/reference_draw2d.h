#pragma once
// The drawing layer as it first stood, kept as a slow reference path for
// tests that compare whole frames: one shader for every draw, all GL state set
// for each quad, every picture drawn whole with linear or nearest sampling as
// its flag says. Its textures are its own (the pictures' texture slots stay
// untouched) and are deleted with the layer; pictures must outlive it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw2d.h"

std::unique_ptr<Draw2D> CreateReferenceDraw2D(int width, int height);

// "" when two frames (RGBA8, width pixels a row) are the same, else how many
// pixels differ and the first of them, for a test's failure message.
std::string FrameDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want, int width);
