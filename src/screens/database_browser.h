// The database screens: the full browser of the main menu and the
// select-only picker of the comparison. Both choose a file, then page through
// its loads ten at a time.
#pragma once
#include <string>
#include <string_view>

// Next, Previous, Select, Delete, Add New, Add Current, View, Exit. Select
// makes a record the current load and leaves.
void database_browser();
// Next, Previous, Select, View, Exit. 0 when a record was copied into the
// comparison load, 1 when the user left without one.
int database_picker();

// The list of database files under the name prompt's box.
void choose_database_file();
void show_page_number(int page_number);
// Asks for a record of page n and shows it whole; nothing when the number
// addresses no record.
void view_record(const std::string& file_name, int n);
// The 90 degree part of the wind, miles per hour.
double crosswind_component(std::string_view wind_speed, std::string_view wind_angle);
