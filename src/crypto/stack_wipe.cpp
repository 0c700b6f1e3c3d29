#include "crypto/stack_wipe.h"

#include <alloca.h>
#include <pthread.h>
#include <string.h>

#include <algorithm>
#include <cstdint>

namespace StackWipe {
namespace {

// Kept clear of the stack's lowest pages (and whatever the thread library
// reports as usable there) so a wipe can never reach a guard page.
constexpr std::uintptr_t lowMargin = std::uintptr_t(16) << 10;
// Room for the frames of this routine and of explicit_bzero below the area.
constexpr std::uintptr_t callRoom = 1024;

// The lowest address this thread may wipe down to; 0 when unknown.
std::uintptr_t wipeFloor()
{
    thread_local std::uintptr_t floor = [] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return std::uintptr_t(0);
        void *low = nullptr;
        std::size_t size = 0;
        const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0 && low != nullptr;
        pthread_attr_destroy(&attributes);
        return known ? reinterpret_cast<std::uintptr_t>(low) + lowMargin : std::uintptr_t(0);
    }();
    return floor;
}

} // namespace

__attribute__((noinline)) void belowCaller(std::size_t bytes)
{
    const std::uintptr_t floor = wipeFloor();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (floor == 0 || here <= floor + callRoom)
        return;
    const std::size_t length = std::min<std::size_t>(bytes, here - floor - callRoom);
    // The area reaches from the current stack pointer downwards: exactly the
    // frames the caller's earlier calls used.
    void *area = alloca(length);
    explicit_bzero(area, length);
    asm volatile("" : : "r"(area) : "memory");
}

} // namespace StackWipe
