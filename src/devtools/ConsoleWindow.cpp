/*
 * Draws the developer console each frame and feeds it what the player types. OnEnable registers
 * Draw as a panel of the ImGui layer, Update handles the toggle key, and Draw lays out the status
 * row, the log and the command line from top to bottom. A finished line goes through Submit to the
 * DeveloperConsole, whose buffer DrawLog reads back on later draws. open_ and focusInput_ link
 * these steps: the first gates drawing, the second asks the next draw to put the keyboard in the
 * command line.
 */
#include "devtools/ConsoleWindow.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "devtools/Layout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/QualitySettings.h"
#include "platform/ui/ImGuiLayer.h"

namespace {

hb::Color ColorOf(hb::devtools::ConsoleLineKind kind) {
  using K = hb::devtools::ConsoleLineKind;
  switch (kind) {
    case K::Input:
      return {0.55f, 0.8f, 1, 1};
    case K::Result:
      return {0.6f, 1, 0.6f, 1};
    case K::Error:
      return {1, 0.45f, 0.4f, 1};
    case K::Warning:
      return {1, 0.85f, 0.35f, 1};
    case K::LogError:
      return {1, 0.45f, 0.4f, 1};
    // Plain log lines leave the switch and take the near-white below, as would a kind not listed
    // here.
    case K::Log:
      break;
  }
  return {0.9f, 0.9f, 0.9f, 1};
}

// Up and down walk the history; the backquote never reaches the line (it toggles the window).
int CommandLineCallback(ImGuiInputTextCallbackData* data) {
  auto& console = *static_cast<hb::devtools::DeveloperConsole*>(data->UserData);
  if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) return data->EventChar == '`' ? 1 : 0;
  if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
    std::string line = data->EventKey == ImGuiKey_UpArrow ? console.PreviousInHistory() : console.NextInHistory();
    // The whole buffer is replaced, since a history step yields a complete line and not an
    // addition to the current one.
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, line.c_str());
  }
  return 0;
}

}  // namespace

hb::Template ConsoleWindow::Template() {
  return {"GMCommand", [](hb::GameObject& root) { root.AddComponent<ConsoleWindow>(); }};
}

void ConsoleWindow::OnEnable() {
  hb::ImGuiLayer& layer = hb::ImGuiLayer::Active();
  layer.ReserveKey(ToggleKey);  // the backquote closes the window even while its command line has the keyboard
  panel_ = layer.AddPanel([this] { Draw(); });
}

// The panel's callback captures this, so its registration must not outlast the enabled component.
void ConsoleWindow::OnDisable() { panel_.Reset(); }

void ConsoleWindow::Update() {
  if (GetEngine().Input().KeyDown(ToggleKey)) {
    open_ = !open_;
    focusInput_ = open_;
  }
}

void ConsoleWindow::Submit() {
  // An empty line is not executed; the text is cleared only after Execute has read it.
  if (!input_.empty()) console_.Execute(input_);
  input_.clear();
}

void ConsoleWindow::Draw() {
  if (!open_) return;
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(520, 340), ImGuiCond_FirstUseEver);
  // ImGui wants End even when Begin returns false, as for a collapsed window. Passing open_ lets
  // the window's close button clear it.
  if (!ImGui::Begin("Developer console", &open_)) {
    ImGui::End();
    return;
  }
  {
    Layout::Horizontal status;
    const ImGuiIO& io = ImGui::GetIO();
    status.Next();
    // The frame time is derived from the rate, 60 FPS giving 16.67 ms; the test avoids dividing by
    // zero when there is no rate yet.
    ImGui::Text("%.1f FPS (%.2f ms)", io.Framerate, io.Framerate > 0 ? 1000.0f / io.Framerate : 0.0f);
    status.Next();
    ImGui::TextDisabled("|");
    status.Next();
    const hb::QualitySettings& quality = hb::QualitySettings::Active();
    ImGui::Text("Quality: %s (%d)", quality.Current().name.c_str(), quality.GetQualityLevel());
    status.Next();
    if (ImGui::SmallButton("Clear")) console_.ClearLines();
  }
  ImGui::Separator();
  DrawLog();
  ImGui::Separator();
  DrawCommandLine();
  ImGui::End();
}

void ConsoleWindow::DrawLog() {
  // Height kept free under the log for the separator and the command line. Passed as a negative
  // size, it makes the child fill the rest of the window except that strip.
  const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
  auto view = Layout::ScrollView(logScroll_, ImVec2(0, -footer));
  // Taken before this frame's lines are submitted, so it tells where the reader was before the new
  // ones; one pixel of slack absorbs rounding.
  const bool atEnd = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1;
  // A copy, so that drawing does not hold the buffer's lock while other threads log.
  const std::vector<hb::devtools::ConsoleLine> lines = console_.Lines();
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(lines.size()));
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      Layout::SetColor color(ColorOf(lines[static_cast<size_t>(i)].kind));
      ImGui::TextUnformatted(lines[static_cast<size_t>(i)].text.c_str());
    }
  }
  const std::uint64_t version = console_.LinesVersion();
  if (version != shownVersion_ && atEnd) ImGui::SetScrollHereY(1.0f);  // new lines follow only a log read to its end
  shownVersion_ = version;
}

void ConsoleWindow::DrawCommandLine() {
  const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory |
                                    ImGuiInputTextFlags_CallbackCharFilter;
  ImGui::PushItemWidth(-1);
  // The focus request applies to the next widget submitted, so it has to come right before the
  // input field, and it is cleared so that it acts once.
  if (focusInput_) {
    ImGui::SetKeyboardFocusHere();
    focusInput_ = false;
  }
  if (ImGui::InputTextWithHint("##command", "command (help for the list)", &input_, flags, CommandLineCallback,
                               &console_)) {
    Submit();
    focusInput_ = true;  // keep typing after Return
  }
  ImGui::PopItemWidth();
}
