// The explanation pages' entry (module SETSUMEI).
#pragma once

namespace tile9 {

void ShowExplanationPages();

}  // namespace tile9
