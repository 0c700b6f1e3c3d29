#pragma once

// What the benchmarks that watch the UI thread share: its own CPU time, and
// a wait that keeps its event loop running.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>

// CPU time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs the event loop until done() holds; false after timeoutMs.
template<typename Done>
bool spinUntil(Done done, int timeoutMs = 120000)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // the loop below must wake up even when nothing happens
    wake.start(5);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
