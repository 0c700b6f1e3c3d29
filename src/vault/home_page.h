#pragma once

#include "app/screen.h"
#include "crypto/vault_key.h"

// The unlocked vault: holds the vault key for its lifetime.
class MyHomePage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Navigator")
public:
    explicit MyHomePage(VaultKey vaultKey, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("vault/HomePageView.qml"); }

    const VaultKey &vaultKey() const { return m_vaultKey; }

private:
    const VaultKey m_vaultKey;
};
