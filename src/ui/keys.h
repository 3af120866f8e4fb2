#pragma once
// The keys the screens and widgets react to, as the SDL key codes that Input::keys holds
// (SDLK_*). Written as plain numbers so that a screen needs no SDL header; ui/events.cpp, which
// has SDL, checks each one against SDL's own value.
namespace ui {

constexpr int kKeyReturn = 13;                   // confirms a dialog
constexpr int kKeyReturn2 = 0x4000009E;          // the other Return key (SDLK_RETURN2), the same
constexpr int kKeyEscape = 27;                   // closes an overlay, else leaves the screen
constexpr int kKeySpace = 32;                    // held: pans the zoomed board
constexpr int kKeyZ = 'z';                       // with Ctrl: undoes the last snap
constexpr int kKeyPlus = '+', kKeyEquals = '=';  // zoom the board in
constexpr int kKeyMinus = '-';                   // zoom it out
constexpr int kKeyZero = '0';                    // back to zoom 1

}  // namespace ui
