// The window's renderer, and the child process that tells whether OpenGL is a software
// rasteriser before the game loads OpenGL itself.
#include "ui/renderer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace ui {
namespace {

constexpr int kProbeWaitMs = 2000;   // a probe not done by then is taken as no answer
constexpr int kGlRenderer = 0x1F01;  // GL_RENDERER
using GetStringFn = const unsigned char* (*)(unsigned int);

struct Probe {
  pid_t child = -1;    // the probing child while its answer is outstanding
  int fd = -1;         // read end of its pipe
  std::string answer;  // its GL_RENDERER string; empty when none came
};

Probe& probe() {
  static Probe p;
  return p;
}

bool playerChoseRenderer() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return driver && *driver;
}

// The renderer string of the OpenGL context current on this thread, or "".
std::string currentGlRenderer() {
  if (!SDL_GL_GetCurrentContext()) return std::string();
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// In the child: its own SDL, a hidden OpenGL window and context, the string down the pipe.
// _exit, never exit: the parent's buffers and exit-time destructors are not the child's.
[[noreturn]] void runProbe(int fd) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // a termination signal ends the child
  std::string line;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (c) line = currentGlRenderer();
  }
  line += '\n';
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  _exit(0);
}

// The child's answer: waits for a line or the end of the pipe, at most kProbeWaitMs, then
// ends the child (it has nothing left to do) and reaps it.
std::string collectProbe() {
  Probe& p = probe();
  if (p.child < 0) return p.answer;
  using clock = std::chrono::steady_clock;
  const clock::time_point deadline = clock::now() + std::chrono::milliseconds(kProbeWaitMs);
  std::string got;
  bool complete = false;
  while (!complete) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    if (left.count() <= 0) break;
    pollfd pfd{p.fd, POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;  // a signal's flag is read by the loop later
    if (ready <= 0) break;
    char buf[256];
    const ssize_t n = read(p.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child ended without a whole line
    got.append(buf, static_cast<size_t>(n));
    complete = got.find('\n') != std::string::npos;
  }
  close(p.fd);
  kill(p.child, SIGKILL);
  while (waitpid(p.child, nullptr, 0) < 0 && errno == EINTR) {
  }
  p.fd = -1;
  p.child = -1;
  p.answer = complete ? got.substr(0, got.find('\n')) : std::string();
  return p.answer;
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
  for (Uint32 flags :
       {Uint32(SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC), Uint32(SDL_RENDERER_SOFTWARE)}) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
  }
  return nullptr;
}

// An accelerated renderer that draws with OpenGL through a software rasteriser.
bool drawsOnSoftwareRasteriser(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return false;
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;  // opengl, opengles2
  return isSoftwareRasteriser(currentGlRenderer().c_str());
}

}  // namespace

bool isSoftwareRasteriser(const char* glRenderer) {
  if (!glRenderer || !*glRenderer) return false;
  std::string s(glRenderer);
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
    if (s.find(name) != std::string::npos) return true;
  }
  return false;
}

void startRendererProbe() {
  Probe& p = probe();
  if (p.child >= 0 || playerChoseRenderer()) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    runProbe(fds[1]);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return;
  }
  p.child = pid;
  p.fd = fds[0];
}

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
  const bool chosen = playerChoseRenderer();
  if (!chosen && isSoftwareRasteriser(collectProbe().c_str())) {
    if (SDL_Renderer* r = createSoftwareRenderer(window)) return r;
  }
  const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                             SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : attempts) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) continue;
    // Without the probe's answer the renderer's own string decides, now that it exists.
    if (!chosen && drawsOnSoftwareRasteriser(r)) {
      SDL_DestroyRenderer(r);
      if (SDL_Renderer* sw = createSoftwareRenderer(window)) return sw;
      r = SDL_CreateRenderer(window, -1, flags);
      if (!r) continue;
    }
    return r;
  }
  return nullptr;
}

}  // namespace ui
