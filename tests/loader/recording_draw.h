/*
 * Stands in for the drawing layer: each draw call appends a DrawnItem that copies the colour,
 * alpha, blend and scale left by the last Set calls, so a test can check what a frame drew and in
 * which state. Cls empties the list, so after DrawScreen the items hold only that frame's calls,
 * and Texts and Pictures filter them by kind while keeping the drawing order.
 */
#pragma once
// A drawing layer that records what is drawn, with the colour, alpha, blend
// and scale current at the time. Every character is charWidth wide.
#include <string>
#include <vector>

#include "platform/draw2d.h"

struct DrawnItem {
  enum Kind { Rect, Picture, Text } kind;
  float x, y;
  const Image* image;  // for pictures
  std::string text;    // for text
  int r, g, b;
  float alpha;
  BlendMode blend;
  float scale;
};

class RecordingDraw final : public Draw2D {
 public:
  std::vector<DrawnItem> items;
  int clears = 0;
  int charWidth = 8;

  void Cls() override {
    ++clears;
    items.clear();
  }
  void SetColor(int r, int g, int b) override { r_ = r, g_ = g, b_ = b; }
  void SetAlpha(float alpha) override { alpha_ = alpha; }
  void SetBlend(BlendMode mode) override { blend_ = mode; }
  // Only the horizontal factor is recorded, as the item's scale.
  void SetScale(float sx, float) override { scale_ = sx; }
  void DrawRect(float x, float y, float, float) override { Add(DrawnItem::Rect, x, y, nullptr, ""); }
  void DrawImage(const Image& image, float x, float y) override { Add(DrawnItem::Picture, x, y, &image, ""); }
  void DrawText(std::string_view text, float x, float y) override {
    // Empty text leaves no item, so an empty information line adds nothing to Texts.
    if (!text.empty()) Add(DrawnItem::Text, x, y, nullptr, std::string(text));
  }
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * charWidth; }
  void SetImageFont(std::shared_ptr<ImageFont>) override {}

  std::vector<DrawnItem> Texts() const { return Only(DrawnItem::Text); }
  std::vector<DrawnItem> Pictures() const { return Only(DrawnItem::Picture); }

 private:
  void Add(DrawnItem::Kind kind, float x, float y, const Image* image, std::string text) {
    items.push_back({kind, x, y, image, std::move(text), r_, g_, b_, alpha_, blend_, scale_});
  }
  std::vector<DrawnItem> Only(DrawnItem::Kind kind) const {
    std::vector<DrawnItem> out;
    for (const auto& item : items)
      if (item.kind == kind) out.push_back(item);
    return out;
  }
  // Until a Set call is made, items record opaque white, Mask blend and scale 1.
  int r_ = 255, g_ = 255, b_ = 255;
  float alpha_ = 1;
  BlendMode blend_ = BlendMode::Mask;
  float scale_ = 1;
};
