// The page core's allocator, in place of the C library's. The page holds a
// few short texts at a time and frees each soon after, always of the same
// few sizes; every byte of an allocator travels in the page. So blocks come
// in powers of two from 16 bytes, each size's freed blocks are kept for the
// next request of that size, and new ones are taken from the top of the heap,
// which grows the memory when it runs out. No block is split, merged or
// given back: the page's heap stays at the most it ever held at once.

#include <cstddef>
#include <cstdint>

// Where the linker lets the heap begin, above the data and the stack.
extern "C" unsigned char __heap_base;

namespace {

constexpr std::uintptr_t kWasmPage = 65536;
// Before each block's contents: its size class. Sixteen bytes keep the
// contents aligned as malloc's must be (alignof(std::max_align_t)).
constexpr std::size_t kHeader = 16;
static_assert(kHeader >= alignof(std::max_align_t) && kHeader % alignof(std::max_align_t) == 0);
// Blocks of 16 bytes (class 0) to 1 GiB (class 26).
constexpr int kClasses = 27;
constexpr std::size_t BlockSize(int sizeClass) { return std::size_t{16} << sizeClass; }

// Each class's freed blocks, linked through their first word.
void* freeBlocks[kClasses];
// Where the next new block starts; 0 before the first.
std::uintptr_t top = 0;

void* NewBlock(std::size_t size)
{
    if (top == 0)
        top = (reinterpret_cast<std::uintptr_t>(&__heap_base) + kHeader - 1) & ~std::uintptr_t{kHeader - 1};
    const std::uintptr_t available = __builtin_wasm_memory_size(0) * kWasmPage;
    if (size > available - top) {
        const std::uintptr_t pages = (size - (available - top) + kWasmPage - 1) / kWasmPage;
        if (__builtin_wasm_memory_grow(0, pages) == SIZE_MAX)
            return nullptr;
    }
    void* block = reinterpret_cast<void*>(top);
    top += size;
    return block;
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    if (size > BlockSize(kClasses - 1) - kHeader)
        return nullptr;
    int sizeClass = 0;
    while (BlockSize(sizeClass) - kHeader < size)
        ++sizeClass;
    void* block = freeBlocks[sizeClass];
    if (block != nullptr)
        freeBlocks[sizeClass] = *static_cast<void**>(block);
    else if ((block = NewBlock(BlockSize(sizeClass))) == nullptr)
        return nullptr;
    *static_cast<int*>(block) = sizeClass;
    return static_cast<unsigned char*>(block) + kHeader;
}

void free(void* pointer)
{
    if (pointer == nullptr)
        return;
    void* block = static_cast<unsigned char*>(pointer) - kHeader;
    const int sizeClass = *static_cast<int*>(block);
    *static_cast<void**>(block) = freeBlocks[sizeClass];
    freeBlocks[sizeClass] = block;
}

} // extern "C"
