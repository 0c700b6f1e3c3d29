#include "vault/home_page.h"

MyHomePage::MyHomePage(VaultKey vaultKey, QObject *parent)
    : Screen(parent)
    , m_vaultKey(std::move(vaultKey))
{
}
