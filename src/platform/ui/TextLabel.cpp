/*
 * Turns label text with markup into runs of uniform style. ParseRichText walks the text once,
 * keeping the current style and a stack of the styles that open tags replaced; Runs and PlainText
 * both parse again on each call, so they follow the label's current text, colour and size. Markup
 * that cannot be understood is kept as text rather than dropped.
 */
#include "platform/ui/TextLabel.h"

#include <optional>
#include <string_view>

#include "platform/io/Text.h"

namespace hb {

namespace {

std::optional<Color> ParseColor(std::string_view value) {
  // Strips one matching pair of quotes, so color="red" and color=red mean the same.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Reads two hex digits at the given offset, or returns -1 if either is not one, which makes
    // the whole colour invalid. FFD700 gives 255, 215 and 0, with alpha 255 because only eight
    // digits carry their own.
    auto byte = [&](std::size_t at) -> int {
      int v = 0;
      for (std::size_t i = at; i < at + 2; ++i) {
        char c = AsciiLower(hex[i]);
        if (c >= '0' && c <= '9')
          v = v * 16 + (c - '0');
        else if (c >= 'a' && c <= 'f')
          v = v * 16 + (c - 'a' + 10);
        else
          return -1;
      }
      return v;
    };
    int r = byte(0), g = byte(2), b = byte(4), a = hex.size() == 8 ? byte(6) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return std::nullopt;
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
  };
  // Names are compared exactly, so "Red" is not found and its tag stays in the text.
  for (const Named& named : kNames)
    if (named.name == value) return named.color;
  return std::nullopt;
}

enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
  TagKind kind;
  TextRun style;  // the style in force before the tag opened
};

}  // namespace

std::vector<TextRun> TextLabel::ParseRichText(const std::string& text, Color baseColor, int baseSize) {
  std::vector<TextRun> runs;
  TextRun style{{}, baseColor, baseSize, false, false};
  std::vector<OpenTag> open;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (!runs.empty()) {
      TextRun& last = runs.back();
      // Text in an unchanged style joins the previous run, so literal pieces and tags without
      // effect do not split it.
      if (last.color == style.color && last.fontSize == style.fontSize && last.bold == style.bold &&
          last.italic == style.italic) {
        last.text += piece;
        return;
      }
    }
    TextRun run = style;
    run.text = std::string(piece);
    runs.push_back(std::move(run));
  };

  std::size_t i = 0;
  while (i < text.size()) {
    // A '<' with no '>' after it cannot be a tag. The search for the next '<' then starts one
    // character further on, so the loop always advances.
    std::size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
    if (close == std::string::npos) {
      std::size_t next = text.find('<', i + 1);
      if (next == std::string::npos) next = text.size();
      append(std::string_view(text).substr(i, next - i));
      i = next;
      continue;
    }
    std::string_view tag = std::string_view(text).substr(i + 1, close - i - 1);
    bool handled = false;
    if (!tag.empty() && tag.front() == '/') {
      std::string_view name = tag.substr(1);
      std::optional<TagKind> kind;
      if (name == "b")
        kind = TagKind::Bold;
      else if (name == "i")
        kind = TagKind::Italic;
      else if (name == "color")
        kind = TagKind::Color;
      else if (name == "size")
        kind = TagKind::Size;
      // Only the innermost open tag can be closed: in "<b><i>x</b>" the last tag meets Italic on
      // top of the stack and is shown as text.
      if (kind && !open.empty() && open.back().kind == *kind) {
        style = open.back().style;
        open.pop_back();
        handled = true;
      }
    } else if (tag == "b" || tag == "i") {
      // The style is saved before it is changed; the closing tag restores it whole.
      open.push_back({tag == "b" ? TagKind::Bold : TagKind::Italic, style});
      (tag == "b" ? style.bold : style.italic) = true;
      handled = true;
    } else if (tag.starts_with("color=")) {
      if (auto color = ParseColor(tag.substr(6))) {
        open.push_back({TagKind::Color, style});
        style.color = *color;
        handled = true;
      }
    } else if (tag.starts_with("size=")) {
      // Sizes that are not positive whole numbers leave the tag as text, and nothing is pushed, so
      // its closing tag finds no partner here.
      if (auto size = ParseInteger(tag.substr(5)); size && *size > 0) {
        open.push_back({TagKind::Size, style});
        style.fontSize = static_cast<int>(*size);
        handled = true;
      }
    }
    if (!handled) append(std::string_view(text).substr(i, close - i + 1));  // not markup: shown as written
    i = close + 1;
  }
  return runs;
}

std::vector<TextRun> TextLabel::Runs() const {
  // Empty text gives no runs, the same as the rich path.
  if (!richText_) return text_.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text_, GetColor(), fontSize_}};
  return ParseRichText(text_, GetColor(), fontSize_);
}

std::string TextLabel::PlainText() const {
  if (!richText_) return text_;
  std::string plain;
  for (const TextRun& run : ParseRichText(text_, GetColor(), fontSize_)) plain += run.text;
  return plain;
}

}  // namespace hb
