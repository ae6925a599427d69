// The printed record of one shot group.
#pragma once
#include <string>

#include "calculations/shot_group.h"

// The report as written to the printer (line feeds not yet CR LF).
std::string group_report_text(const ShotGroup& group);
