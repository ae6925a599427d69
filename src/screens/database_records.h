// The record operations of the database screens: each asks for a record
// number where it needs one and shows what went wrong.
#pragma once
#include <optional>
#include <string>

#include "load/load_record.h"

// Those that act on a record ask for its number on page n with
// ask_load_number(page_records).
// Makes the record the current load (texts and numbers); false when the
// number addressed no record.
bool select_record(const std::string& file_name, int n);
// Appends the current load; a failure is shown and waits for a key.
void add_current_load(const std::string& file_name);
// Runs the editing step on the current load (the environment editor, then the
// load editor), then appends it as add_current_load does.
void add_new_load(const std::string& file_name, void (*edit_current_load)());
// The record at a position when it is still the one the page on the screen
// shows; when another program changed it, says so, waits for a key and gives
// nothing.
std::optional<LoadTexts> record_as_shown(const std::string& file_name, long long position);
// Asks for a record and removes it; a failure is shown and waits for a key.
void delete_record(const std::string& file_name, int n);
// Copies the record into the comparison load's texts and sets the numbers
// the comparison needs before its own derivation; false when the number
// addressed no record.
bool load_second_from_record(const std::string& file_name, int n);

