#pragma once
// The logical inputs of the key manager. Each is tested alone; a combination is never pressed.
constexpr int KM_DECIDE = 0x1;
constexpr int KM_CANCEL = 0x2;
constexpr int KM_UP = 0x4;
constexpr int KM_DOWN = 0x8;
constexpr int KM_LEFT = 0x10;
constexpr int KM_RIGHT = 0x20;
constexpr int KM_SHIFT = 0x40;
constexpr int KM_CTRL = 0x80;
constexpr int KM_PAGEUP = 0x100;
constexpr int KM_PAGEDOWN = 0x200;
constexpr int KM_HOME = 0x400;
constexpr int KM_END = 0x800;
constexpr int KM_WHEEL = 0x1000;
constexpr int KM_Z = 0x10000;
constexpr int KM_X = 0x20000;
constexpr int KM_C = 0x40000;
constexpr int KM_V = 0x80000;
