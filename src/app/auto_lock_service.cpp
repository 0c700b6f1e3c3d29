#include "app/auto_lock_service.h"

#include "app/auto_lock_interval.h"
#include "app/navigator.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

AutoLockService &AutoLockService::instance()
{
    static AutoLockService service;
    return service;
}

AutoLockService::AutoLockService()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AutoLockService::_lockApp);
    // First connection: runs before every other receiver of the signal.
    connect(this, &AutoLockService::vaultClosed, this, &AutoLockService::endIdlePeriod,
            Qt::DirectConnection);
}

void AutoLockService::endIdlePeriod()
{
    m_armed = false;
    stopTimer();
}

void AutoLockService::initialize(Navigator *navigator)
{
    m_navigatorKey = navigator;
    resetTimer();
}

void AutoLockService::vaultOpened()
{
    m_armed = true;
    resetTimer();
}

void AutoLockService::closeVault(Navigator *navigator, std::unique_ptr<Screen> next)
{
    if (navigator)
        navigator->clearAndShow(std::move(next));
    emit vaultClosed();
}

void AutoLockService::resetTimer()
{
    stopTimer();
    if (!m_armed)
        return;
    // From the store's memory: this runs on every press and key.
    const int intervalMs = autoLockIntervalMs(m_msPerMinute);
    if (intervalMs <= 0)
        return;
    m_timer.start(intervalMs);
}

void AutoLockService::stopTimer()
{
    m_timer.stop();
}

void AutoLockService::lockNow()
{
    if (m_armed)
        _lockApp();
}

void AutoLockService::_lockApp()
{
    if (!m_navigatorKey)
        return;
    // The app root answers (directly) by closing the vault onto the screen
    // it chooses; this service knows no screens.
    emit lockRequested(m_navigatorKey.data());
    emit locked();
}

void AutoLockService::resetForTests()
{
    m_timer.stop();
    m_armed = false;
    m_navigatorKey = nullptr;
    m_msPerMinute = 60 * 1000;
}
