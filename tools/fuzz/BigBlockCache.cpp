// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// operator new and delete for the fuzz targets that read large records.
//
// A CASE or fit record, its file image and its written image are each some
// 165 KB. ASan serves every block above 128 KB with a fresh mmap and unmaps
// it again when it leaves the quarantine, so each of the dozen such blocks
// an input makes costs some forty page faults; in this virtual machine that
// was most of a run's time. Here a large block comes from a kept arena and
// goes back to a free list on delete, so its pages stay mapped from run to
// run.
//
// ASan still watches these blocks: the bytes after the requested size, up
// to the end of the block and a red zone of a page behind it, are poisoned,
// and so is a whole block while it is free; a read past a record's image or
// into a deleted record is reported as before. What is lost is the
// quarantine (a freed block is reused as soon as a block of its size is
// asked for), so a use after free is caught only until the next large
// allocation; and the leak checker, which sees these blocks as memory to
// search for pointers, does not report a large block that was never
// deleted.
//
// Small blocks go to malloc, which ASan intercepts as usual.
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t kLargeBlock = std::size_t{64} << 10;
constexpr std::size_t kGranule = std::size_t{64} << 10;
constexpr std::size_t kRedZone = 4096;
constexpr std::size_t kArenaSize = std::size_t{1} << 30;
constexpr std::size_t kMaxFree = 256;

struct FreeBlock {
    std::byte* start = nullptr;
    std::size_t span = 0; // block and red zone
};

struct Arena {
    std::byte* base = nullptr;
    std::size_t used = 0;
    std::array<FreeBlock, kMaxFree> free{};
    std::size_t freeCount = 0;
    // The span of each block handed out, by its granule index.
    std::array<std::uint32_t, kArenaSize / kGranule> spanOf{};
};

Arena& TheArena()
{
    static Arena arena = [] {
        Arena a;
        void* p = ::mmap(nullptr, kArenaSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            std::abort();
        a.base = static_cast<std::byte*>(p);
        ASAN_POISON_MEMORY_REGION(a.base, kArenaSize);
        return a;
    }();
    return arena;
}

bool InArena(const Arena& a, const void* p)
{
    const auto* b = static_cast<const std::byte*>(p);
    return a.base != nullptr && b >= a.base && b < a.base + kArenaSize;
}

// libFuzzer's own threads allocate too.
std::mutex& ArenaLock()
{
    static std::mutex lock;
    return lock;
}

void* AllocateLarge(std::size_t size)
{
    Arena& a = TheArena();
    const std::lock_guard<std::mutex> hold(ArenaLock());
    const std::size_t span = (size + kRedZone + kGranule - 1) / kGranule * kGranule;
    std::byte* block = nullptr;
    for (std::size_t i = 0; i < a.freeCount; ++i) {
        if (a.free[i].span == span) {
            block = a.free[i].start;
            a.free[i] = a.free[--a.freeCount];
            break;
        }
    }
    if (block == nullptr) {
        if (a.used + span > kArenaSize)
            return nullptr;
        block = a.base + a.used;
        a.used += span;
        // The leak checker looks for pointers in the blocks handed out
        // (not in the whole reservation, which it would page in).
        __lsan_register_root_region(block, span);
        a.spanOf[static_cast<std::size_t>(block - a.base) / kGranule] =
            static_cast<std::uint32_t>(span / kGranule);
    }
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

void ReleaseLarge(void* p)
{
    Arena& a = TheArena();
    const std::lock_guard<std::mutex> hold(ArenaLock());
    auto* block = static_cast<std::byte*>(p);
    const std::size_t span =
        std::size_t{a.spanOf[static_cast<std::size_t>(block - a.base) / kGranule]} * kGranule;
    ASAN_POISON_MEMORY_REGION(block, span);
    if (a.freeCount < kMaxFree)
        a.free[a.freeCount++] = FreeBlock{block, span};
}

void* Allocate(std::size_t size)
{
    if (size >= kLargeBlock) {
        if (void* p = AllocateLarge(size))
            return p;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void Release(void* p)
{
    if (p == nullptr)
        return;
    if (InArena(TheArena(), p))
        ReleaseLarge(p);
    else
        std::free(p);
}

void* AllocateOrThrow(std::size_t size)
{
    void* p = Allocate(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* p) noexcept
{
    Release(p);
}

void operator delete[](void* p) noexcept
{
    Release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}
