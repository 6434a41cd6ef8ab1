/*
 * Owns one ImGui context and runs whole frames on it, with the subscribed panels drawing between
 * NewFrame and Render. ImGui calls act on a global current context, so drawing and the input
 * queries select this layer's context first and leave it current afterwards.
 */
#include "platform/ui/ImGuiLayer.h"

#include <imgui.h>

#include "platform/scene/Engine.h"

namespace hb {

ImGuiLayer::ImGuiLayer() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window positions are not written next to the player's files
  io.LogFilename = nullptr;
  io.Fonts->AddFontDefault();
  io.Fonts->Build();
  ImGui::StyleColorsDark();
  if (previous != nullptr) ImGui::SetCurrentContext(previous);
}

ImGuiLayer::~ImGuiLayer() {
  // A panel that throws leaves inFrame_ set, so the open frame is ended before its context is
  // destroyed.
  if (inFrame_) {
    MakeCurrent();
    ImGui::EndFrame();
  }
  ImGui::DestroyContext(context_);
}

ImGuiLayer& ImGuiLayer::Active() { return Engine::Current().Facility<ImGuiLayer>(); }

EventToken ImGuiLayer::AddPanel(std::function<void()> draw) { return panels_.Subscribe(std::move(draw)); }

void ImGuiLayer::MakeCurrent() const { ImGui::SetCurrentContext(context_); }

ImDrawData* ImGuiLayer::DrawFrame(Vec2 displaySize, float deltaSeconds) {
  MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(displaySize.x, displaySize.y);
  io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;  // ImGui refuses a zero step
  return DrawFrame();
}

ImDrawData* ImGuiLayer::DrawFrame() {
  MakeCurrent();
  ImGui::NewFrame();
  inFrame_ = true;
  panels_.Invoke();
  ImGui::Render();
  inFrame_ = false;
  ++framesDrawn_;
  return ImGui::GetDrawData();
}

// With no panel there is nothing on screen that could take the input.
bool ImGuiLayer::WantsKeyboard() const {
  if (!HasPanels()) return false;
  MakeCurrent();
  // ImGui works this flag out in NewFrame, so the answer dates from the last frame begun, not from
  // events queued since.
  return ImGui::GetIO().WantCaptureKeyboard;
}

bool ImGuiLayer::WantsPointer() const {
  if (!HasPanels()) return false;
  MakeCurrent();
  return ImGui::GetIO().WantCaptureMouse;
}

}  // namespace hb
