#pragma once

// Keeps this process's memory (the vault key, the master password, decrypted
// entries) away from core dumps and from other processes of the same user:
// no core files, and not dumpable, which also refuses ptrace attaches and
// reading /proc/<pid>/mem to everyone but root. Returns false when the system
// refused either step (the program still runs).
bool hardenProcess();
