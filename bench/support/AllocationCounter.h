#pragma once
// Counts heap allocations made by this program: include in exactly one source of a benchmark
// program (it replaces the global operator new/delete) and read AllocationCount() around the work.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support
{
inline std::atomic<long long> allocations{0};
inline long long AllocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}
} // namespace bench_support

void* operator new(std::size_t size)
{
    bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
    {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
// The non-throwing forms too (stable sorts take their buffers this way), so that every form of
// new meets our delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
