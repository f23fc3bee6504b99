#include "engine/core/BlockPool.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine
{

namespace
{

constexpr std::size_t Granule = 32;
constexpr std::size_t ClassCount = 128; // blocks up to 4 KiB are kept; larger ones go to the heap
constexpr std::size_t Large = ClassCount;
// Keeps what follows the header aligned for any Bullet type (Bullet aligns further itself).
constexpr std::size_t HeaderSize = 16;

struct FreeNode
{
    FreeNode* next;
};

// Set once the thread's lists are gone: Bullet objects that outlive them at thread end go
// straight back to the heap.
thread_local bool listsGone = false;

// A block may be freed on another thread than the one that made it; it then simply joins that
// thread's lists. Each thread hands its blocks back when it ends.
struct FreeLists
{
    std::array<FreeNode*, ClassCount> heads{};

    ~FreeLists()
    {
        listsGone = true;
        for (FreeNode*& head : heads)
        {
            while (head)
            {
                FreeNode* next = head->next;
                std::free(head);
                head = next;
            }
        }
    }
};

thread_local FreeLists lists;

void* AllocateBlock(std::size_t size)
{
    const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / Granule;
    unsigned char* block = nullptr;
    if (sizeClass < ClassCount)
    {
        if (FreeNode* reused = listsGone ? nullptr : lists.heads[sizeClass])
        {
            lists.heads[sizeClass] = reused->next;
            block = reinterpret_cast<unsigned char*>(reused);
        }
        else
        {
            block = static_cast<unsigned char*>(std::malloc(HeaderSize + (sizeClass + 1) * Granule));
        }
    }
    else
    {
        block = static_cast<unsigned char*>(std::malloc(HeaderSize + size));
    }
    if (!block)
    {
        return nullptr;
    }
    *reinterpret_cast<std::size_t*>(block) = sizeClass < ClassCount ? sizeClass : Large;
    return block + HeaderSize;
}

void FreeBlock(void* pointer)
{
    if (!pointer)
    {
        return;
    }
    unsigned char* block = static_cast<unsigned char*>(pointer) - HeaderSize;
    const std::size_t sizeClass = *reinterpret_cast<std::size_t*>(block);
    if (sizeClass >= ClassCount || listsGone)
    {
        std::free(block);
        return;
    }
    auto* freed = reinterpret_cast<FreeNode*>(block);
    freed->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = freed;
}

} // namespace

void* BlockPool::Allocate(std::size_t size)
{
    if (void* block = AllocateBlock(size))
    {
        return block;
    }
    throw std::bad_alloc();
}

void BlockPool::Free(void* block)
{
    FreeBlock(block);
}

} // namespace engine
