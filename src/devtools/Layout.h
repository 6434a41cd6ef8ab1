// Scope objects over Dear ImGui that keep debug screens balanced: each opens its group when it is
// made and closes it when disposed or destroyed, so a block left early (return, exception) still
// closes what it opened. Disposing a second time does nothing.
//
//   { Layout::Horizontal row; row.Next(); ImGui::Button("a"); row.Next(); ImGui::Button("b"); }
//   { auto view = Layout::ScrollView(scroll, {0, 200}); ... }   scroll is read and written back
//   { Layout::GUIEnabled off(false); ImGui::Button("greyed"); }
//
// Layout options are ImGui's: an item width for the groups, a size for scroll views and areas.
// ImGui has no per-widget style objects, so no scope takes one.
#pragma once

#include <imgui.h>

#include "platform/scene/Math.h"

class Layout {
 public:
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };

  // Widgets placed side by side: call Next() before each one.
  class Horizontal {
   public:
    Horizontal();
    explicit Horizontal(float itemWidth);  // width of the widgets inside
    ~Horizontal() { Dispose(); }
    Horizontal(const Horizontal&) = delete;
    Horizontal& operator=(const Horizontal&) = delete;
    void Next();  // puts the next widget on the same line as the previous one
    void Dispose();

   private:
    bool _disposed = false;
    bool widthPushed_ = false;
    bool first_ = true;
  };

  // Widgets one under the other, kept together as one item (for instance inside a Horizontal).
  class Vertical {
   public:
    Vertical();
    explicit Vertical(float itemWidth);
    ~Vertical() { Dispose(); }
    Vertical(const Vertical&) = delete;
    Vertical& operator=(const Vertical&) = delete;
    void Dispose();

   private:
    bool _disposed = false;
    bool widthPushed_ = false;
  };

  // A scrolling child region. The caller's position is applied when the caller changed it since
  // the last frame; otherwise the region keeps the user's scrolling and writes it back.
  class Scroll {
   public:
    Scroll(ImVec2& scrollPosition, ImVec2 size, bool alwaysShowHorizontal, bool alwaysShowVertical);
    ~Scroll() { Dispose(); }
    Scroll(const Scroll&) = delete;
    Scroll& operator=(const Scroll&) = delete;
    void Dispose();

   private:
    bool _disposed = false;
  };
  static Scroll ScrollView(ImVec2& scrollPosition) { return Scroll(scrollPosition, {0, 0}, false, false); }
  static Scroll ScrollView(ImVec2& scrollPosition, ImVec2 size) { return Scroll(scrollPosition, size, false, false); }
  static Scroll ScrollView(ImVec2& scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                           ImVec2 size = {}) {
    return Scroll(scrollPosition, size, alwaysShowHorizontal, alwaysShowVertical);
  }

  // A fixed rectangle of the current window (position relative to its content) to lay out in.
  class Area {
   public:
    explicit Area(Rect rect);
    ~Area() { Dispose(); }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;
    void Dispose();

   private:
    bool _disposed = false;
  };

  // Centres its contents across the available width (from their width in the previous frame, as
  // an immediate-mode layout only knows a width once it has been drawn).
  class AlignToCenter {
   public:
    AlignToCenter();
    ~AlignToCenter() { Dispose(); }
    AlignToCenter(const AlignToCenter&) = delete;
    AlignToCenter& operator=(const AlignToCenter&) = delete;
    void Dispose();

   private:
    bool _disposed = false;
    unsigned int key_ = 0;
  };

  // Sets whether the widgets inside take input (disabled ones are drawn faded); even inside a
  // disabled block a GUIEnabled(true) enables again. Restores the flag from before.
  class GUIEnabled {
   public:
    explicit GUIEnabled(bool enabled);
    ~GUIEnabled() { Dispose(); }
    GUIEnabled(const GUIEnabled&) = delete;
    GUIEnabled& operator=(const GUIEnabled&) = delete;
    void Dispose();
    static bool Current();  // whether widgets placed now take input

   private:
    bool _disposed = false;
    bool _enabled;
  };

  // Sets the colour of the text inside; restores the colour from before.
  class SetColor {
   public:
    explicit SetColor(hb::Color color);
    ~SetColor() { Dispose(); }
    SetColor(const SetColor&) = delete;
    SetColor& operator=(const SetColor&) = delete;
    void Dispose();

   private:
    bool _disposed = false;
    ImVec4 _color;
  };
};
