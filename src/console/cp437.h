// Code page 437 <-> Unicode.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Unicode code point shown for a code page 437 byte.
char32_t cp437_to_unicode(uint8_t byte);
// The code page 437 byte of a code point, or -1 when it has none.
int unicode_to_cp437(char32_t code_point);
// Converts UTF-8 text (as written in source files) to code page 437 bytes;
// characters without a byte are dropped.
std::string cp437(std::string_view utf8);
// Converts code page 437 bytes to UTF-8.
std::string utf8_from_cp437(std::string_view bytes);
// The text with each control byte (below 32, and 127) written as \xNN, so
// that a text from outside cannot move the cursor or drive a terminal.
std::string visible_controls(std::string_view text);
