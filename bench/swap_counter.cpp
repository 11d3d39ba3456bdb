// A preloaded counter of the frames a GL program shows, whichever way it swaps: through SDL 2,
// SDL 1.2, GLUT or plain GLX/EGL. Any program can be measured the same way, without its help:
//
//   SWAP_COUNTER_FILE=/tmp/swaps LD_PRELOAD=build-release/bench/libswap_counter.so program
//
// The file holds one native 64-bit count, kept in a shared mapping, so that a reader sees it
// change at every swap without the program making a system call for it (tools/bench reads it
// at the start and the end of its window, beside the CPU time in /proc).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

std::atomic<std::uint64_t>* Counter() {
  static std::atomic<std::uint64_t>* counter = []() -> std::atomic<std::uint64_t>* {
    const char* path = std::getenv("SWAP_COUNTER_FILE");
    if (path == nullptr) return nullptr;
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    void* map = MAP_FAILED;
    if (ftruncate(fd, sizeof(std::uint64_t)) == 0)
      map = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return map == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(map);
  }();
  return counter;
}

// A swap through a toolkit reaches GLX or EGL underneath, sometimes through our own entry point:
// only the outermost call on a thread counts.
thread_local int depth = 0;

template <typename Function, typename... Args>
auto Forward(const char* name, Args... args) {
  static_assert(sizeof(Function*) == sizeof(void*));
  auto* next = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
  if (depth++ == 0) {
    if (std::atomic<std::uint64_t>* counter = Counter()) counter->fetch_add(1);
  }
  struct Leave {
    ~Leave() { --depth; }
  } leave;
  return next(args...);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void SDL_GL_SwapWindow(void* window) {
  Forward<void(void*)>("SDL_GL_SwapWindow", window);
}
__attribute__((visibility("default"))) void SDL_GL_SwapBuffers() {
  Forward<void()>("SDL_GL_SwapBuffers");
}
__attribute__((visibility("default"))) void glutSwapBuffers() {
  Forward<void()>("glutSwapBuffers");
}
__attribute__((visibility("default"))) void glXSwapBuffers(void* display, unsigned long drawable) {
  Forward<void(void*, unsigned long)>("glXSwapBuffers", display, drawable);
}
__attribute__((visibility("default"))) unsigned eglSwapBuffers(void* display, void* surface) {
  return Forward<unsigned(void*, void*)>("eglSwapBuffers", display, surface);
}
}
