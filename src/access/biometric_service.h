#pragma once

#include "access/fprintd_client.h"
#include "storage/secure_store.h"

#include <QString>
#include <QCoroTask>
#include <chrono>
#include <optional>

class BiometricPrompt;

// The program's only way to the fingerprint reader (fprintd on the system
// bus) and to the stored master password of biometric unlock. Holds no state
// of its own; every screen that needs it makes its own.
class BiometricService
{
public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{60000};

    BiometricService();

    // True only when fprintd answers, has a default reader and the user has
    // enrolled fingers there. Every failure gives false and shows nothing.
    QCoro::Task<bool> isSupported();

    // Claims the reader, waits for any enrolled finger and releases the reader
    // again. True only on a match; no match, a reader error, a busy reader,
    // fprintd going away, the time limit and the user's cancel give false.
    // Fingerprint only: there is no password fallback. While it runs, the
    // prompt presenter (if any) shows the reason with a cancel button.
    QCoro::Task<bool> authenticate(QString reason);

    // The settings flag; false when absent.
    QCoro::Task<bool> isBiometricEnabled();

    // Stores the password in the secure store, then sets the flag. Throws
    // AppError when the secure store cannot take it; the flag is then left
    // alone.
    QCoro::Task<void> enableBiometrics(QString masterPassword);

    // Deletes the stored password, then clears the flag. Throws AppError when
    // the secure store cannot delete it; the flag is then left alone, so it
    // never claims a password that might still be there is gone.
    QCoro::Task<void> disableBiometrics();

    // The stored password, or nothing when none is stored. Throws AppError
    // when the secure store cannot be read.
    QCoro::Task<std::optional<QString>> getStoredMasterPassword();

    // The window layer installs the prompt it draws; nullptr removes it (an
    // authentication then runs without one).
    static void setPromptPresenter(BiometricPrompt *presenter);
    static BiometricPrompt *promptPresenter();

    // How long a verification may wait for a finger before it gives false.
    static void setTimeLimit(std::chrono::milliseconds limit);

private:
    // Static, with its own copy of the client: the screen that asked may be
    // gone (and this service with it) before the finger is read.
    static QCoro::Task<bool> _verifyOnDevice(FprintdClient fprintd, QString devicePath, QString reason);

    FprintdClient m_fprintd;
    SecureStore m_secureStore;
};
