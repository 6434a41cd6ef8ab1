/*
 * Wraps ImGui's paired begin and end calls in objects: a constructor opens a group, child window
 * or style change, and Dispose closes it. The _disposed flag lets Dispose act only once, because a
 * second end or pop would unbalance ImGui's stacks. For the same reason, nested objects must be
 * disposed in the reverse order of their creation. Scroll and AlignToCenter also keep values in
 * ImGui's per-window storage, to compare or reuse them on the next frame.
 */
#include "devtools/Layout.h"

#include <algorithm>

#include <imgui_internal.h>

namespace {

// ImGui ids for per-frame state that belongs to a place in the current window.
ImGuiID PlaceId(const char* what) {
  ImVec2 at = ImGui::GetCursorPos();
  ImGui::PushID(what);
  // Hashes the bytes of the cursor position, so the id stays the same while the layout does and
  // changes if the place moves. The pushed name keeps different uses at one position apart.
  ImGuiID id = ImGui::GetID(reinterpret_cast<const char*>(&at), reinterpret_cast<const char*>(&at) + sizeof at);
  ImGui::PopID();
  return id;
}

}  // namespace

Layout::Horizontal::Horizontal() { ImGui::BeginGroup(); }

Layout::Horizontal::Horizontal(float itemWidth) : widthPushed_(true) {
  ImGui::PushItemWidth(itemWidth);
  ImGui::BeginGroup();
}

void Layout::Horizontal::Next() {
  // Called before each item; the first has nothing to its left to join, so it gets no SameLine.
  if (!first_) ImGui::SameLine();
  first_ = false;
}

void Layout::Horizontal::Dispose() {
  if (_disposed) return;
  _disposed = true;
  ImGui::EndGroup();
  if (widthPushed_) ImGui::PopItemWidth();
}

Layout::Vertical::Vertical() { ImGui::BeginGroup(); }

Layout::Vertical::Vertical(float itemWidth) : widthPushed_(true) {
  ImGui::PushItemWidth(itemWidth);
  ImGui::BeginGroup();
}

void Layout::Vertical::Dispose() {
  if (_disposed) return;
  _disposed = true;
  ImGui::EndGroup();
  if (widthPushed_) ImGui::PopItemWidth();
}

Layout::Scroll::Scroll(ImVec2& scrollPosition, ImVec2 size, bool alwaysShowHorizontal, bool alwaysShowVertical) {
  ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar;
  if (alwaysShowHorizontal) flags |= ImGuiWindowFlags_AlwaysHorizontalScrollbar;
  if (alwaysShowVertical) flags |= ImGuiWindowFlags_AlwaysVerticalScrollbar;
  // The child is named after the caller's variable, which stays put from frame to frame.
  ImGui::BeginChild(ImGui::GetID(&scrollPosition), size, false, flags);
  // Fetched after BeginChild, so this is the child's own storage and the two ids belong to it.
  ImGuiStorage* storage = ImGui::GetStateStorage();
  const ImGuiID keyX = ImGui::GetID("##hb_scroll_x"), keyY = ImGui::GetID("##hb_scroll_y");
  const ImVec2 current(ImGui::GetScrollX(), ImGui::GetScrollY());
  const ImVec2 written(storage->GetFloat(keyX, current.x), storage->GetFloat(keyY, current.y));
  // The stored value is what the variable held after the last frame. If they differ, the caller
  // has moved it and the window must follow; otherwise the user's scrolling is copied out. With 40
  // stored and 40 in the variable, a window now at 60 sets it to 60; a caller then writing 0
  // scrolls back to 0.
  if (scrollPosition.x != written.x)
    ImGui::SetScrollX(scrollPosition.x);
  else
    scrollPosition.x = current.x;
  if (scrollPosition.y != written.y)
    ImGui::SetScrollY(scrollPosition.y);
  else
    scrollPosition.y = current.y;
  storage->SetFloat(keyX, scrollPosition.x);
  storage->SetFloat(keyY, scrollPosition.y);
}

void Layout::Scroll::Dispose() {
  if (_disposed) return;
  _disposed = true;
  // ImGui requires EndChild whatever BeginChild returned, so its result is not needed.
  ImGui::EndChild();
}

Layout::Area::Area(Rect rect) {
  // The cursor is moved first because PlaceId reads it: the area's id then follows from its
  // rectangle's corner.
  ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
  ImGui::BeginChild(PlaceId("##hb_area"), ImVec2(rect.width, rect.height), false, ImGuiWindowFlags_NoBackground);
}

void Layout::Area::Dispose() {
  if (_disposed) return;
  _disposed = true;
  ImGui::EndChild();
}

Layout::AlignToCenter::AlignToCenter() {
  // Taken before the cursor is shifted, or the key would change with the width being centred.
  key_ = PlaceId("##hb_center");
  const float lastWidth = ImGui::GetStateStorage()->GetFloat(key_, 0);
  // Centres with the width measured on the previous frame: 300 available and 100 wide leaves 100
  // on the left. On the first frame the width counts as 0, so the content starts at the middle and
  // settles on the next. Content wider than the space gets no shift.
  const float space = std::max(0.0f, (ImGui::GetContentRegionAvail().x - lastWidth) / 2);
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + space);
  ImGui::BeginGroup();
}

void Layout::AlignToCenter::Dispose() {
  if (_disposed) return;
  _disposed = true;
  ImGui::EndGroup();
  ImGui::GetStateStorage()->SetFloat(key_, ImGui::GetItemRectSize().x);
}

bool Layout::GUIEnabled::Current() { return (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) == 0; }

Layout::GUIEnabled::GUIEnabled(bool enabled) : _enabled(Current()) {
  ImGuiStyle& style = ImGui::GetStyle();
  float alpha = style.Alpha;
  // Alpha changes only when the state does, so nested disabled scopes do not fade twice. With a
  // DisabledAlpha of 0.6, disabling takes 1 to 0.6 and enabling inside that divides back to 1; the
  // test for zero guards the division.
  if (_enabled && !enabled) alpha *= style.DisabledAlpha;
  if (!_enabled && enabled && style.DisabledAlpha > 0) alpha /= style.DisabledAlpha;
  ImGui::PushItemFlag(ImGuiItemFlags_Disabled, !enabled);
  ImGui::PushStyleVar(ImGuiStyleVar_Alpha, std::min(alpha, 1.0f));
}

void Layout::GUIEnabled::Dispose() {
  if (_disposed) return;
  _disposed = true;
  ImGui::PopStyleVar();
  ImGui::PopItemFlag();
  // Fails if the disabled flag is not back to its state at construction, as when scopes are closed
  // out of order.
  IM_ASSERT(Current() == _enabled);
}

Layout::SetColor::SetColor(hb::Color color) : _color(ImGui::GetStyleColorVec4(ImGuiCol_Text)) {
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
}

void Layout::SetColor::Dispose() {
  if (_disposed) return;
  _disposed = true;
  ImGui::PopStyleColor();
}
