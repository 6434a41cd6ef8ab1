// A UI text label. With rich text on, the text keeps its markup — <b>, <i>, <color=#RRGGBB> or
// <color=#RRGGBBAA> or <color=name>, <size=N> and their closing tags — and Runs() splits it into
// styled pieces for drawing; PlainText() is what a reader sees. With rich text off the text is
// shown as written, markup included.
//
//   label.SetText("<color=#FFD700>+3</color>");  label.PlainText() == "+3"
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace hb {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A piece of rich text in one style.
struct TextRun {
  std::string text;
  Color color;
  int fontSize = 0;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class TextLabel : public Graphic {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  bool RichText() const { return richText_; }
  void SetRichText(bool on) { richText_ = on; }

  std::string PlainText() const;      // the text without markup (rich) or as written (plain)
  std::vector<TextRun> Runs() const;  // styled pieces, starting from the label's colour and size

  // Markup parsing on its own, for any text: unknown tags and closing tags that match no open tag
  // stay as literal text; a tag left open runs to the end.
  static std::vector<TextRun> ParseRichText(const std::string& text, Color baseColor, int baseSize);

 private:
  std::string text_;
  int fontSize_ = 36;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
  bool richText_ = true;
};

// Null-safe shorthands for optional labels: nothing happens when the label (or its object) is gone,
// or when the object has no label.
inline void SetText(TextLabel* label, std::string text) {
  if (label) label->SetText(std::move(text));
}
inline void SetText(GameObject* object, std::string text) {
  SetText(object ? object->GetComponent<TextLabel>() : nullptr, std::move(text));
}
template <typename T>
void SetText(const Ref<T>& ref, std::string text) {
  SetText(ref.Get(), std::move(text));
}

}  // namespace hb
