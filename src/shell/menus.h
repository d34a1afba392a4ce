// The program's three forms: the main menu (KAZU9KH), the complement sub-menu (HOSUU5) and
// the speed form (SP_S). Each Show loads its form on first use and shows it without waiting.
#pragma once

namespace tile9 {

void ShowMainForm();        // T_sum_1
void ShowComplementMenu();  // Hiki5
void ShowSpeedForm();       // Sp_s

}  // namespace tile9
