// SDL events to the frame's input.
#include "ui/events.h"

#include "ui/keys.h"

namespace ui {

// The screens compare the frame's key codes with ui/keys.h, which spells them without SDL.
static_assert(kKeyReturn == SDLK_RETURN && kKeyReturn2 == SDLK_RETURN2, "Return");
static_assert(kKeyEscape == SDLK_ESCAPE && kKeySpace == SDLK_SPACE, "Escape, Space");
static_assert(kKeyZ == SDLK_z && kKeyZero == SDLK_0, "z, 0");
static_assert(kKeyPlus == SDLK_PLUS && kKeyEquals == SDLK_EQUALS, "+ =");
static_assert(kKeyMinus == SDLK_MINUS, "-");

EventAction handleEvent(const SDL_Event& ev, double now, EventState& st, Input& in) {
  switch (ev.type) {
    case SDL_QUIT:
      return EventAction::Quit;
    case SDL_WINDOWEVENT:
      return EventAction::Window;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = ev.key.keysym.sym;
      if (key == SDLK_F11) {
        // Holding F11 must not flip the window back and forth (and rewrite the settings
        // file) on every auto-repeat.
        return ev.key.repeat ? EventAction::None : EventAction::ToggleFullscreen;
      }
      if (key == SDLK_q && (ev.key.keysym.mod & KMOD_CTRL)) return EventAction::Quit;
      // Escape leaves a page for the menu, and on the menu it quits: a held Escape must close
      // one page, not go on to end the game with its auto-repeat.
      if (key == SDLK_ESCAPE && ev.key.repeat) return EventAction::None;
      in.keys.push_back(static_cast<int>(key));
      return EventAction::None;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT) in.pressed = true;
      if (ev.button.button == SDL_BUTTON_RIGHT) in.rightClicked = true;
      return EventAction::None;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT) {
        in.clicked = true;
        in.releaseX = ev.button.x;
        in.releaseY = ev.button.y;
        if (now - st.lastReleaseTime < 0.3) in.doubleClicked = true;
        st.lastReleaseTime = now;
      }
      return EventAction::None;
    case SDL_MOUSEWHEEL:
      in.wheel += ev.wheel.y;
      return EventAction::None;
    default:
      return EventAction::None;
  }
}

void pollPointer(Input& in, double prevX, double prevY) {
  int mx = 0, my = 0;
  const Uint32 buttons = SDL_GetMouseState(&mx, &my);
  in.mouseX = mx;
  in.mouseY = my;
  in.mouseDown = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
  in.middleDown = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
  in.dx = in.mouseX - prevX;
  in.dy = in.mouseY - prevY;
  const SDL_Keymod mod = SDL_GetModState();
  in.ctrl = (mod & KMOD_CTRL) != 0;
  in.shift = (mod & KMOD_SHIFT) != 0;
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  in.spaceHeld = held && held[SDL_SCANCODE_SPACE];
}

}  // namespace ui
