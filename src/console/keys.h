// Key codes as the program receives them: a character as its code page 437
// code, an extended key as its scan code times 256.
#pragma once

namespace key {
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int ctrl_k = 11;
constexpr int enter = 13;
constexpr int ctrl_u = 21;
constexpr int escape = 27;
constexpr int f1 = 0x3B00;
constexpr int f2 = 0x3C00;
constexpr int f3 = 0x3D00;
constexpr int f4 = 0x3E00;
constexpr int f5 = 0x3F00;
constexpr int f6 = 0x4000;
constexpr int f7 = 0x4100;
constexpr int f8 = 0x4200;
constexpr int f9 = 0x4300;
constexpr int f10 = 0x4400;
constexpr int f11 = 0x8500;
constexpr int f12 = 0x8600;
constexpr int home = 0x4700;
constexpr int up = 0x4800;
constexpr int page_up = 0x4900;
constexpr int left = 0x4B00;
constexpr int right = 0x4D00;
constexpr int end = 0x4F00;
constexpr int down = 0x5000;
constexpr int page_down = 0x5100;
constexpr int insert = 0x5200;
constexpr int del = 0x5300;

constexpr bool is_extended(int code) { return code >= 0x100; }
}  // namespace key
