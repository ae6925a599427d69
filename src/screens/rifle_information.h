// Rifle information (menu key I): the rifle and scope description of the
// current load, shown, printed or entered.
#pragma once

// Finds the current load's record in rifle.dbr and shows it, or offers to
// create the file and to enter a record.
void rifle_information();
// Shows the first record of the current load, with the print choice.
void rifle_display();
// Asks for the description and appends a record for the current load.
void rifle_entry();
