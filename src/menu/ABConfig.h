// The A/B-test configuration read from remote configuration ("option_map"): the test id, the forced
// option ("1", "2", "3", or empty for a weighted draw) and the options. Options 0, 1 and 2 are the
// graphics options OPTION1, OPTION2 and OPTION3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "menu/Opt.h"
#include "platform/io/JsonMapper.h"

struct ABConfig {
  std::string id;
  std::string focus;
  std::vector<Opt> options;
  HB_JSON_RECORD(ABConfig, id, focus, options)

  // The option a weighted draw r picks (the menu and the level set-up draw 0 to 100): 0 when
  // r < weight 0, 1 when r < weight 0 + weight 1, else 2; a missing option weighs 0. The sum is
  // taken in 64 bits, so remote weights at the limits of int cannot overflow it.
  int DrawOption(int r) const {
    const auto weight = [this](std::size_t i) -> std::int64_t { return i < options.size() ? options[i].weight : 0; };
    return r < weight(0) ? 0 : r < weight(0) + weight(1) ? 1 : 2;
  }

  // Whether `text` is an object with a "focus" key holding a text: the record reads a missing
  // focus as empty, and only a focus that is there and empty draws.
  static bool HasFocus(std::string_view text) {
    const auto value = hb::JsonMapper::Parse(text);
    if (!value || !value->is_object()) return false;
    const auto focus = value->find("focus");
    return focus != value->end() && focus->is_string();
  }
};
