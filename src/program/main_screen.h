// The main screen: the current load's title, its ballistics table and the
// menu box below it.
#pragma once

void draw_main_screen();
// The box of menu choices with their hot letters.
void draw_menu_box();
