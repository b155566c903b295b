#include "shell/HeapPrefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Below the allocator's threshold for mapping a block of its own, so the blocks come from
// the heap, one after the other.
constexpr std::size_t blockSize = 64 * 1024;
// The most the allocator puts between two blocks it lays out one after the other.
constexpr std::size_t blockSlack = 64;

char *pageAligned(char *address, bool roundUp)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    auto value = reinterpret_cast<std::uintptr_t>(address);
    if (roundUp)
        value += page - 1;
    return reinterpret_cast<char *>(value & ~(page - 1));
}

} // namespace

HeapPrefault HeapPrefault::reserve(std::size_t bytes)
{
    const std::size_t count = std::max<std::size_t>(2, bytes / blockSize);
    std::vector<char *> blocks;
    blocks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (auto *block = static_cast<char *>(std::malloc(blockSize)))
            blocks.push_back(block);
    }
    if (blocks.size() < 2) {
        for (char *block : blocks)
            std::free(block);
        return {};
    }
    std::sort(blocks.begin(), blocks.end());
    // The highest block stays, shrunk in place: freed blocks next to the heap's end would
    // join it, and the allocator hands a large enough end back to the system. Kept for the
    // life of the process.
    char *fence = blocks.back();
    blocks.pop_back();

    // The run of adjacent blocks just below the fence becomes one free stretch.
    auto first = blocks.end();
    char *above = fence;
    while (first != blocks.begin() && std::size_t(above - *(first - 1)) <= blockSize + blockSlack) {
        --first;
        above = *first;
    }
    HeapPrefault stretch;
    if (first != blocks.end()) {
        stretch.m_begin = pageAligned(*first, true);
        stretch.m_end = std::max(stretch.m_begin, pageAligned(fence, false));
    }

    // The fence is shrunk only once its address has been used: the allocator may move it.
    // Never destroyed, so the blocks stay reachable to the very end (a leak checker's too).
    static auto *const fences = new std::vector<void *>;
    void *shrunk = std::realloc(fence, 16);
    fences->push_back(shrunk ? shrunk : fence);
    for (char *block : blocks)
        std::free(block);
    return stretch;
}

bool HeapPrefault::populate() const
{
#ifdef MADV_POPULATE_WRITE
    // In steps, each holding the process's memory map only briefly: the main thread maps
    // libraries and stacks meanwhile, and would wait for the whole stretch otherwise.
    constexpr std::size_t step = 256 * 1024;
    if (isEmpty())
        return false;
    for (char *at = m_begin; at < m_end; at += step) {
        if (madvise(at, std::min(step, std::size_t(m_end - at)), MADV_POPULATE_WRITE) != 0)
            return false;
    }
    return true;
#else
    return false;
#endif
}
