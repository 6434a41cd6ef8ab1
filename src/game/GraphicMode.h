// The graphics option of a level, stored under "OPTION_VALUE" and shown by the columns.
#pragma once

enum class GraphicMode { OPTION1 = 0, OPTION2 = 1, OPTION3 = 2 };
