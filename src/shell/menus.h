// The program's three forms: the main menu (KAZU9KH), the complement sub-menu (HOSUU5) and
// the speed form (SP_S). Each Show loads its form on first use and shows it without waiting.
#pragma once

namespace pc98 {
struct FormLayout;
}

namespace tile9 {

void ShowMainForm();        // T_sum_1
void ShowComplementMenu();  // Hiki5
void ShowSpeedForm();       // Sp_s

// The forms' layouts, for the list of the program's texts and the access keys of the buttons
// that start exercises.
const pc98::FormLayout& MainFormLayout();
const pc98::FormLayout& ComplementMenuLayout();
const pc98::FormLayout& SpeedFormLayout();

// What follows the interval's seconds in the speed form's text box: " 6秒間隔".
inline constexpr char kIntervalSuffix[] = "秒間隔";

}  // namespace tile9
