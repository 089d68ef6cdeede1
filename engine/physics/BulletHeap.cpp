#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine {
namespace {

// Size classes of 32 bytes to 1 MB, doubling; larger blocks (and alignments above 16) go
// straight back to the heap when freed.
constexpr int kClasses = 16;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kHeader = 16;  // keeps the block 16-byte aligned after it
// Freed blocks beyond this many bytes go back to the heap.
constexpr std::size_t kMaxKept = std::size_t(32) << 20;
constexpr uint32_t kMagic = 0x42484550;  // "BHEP"
constexpr uint32_t kUnpooled = 0xffffffffu;

// 16 bytes on 32-bit targets (the browser) too.
struct alignas(16) Header {
  void* base;     // what operator new gave
  uint32_t size;  // the class index, or kUnpooled
  uint32_t magic;
};
static_assert(sizeof(Header) == kHeader, "the header keeps blocks 16-byte aligned");

struct FreeBlock {
  FreeBlock* next;
};

// Constant-initialised and never destroyed: Bullet objects of static lifetime may free their
// blocks at exit after other statics are gone.
std::mutex g_mutex;
FreeBlock* g_free[kClasses] = {};
BulletHeapStats g_stats;
bool g_installed = false;

std::size_t ClassSize(int c) { return kSmallest << c; }

int ClassOf(std::size_t n) {
  for (int c = 0; c < kClasses; ++c)
    if (n <= ClassSize(c)) return c;
  return -1;
}

void* Allocate(size_t size, int alignment) {
  const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : 16;
  const int c = align <= 16 ? ClassOf(size) : -1;
  if (c >= 0) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (FreeBlock* b = g_free[c]) {
      g_free[c] = b->next;
      g_stats.keptBytes -= ClassSize(c);
      ++g_stats.reused;
      return b;
    }
    ++g_stats.fromHeap;
  } else {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_stats.fromHeap;
  }
  // Room for the header and, for larger alignments, for moving the block up to one.
  const std::size_t payload = c >= 0 ? ClassSize(c) : size;
  const std::size_t slack = align > 16 ? align : 0;
  // 16-byte aligned on every target (the browser's heap aligns to 8 by itself).
  char* base = static_cast<char*>(::operator new(kHeader + slack + payload, std::align_val_t(16)));
  uintptr_t p = reinterpret_cast<uintptr_t>(base) + kHeader;
  if (slack) p = (p + align - 1) / align * align;
  auto* h = reinterpret_cast<Header*>(p - kHeader);
  h->base = base;
  h->size = c >= 0 ? static_cast<uint32_t>(c) : kUnpooled;
  h->magic = kMagic;
  return reinterpret_cast<void*>(p);
}

void Free(void* ptr) {
  if (!ptr) return;
  auto* h = reinterpret_cast<Header*>(static_cast<char*>(ptr) - kHeader);
  if (h->magic != kMagic) {
    // Made by Bullet's own allocator before this one was installed: it keeps the pointer that
    // malloc gave just before the block.
    std::free(*(static_cast<void**>(ptr) - 1));
    return;
  }
  if (h->size != kUnpooled) {
    const int c = static_cast<int>(h->size);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_stats.keptBytes + ClassSize(c) <= kMaxKept) {
      auto* b = static_cast<FreeBlock*>(ptr);
      b->next = g_free[c];
      g_free[c] = b;
      g_stats.keptBytes += ClassSize(c);
      return;
    }
  }
  void* base = h->base;
  h->magic = 0;
  ::operator delete(base, std::align_val_t(16));
}

}  // namespace

void InstallBulletHeap() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_installed) return;
  g_installed = true;
  btAlignedAllocSetCustomAligned(&Allocate, &Free);
}

BulletHeapStats GetBulletHeapStats() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_stats;
}

}  // namespace engine
