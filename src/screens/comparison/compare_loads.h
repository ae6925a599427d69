// Key M: a second load, from a database or copied from the current load,
// reviewed on its two editors and compared with the current load.
#pragma once

void compare_loads();
