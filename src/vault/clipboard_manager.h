#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Puts copied values on the system clipboard and empties it again a while
// after the latest copy. One process-wide instance; at most one clearing is
// pending (a new copy replaces it). Its timer belongs to no screen, so
// closing a dialog or locking the vault does not cancel it; quitting the
// program carries it out at once.
class ClipboardManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int clearDelayMs = 45'000;
    // Tells clipboard managers and history tools (Klipper, CopyQ, KDE
    // Connect, wl-clipboard watchers) not to keep the value.
    static inline const QString passwordManagerHintFormat = QStringLiteral("x-kde-passwordManagerHint");
    static inline const QByteArray passwordManagerHintValue = QByteArrayLiteral("secret");

    static ClipboardManager &instance();

    // Puts `text` on the clipboard (marked as secret) and schedules the
    // clearing; returns at once.
    void copy(const QString &text);
    // Puts the empty text on the clipboard, whatever it holds now.
    void _clearClipboard();

    bool isClearingPending() const { return m_timer.isActive(); }
    int remainingClearTimeMs() const { return m_timer.remainingTime(); }

    // Tests only: a shorter delay than 45 s (0 or less restores it).
    void setClearDelayForTests(int milliseconds);

signals:
    // After each clearing (tests watch it).
    void cleared();

private:
    ClipboardManager();

    QTimer m_timer;
    int m_delayMs = clearDelayMs;
};
