#pragma once

#include <cstddef>

// Work on secrets leaves copies in the stack frames it used: key schedules,
// decrypted bytes, converted passwords. Those frames are not cleared when a
// job returns, so a pool thread keeps them while it idles and, once it has
// ended, in the stack glibc keeps cached for the next thread. A job that
// handled key material or plain text wipes what lies below its own frame
// before it returns to its pool or queue.
namespace StackWipe {

// Deep enough for every secret-handling call chain of the program (OpenSSL,
// the UTF-8 decoder, Qt's containers), cheap enough to run after each job.
constexpr std::size_t defaultDepth = std::size_t(256) << 10;

// Overwrites up to `bytes` of the calling thread's stack below the caller's
// frame, never beyond the thread's own stack (its size is asked of the
// thread library once per thread).
void belowCaller(std::size_t bytes = defaultDepth);

// Declared first in a job's body: wipes below the job's frame once
// everything else of the job has gone, also when it leaves by an exception.
class OnReturn
{
public:
    OnReturn() = default;
    ~OnReturn() { belowCaller(); }
    OnReturn(const OnReturn &) = delete;
    OnReturn &operator=(const OnReturn &) = delete;
};

} // namespace StackWipe
