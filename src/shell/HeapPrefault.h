#pragma once

#include <cstddef>

// The main thread's first screens grow the heap by some 20 MB, and each new page of it
// costs a fault on the main thread as it is first written. This sets aside a stretch of
// free heap at the start, kept from being handed back to the system, whose pages a worker
// thread then maps in ahead of use. Mapping a page in changes nothing in it, so the worker
// may run while the main thread allocates from the same stretch.
class HeapPrefault
{
public:
    // Frees `bytes` of heap in one free stretch and returns it for populate(). An empty
    // result when the allocator did not lay the stretch out in one piece.
    static HeapPrefault reserve(std::size_t bytes);

    bool isEmpty() const { return m_begin == m_end; }
    std::size_t size() const { return std::size_t(m_end - m_begin); }
    bool contains(const void *address) const
    {
        return address >= static_cast<const void *>(m_begin) && address < static_cast<const void *>(m_end);
    }

    // Maps the stretch's pages in; safe on any thread. Returns false where the system cannot
    // (before Linux 5.14), which leaves the pages to be faulted in as they are used.
    bool populate() const;

private:
    char *m_begin = nullptr;
    char *m_end = nullptr;
};
