// The help screens of the main menu, the database screens, the powder
// charge calculator and the graph. Each leaves the background blue; the caller redraws.
#pragma once

void show_main_help();
void show_database_help();
void show_charge_help();
void show_graph_help();
