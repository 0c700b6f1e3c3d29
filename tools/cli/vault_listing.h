#pragma once

#include "crypto/vault_key.h"
#include "vault/vault_entries.h"

#include <QList>
#include <QString>
#include <QCoroTask>
#include <optional>

// The live entries and categories, decrypted and in the home screen's order
// (entries by lower-cased site, categories by name), and the lookups the
// commands make on them.
class VaultListing
{
public:
    static QCoro::Task<VaultListing> load(VaultKey key);

    VaultListing() = default;
    VaultListing(VaultListing &&) = default;
    VaultListing &operator=(VaultListing &&) = default;
    VaultListing(const VaultListing &) = delete;
    VaultListing &operator=(const VaultListing &) = delete;
    // Overwrites the decrypted texts.
    ~VaultListing();

    const QList<VaultEntry> &entries() const { return m_vault.entries; }

    // The decrypted name of a live category; empty when none or unknown.
    QString categoryName(const std::optional<qint64> &categoryId) const;
    // The live category with exactly this decrypted name (case counts).
    std::optional<qint64> categoryNamed(const QString &name) const;

    // Positions of the entries passing the home screen's filter.
    QList<int> filtered(const QString &search, std::optional<qint64> category) const;

    // ENTRY as the commands take it: a uuid; else the entries whose site
    // equals the text ignoring case; else those whose site contains it.
    // Throws CliFailure: none (1), several (2, the candidates listed).
    const VaultEntry &find(const QString &entry) const;

private:
    DecryptedVault m_vault;
};
