// The A/B-test configuration read from remote configuration ("option_map"): the test id, the forced
// option ("1", "2", "3", or empty for a weighted draw) and the options. Options 0, 1 and 2 are the
// graphics options OPTION1, OPTION2 and OPTION3.
#pragma once

#include <string>
#include <vector>

#include "menu/Opt.h"
#include "platform/io/JsonMapper.h"

struct ABConfig {
  std::string id;
  std::string focus;
  std::vector<Opt> options;
  HB_JSON_RECORD(ABConfig, id, focus, options)
};
