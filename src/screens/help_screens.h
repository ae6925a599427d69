// The help screens of the main menu, the database screens and the powder
// charge calculator. Each leaves the background blue; the caller redraws.
#pragma once

void show_main_help();
void show_database_help();
void show_charge_help();
