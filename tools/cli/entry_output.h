#pragma once

#include <QJsonObject>
#include <QString>

class VaultListing;
struct VaultEntry;

// How an entry is printed. The JSON members are stable (README): uuid,
// site, username, url, category (null without one); `show` adds notes,
// created_at, updated_at, and password only when revealed.
namespace EntryOutput {

QJsonObject summary(const VaultEntry &entry, const VaultListing &listing);
QJsonObject details(const VaultEntry &entry, const VaultListing &listing, bool withPassword);

// One line of `ls`: site, user name, URL and category separated by tabs.
QString summaryLine(const VaultEntry &entry, const VaultListing &listing);
// `show` without --json: one "field: value" line each, no password.
QString detailsText(const VaultEntry &entry, const VaultListing &listing);

} // namespace EntryOutput
