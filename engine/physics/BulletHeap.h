#pragma once
// Bullet's memory. Bullet makes and frees small blocks inside a step (the contact lists of a
// compound pair, the broadphase entry of a body that comes back, the arrays of a rebuilt
// shape). Freed blocks are kept here by size and handed out again, so a warm simulation takes
// nothing new from the heap. The first PhysicsWorld installs it, before any Bullet object
// exists; it is never taken out again (blocks of one allocator must go back to it). Blocks
// come from operator new, so an allocation counter over operator new sees every block this
// keeper takes from the heap.

#include <cstddef>

namespace engine {

/// Installs the keeper as Bullet's allocator (once; later calls do nothing).
void InstallBulletHeap();

struct BulletHeapStats {
  long long fromHeap = 0;     // blocks taken from the heap
  long long reused = 0;       // blocks handed out again from the kept ones
  std::size_t keptBytes = 0;  // bytes of freed blocks waiting to be reused
};
/// Counts since the start of the process.
BulletHeapStats GetBulletHeapStats();

}  // namespace engine
