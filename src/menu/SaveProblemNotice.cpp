/*
 * Mirrors the preference store's current problem into the label, writing only when text or
 * visibility differs.
 */
#include "menu/SaveProblemNotice.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/TextLabel.h"

std::string SaveProblemNotice::Message(const std::string& problem) {
  return problem.empty() ? std::string() : "Progress can't be saved: " + problem;
}

void SaveProblemNotice::Refresh() {
  if (!label) return;
  const std::string message = Message(GetEngine().Prefs().Problem());
  if (label->Text() != message) label->SetText(message);
  // The two mismatches are a visible label with nothing to say and a hidden one with a message.
  if (label->GetGameObject().ActiveSelf() == message.empty()) label->GetGameObject().SetActive(!message.empty());
}
