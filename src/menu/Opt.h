// One option of an A/B test: its name (reported to analytics) and its percentage weight.
#pragma once

#include <string>

#include "platform/io/JsonMapper.h"

struct Opt {
  std::string name;
  int weight = 0;
  HB_JSON_RECORD(Opt, name, weight)
};
