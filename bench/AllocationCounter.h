#pragma once
// Counts the heap allocations of a benchmark binary by replacing the global allocation
// functions. Include it in exactly one file of a binary (each bench is one file).
//
// With BENCH_TRAP_ALLOC=1 in the environment, an allocation inside a watched stretch (between
// AllocationWatch::Begin and End) stops the program, so that a debugger shows who made it; with
// BENCH_WHERE_ALLOC=1 the program instead prints the call stacks of the first 4000 such
// allocations when it ends (symbols need -rdynamic or addr2line).

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace benchalloc {
inline long long g_allocations = 0;
inline bool g_trap = false;

inline bool g_where = false;
inline void* g_stacks[4000][16];
inline int g_depths[4000];
inline int g_stackCount = 0;

inline void PrintStacks() {
  for (int i = 0; i < g_stackCount; ++i) {
    static const char kSep[] = "--- allocation\n";
    if (::write(2, kSep, sizeof kSep - 1) < 0) return;
    backtrace_symbols_fd(g_stacks[i], g_depths[i], 2);
  }
}

inline void Noted() {
  ++g_allocations;
  if (!g_trap) return;
  if (!g_where) __builtin_trap();
  static bool inside = false;
  if (inside || g_stackCount >= 4000) return;
  inside = true;
  g_depths[g_stackCount] = backtrace(g_stacks[g_stackCount], 16);
  ++g_stackCount;
  inside = false;
}

inline void* Counted(std::size_t n) {
  Noted();
  return std::malloc(n ? n : 1);
}

inline const bool kWhereSetUp = [] {
  if (std::getenv("BENCH_WHERE_ALLOC")) {
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder before anything is watched
    g_where = true;
    std::atexit(PrintStacks);
  }
  return true;
}();
/// Allocations over a stretch of code: Begin, run it, End answers the count.
struct AllocationWatch {
  long long before = 0;
  bool trap = (void(kWhereSetUp), std::getenv("BENCH_TRAP_ALLOC") != nullptr || g_where);
  void Begin() {
    before = g_allocations;
    g_trap = trap;
  }
  long long End() {
    g_trap = false;
    return g_allocations - before;
  }
};

}  // namespace benchalloc

void* operator new(std::size_t n) {
  if (void* p = benchalloc::Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = benchalloc::Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return benchalloc::Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return benchalloc::Counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  benchalloc::Noted();
  std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
// The replaced operators pair malloc with free; GCC 12 cannot see through the replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
