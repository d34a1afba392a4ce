// The program's three forms: the main menu (KAZU9KH), the complement sub-menu (HOSUU5) and
// the speed form (SP_S). Each Show loads its form on first use and shows it without waiting.
#pragma once

#include "platform/pc98.h"

namespace tile9 {

void ShowMainForm();        // T_sum_1
void ShowComplementMenu();  // Hiki5
void ShowSpeedForm();       // Sp_s

// The layouts of the forms that start exercises, for their buttons' access keys.
const pc98::FormLayout& MainFormLayout();
const pc98::FormLayout& ComplementMenuLayout();

}  // namespace tile9
