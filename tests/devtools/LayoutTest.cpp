// Layout scopes inside real ImGui frames with no renderer: each opens and closes its group exactly
// once, however often it is disposed and however its block is left, and the enabled flag and text
// colour come back as they were.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "devtools/Layout.h"
#include "platform/ui/ImGuiLayer.h"

namespace {

// Sizes of the ImGui stacks that the scopes push onto.
struct Stacks {
  // The item width stack belongs to the current window and the others to the whole context, so two
  // snapshots can be compared only if both were taken in the same window.
  int groups, windows, itemFlags, styleVars, colors, itemWidths;
  // Needs a frame in progress with an open window, because it reads through ImGui's current
  // window; call it only inside InFrame.
  static Stacks Now() {
    ImGuiContext& g = *GImGui;
    // Values are matched to fields by position, so this list must keep the order of the
    // declaration above.
    return {g.GroupStack.Size,    g.CurrentWindowStack.Size, g.ItemFlagsStack.Size,
            g.StyleVarStack.Size, g.ColorStack.Size,         g.CurrentWindow->DC.ItemWidthStack.Size};
  }
  // Compares all the fields, so a scope that closes its group but leaves, say, a colour pushed
  // still fails.
  friend bool operator==(const Stacks&, const Stacks&) = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages, so a
// mismatch shows which stack differs instead of raw bytes.
void PrintTo(const Stacks& s, std::ostream* os) {
  *os << "groups " << s.groups << " windows " << s.windows << " itemFlags " << s.itemFlags << " styleVars "
      << s.styleVars << " colors " << s.colors << " itemWidths " << s.itemWidths;
}

// Runs `body` inside an ImGui window of a renderer-less frame.
void InFrame(hb::ImGuiLayer& layer, const std::function<void()>& body) {
  // The token is held until this function returns, so the panel is registered while the frame is
  // drawn. The panel refers to `body` without copying it, so it must not outlive this call.
  hb::EventToken panel = layer.AddPanel([&] {
    // Applies to the next Begin only, so it has to come before it. The fixed size gives the layout
    // tests a known width to work with.
    ImGui::SetNextWindowSize(ImVec2(400, 300));
    ImGui::Begin("test");
    body();
    ImGui::End();
  });
  // The body runs inside this call, so what it writes to the caller's variables can be read as
  // soon as InFrame returns.
  layer.DrawFrame({800, 600}, 1.0f / 60);
}

struct ScopeCase {
  const char* name;
  // Makes the scope, checks its effect on the stacks, disposes it twice; the scope dies after.
  std::function<void(const Stacks& before)> run;
};

// Builds a case for scopes that can be made from copied arguments. `opened` compares the stacks
// just after construction with those before, and says whether the scope pushed what it should.
template <typename Scope, typename... Args>
ScopeCase Case(const char* name, const std::function<bool(const Stacks& open, const Stacks& before)>& opened,
               Args... args) {
  // The arguments are copied into the function and the scope is made only when it runs, because
  // constructing one needs an open ImGui window.
  return {name, [=](const Stacks& before) {
            Scope scope(args...);
            EXPECT_TRUE(opened(Stacks::Now(), before)) << name << " did not open its group";
            scope.Dispose();
            EXPECT_EQ(Stacks::Now(), before) << name << " first disposal";
            // The second disposal must change nothing. Another pop here would close a group that
            // belongs to the surrounding code.
            scope.Dispose();
            EXPECT_EQ(Stacks::Now(), before) << name << " second disposal";
          }};
}

TEST(Layout, EveryScopeEndsItsGroupOnceWhenDisposedTwice) {
  hb::ImGuiLayer layer;
  static ImVec2 scroll;
  auto moreGroups = [](const Stacks& s, const Stacks& b) { return s.groups == b.groups + 1; };
  auto moreWindows = [](const Stacks& s, const Stacks& b) { return s.windows == b.windows + 1; };
  const std::vector<ScopeCase> cases{
      Case<Layout::Horizontal>("Horizontal", moreGroups),
      Case<Layout::Horizontal>(
          "Horizontal(width)",
          [](const Stacks& s, const Stacks& b) { return s.groups == b.groups + 1 && s.itemWidths == b.itemWidths + 1; },
          120.0f),
      Case<Layout::Vertical>("Vertical", moreGroups),
      Case<Layout::Vertical>("Vertical(width)", moreGroups, 80.0f),
      {"ScrollView",
       [&](const Stacks& before) {
         // Written out by hand because the view writes its position back to the caller's variable,
         // while Case would pass it a constant copy.
         auto scope = Layout::ScrollView(scroll, ImVec2(100, 100));
         EXPECT_EQ(Stacks::Now().windows, before.windows + 1);
         scope.Dispose();
         scope.Dispose();
         EXPECT_EQ(Stacks::Now(), before);
       }},
      Case<Layout::Area>("Area", moreWindows, Layout::Rect{10, 20, 100, 50}),
      Case<Layout::AlignToCenter>("AlignToCenter", moreGroups),
      Case<Layout::GUIEnabled>(
          "GUIEnabled",
          [](const Stacks& s, const Stacks& b) {
            // Disabling pushes both an item flag and a style variable, so both must grow by one,
            // and both must be popped again.
            return s.itemFlags == b.itemFlags + 1 && s.styleVars == b.styleVars + 1;
          },
          false),
      Case<Layout::SetColor>(
          "SetColor", [](const Stacks& s, const Stacks& b) { return s.colors == b.colors + 1; }, hb::Color{1, 0, 0, 1}),
  };
  for (const ScopeCase& k : cases) {
    InFrame(layer, [&] {
      const Stacks before = Stacks::Now();
      k.run(before);
      // By now the destructor has run on a scope already disposed twice, and it must not close the
      // group a third time.
      EXPECT_EQ(Stacks::Now(), before) << k.name << " after the scope died";
    });
  }
  // One frame for each case shows that no frame was skipped; a body that never ran would have
  // failed no check.
  EXPECT_EQ(layer.FramesDrawn(), static_cast<int>(cases.size()));
}

TEST(Layout, ABlockLeftByAnExceptionStillClosesItsGroups) {
  hb::ImGuiLayer layer;
  InFrame(layer, [] {
    const Stacks before = Stacks::Now();
    try {
      // All three scopes are open when the exception is thrown. Unwinding destroys them in reverse
      // order, enabled flag, colour, then group, which is the nesting ImGui needs.
      Layout::Vertical column;
      Layout::SetColor red(hb::Color{1, 0, 0, 1});
      Layout::GUIEnabled off(false);
      throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Stacks::Now(), before);
  });
}

TEST(Layout, EnabledFlagAndTextColourAreSetInsideAndRestoredAfter) {
  hb::ImGuiLayer layer;
  InFrame(layer, [] {
    const ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    ASSERT_TRUE(Layout::GUIEnabled::Current());
    {
      Layout::GUIEnabled off(false);
      EXPECT_FALSE(Layout::GUIEnabled::Current());
      {
        // The inner scope sets the flag outright and does not combine it with the outer one: true
        // inside false gives true, and leaving it brings back false, not the initial true.
        Layout::GUIEnabled on(true);
        EXPECT_TRUE(Layout::GUIEnabled::Current()) << "enabling again inside a disabled block";
        Layout::SetColor green(hb::Color{0, 1, 0, 0.5f});
        const ImVec4 inside = ImGui::GetStyleColorVec4(ImGuiCol_Text);
        // ImVec4 has no equality operator by default, so the components are compared as vectors,
        // which also prints them on failure.
        EXPECT_EQ(std::vector<float>({inside.x, inside.y, inside.z, inside.w}), std::vector<float>({0, 1, 0, 0.5f}));
      }
      EXPECT_FALSE(Layout::GUIEnabled::Current());
      const ImVec4 after = ImGui::GetStyleColorVec4(ImGuiCol_Text);
      EXPECT_EQ(std::vector<float>({after.x, after.y, after.z, after.w}),
                std::vector<float>({text.x, text.y, text.z, text.w}));
    }
    EXPECT_TRUE(Layout::GUIEnabled::Current());
  });
}

TEST(Layout, HorizontalPutsWidgetsOnOneLineAndAlignToCenterCentresThem) {
  hb::ImGuiLayer layer;
  std::vector<float> lefts, tops;
  float available = 0;
  // Centring uses the width measured in the frame before, so the first frame has nothing to go by
  // and only the second can be checked.
  for (int frame = 0; frame < 2; ++frame) {
    // Cleared each time, so after the loop only the second frame's positions are left.
    lefts.clear();
    tops.clear();
    InFrame(layer, [&] {
      // Width and start are read before any scope opens, since the scopes move the cursor.
      available = ImGui::GetContentRegionAvail().x;
      const float start = ImGui::GetCursorScreenPos().x;
      Layout::AlignToCenter centre;
      Layout::Horizontal row;
      for (const char* label : {"one", "two", "three"}) {
        // Called before each widget, the first included, and must not push the first one off the
        // start of the row.
        row.Next();
        ImGui::Button(label, ImVec2(50, 20));
        lefts.push_back(ImGui::GetItemRectMin().x - start);
        tops.push_back(ImGui::GetItemRectMin().y);
      }
    });
  }
  ASSERT_EQ(lefts.size(), 3u);
  EXPECT_EQ(tops[0], tops[1]);
  EXPECT_EQ(tops[1], tops[2]);
  EXPECT_LT(lefts[0], lefts[1]);
  // From the left edge of the first button to the right edge of the last. With gaps of 8 between
  // them this would be 3 * 50 + 2 * 8 = 166, and half of what remains must lie to the left.
  const float width = lefts[2] + 50 - lefts[0];
  EXPECT_NEAR(lefts[0], (available - width) / 2, 1.0f) << "centred from the previous frame's width";
}

TEST(Layout, ScrollViewAppliesTheCallersPositionAndWritesTheViewsBack) {
  hb::ImGuiLayer layer;
  ImVec2 scroll(0, 120);
  float seen = -1;
  // A scroll position set in one frame shows up in a later one, so several frames run and only the
  // last value of `seen` counts.
  for (int frame = 0; frame < 3; ++frame) {
    InFrame(layer, [&] {
      auto view = Layout::ScrollView(scroll, ImVec2(200, 100));
      seen = ImGui::GetScrollY();
      // Fifty rows are far taller than the view's 100, so there is room to scroll to 120.
      for (int i = 0; i < 50; ++i) ImGui::Text("row %d", i);
    });
  }
  EXPECT_EQ(seen, 120) << "the view scrolled to the caller's position";
  EXPECT_EQ(scroll.y, 120);
  scroll.y = 10000;  // beyond the end: the view clamps and the caller reads the real position
  for (int frame = 0; frame < 3; ++frame)
    InFrame(layer, [&] {
      auto view = Layout::ScrollView(scroll, ImVec2(200, 100));
      for (int i = 0; i < 50; ++i) ImGui::Text("row %d", i);
      // Here `seen` holds the furthest the view can scroll, no longer its current position.
      seen = ImGui::GetScrollMaxY();
    });
  // The limit lies beyond 120, so the first half of the test was not decided by clamping.
  EXPECT_GT(seen, 120);
  // The 10000 set by the caller has been replaced by the furthest position the view really
  // reached.
  EXPECT_EQ(scroll.y, seen);
}

}  // namespace
