/*
 * Holds the header knowledge the import planner uses: a table of accepted header names per field
 * and an ordered list of known export formats. Both are built once, on first use. detect walks the
 * formats in list order and returns the first one whose header test passes, so list order decides
 * the winner when several formats match. findIndex looks up a field's aliases in a header.
 */
#include "transfer/import_formats.h"

namespace ImportFormats {

namespace {

QStringList names(std::initializer_list<const char16_t *> list)
{
    QStringList result;
    for (const char16_t *name : list)
        result.append(QString::fromUtf16(name));
    return result;
}

// Append order is the order in which detect tries the formats: a format whose signature is
// contained in another's must come after it, or it would claim that header.
QList<KnownFormat> buildFormats()
{
    QList<KnownFormat> formats;

    // Our own export: read back exactly as written.
    KnownFormat own;
    own.name = QStringLiteral("Quarnel Vault");
    // This entry matches only ExportService's header, in that order; a reordered or extended copy
    // of it does not match here.
    own.signature = names({u"site", u"url", u"username", u"password", u"notes", u"category"});
    own.exactHeader = true;
    formats.append(own);

    KnownFormat bitwarden;
    bitwarden.name = QStringLiteral("Bitwarden");
    bitwarden.signature = names({u"type", u"name", u"login_uri", u"login_username", u"login_password"});
    // Only rows whose type cell is login are imported; the fields column goes into the notes and
    // login_totp is read as a one-time-code key.
    bitwarden.typeColumn = QStringLiteral("type");
    bitwarden.loginTypes = names({u"login"});
    bitwarden.notesColumns = names({u"fields"});
    bitwarden.otpColumns = names({u"login_totp"});
    formats.append(bitwarden);

    KnownFormat proton;
    proton.name = QStringLiteral("Proton Pass");
    proton.signature = names({u"type", u"name", u"url", u"email", u"username", u"password", u"note", u"vault"});
    proton.typeColumn = QStringLiteral("type");
    proton.loginTypes = names({u"login"});
    proton.usernameFallbackColumn = QStringLiteral("email");
    proton.otpColumns = names({u"totp"});
    formats.append(proton);

    KnownFormat nordpass;
    nordpass.name = QStringLiteral("NordPass");
    nordpass.signature = names({u"name", u"url", u"username", u"password", u"note", u"cardnumber", u"folder"});
    nordpass.typeColumn = QStringLiteral("type");
    nordpass.loginTypes = names({u"password"});
    nordpass.emptyTypeIsLogin = true; // exports made before the type column
    nordpass.usernameFallbackColumn = QStringLiteral("email");
    nordpass.notesColumns = names({u"additional_urls", u"custom_fields"});
    formats.append(nordpass);

    KnownFormat onePassword;
    onePassword.name = QStringLiteral("1Password");
    onePassword.signature = names({u"title", u"url", u"username", u"password", u"otpauth", u"favorite", u"archived"});
    onePassword.notesColumns = names({u"tags"});
    onePassword.otpColumns = names({u"otpauth"});
    formats.append(onePassword);

    KnownFormat safari;
    safari.name = QStringLiteral("Safari");
    safari.signature = names({u"title", u"url", u"username", u"password", u"notes", u"otpauth"});
    safari.otpColumns = names({u"otpauth"});
    formats.append(safari);

    KnownFormat dashlane;
    dashlane.name = QStringLiteral("Dashlane");
    dashlane.signature = names({u"username", u"username2", u"username3", u"title", u"password", u"note", u"url"});
    // The second and third user names have no vault field, so they go into the notes. Both
    // one-time-code columns are read, and the collector drops the second one when it carries the
    // same secret.
    dashlane.notesColumns = names({u"username2", u"username3"});
    dashlane.otpColumns = names({u"otpurl", u"otpsecret"});
    formats.append(dashlane);

    KnownFormat lastPass;
    lastPass.name = QStringLiteral("LastPass");
    lastPass.signature = names({u"url", u"username", u"password", u"extra", u"name", u"grouping"});
    lastPass.noteUrl = QStringLiteral("http://sn");
    lastPass.otpColumns = names({u"totp"});
    formats.append(lastPass);

    KnownFormat firefox;
    firefox.name = QStringLiteral("Firefox");
    firefox.signature = names({u"url", u"username", u"password", u"httprealm", u"formactionorigin"});
    // The signature has no site column, so the site comes from the URL's host.
    firefox.siteFromUrlHost = true;
    formats.append(firefox);

    KnownFormat keepassxc;
    keepassxc.name = QStringLiteral("KeePassXC");
    keepassxc.signature = names({u"group", u"title", u"username", u"password", u"url", u"notes"});
    // A group value that is the root alone gives no category; Root/Mail gives Mail.
    keepassxc.categoryPathHasRoot = true;
    keepassxc.otpColumns = names({u"totp"});
    formats.append(keepassxc);

    // KeePass 2's "KeePass CSV (1.x)": every field quoted, \" and \\ inside.
    KnownFormat keepass;
    keepass.name = QStringLiteral("KeePass");
    keepass.signature = names({u"account", u"login name", u"password", u"web site", u"comments"});
    keepass.exactHeader = true;
    // The planner first parses with doubled quotes and detects the format. When this format is
    // found, it parses the whole text again with these escapes.
    keepass.escapes = CsvReader::Escapes::Backslash;
    formats.append(keepass);

    KnownFormat enpass;
    enpass.name = QStringLiteral("Enpass");
    enpass.signature = names({u"title", u"field", u"value"});
    // Rows are read as a title followed by label/value pairs, so the column lookups do not apply.
    enpass.labelValuePairs = true;
    formats.append(enpass);

    // Chrome, Chromium, Edge, Brave (the note column is newer): last, since
    // its header is contained in several others.
    KnownFormat chrome;
    chrome.name = QStringLiteral("Chrome");
    chrome.signature = names({u"name", u"url", u"username", u"password"});
    formats.append(chrome);

    return formats;
}

} // namespace

const QList<QStringList> &aliases()
{
    // Each row belongs to one Field, in enum order, so aliasesOf can index by the enum's value;
    // reordering either the rows or the enum breaks the mapping.
    static const QList<QStringList> table{
        names({u"site", u"account", u"name", u"title"}),
        names({u"username", u"login name", u"user", u"login_username", u"login", u"email"}),
        names({u"password", u"login_password"}),
        names({u"url", u"web site", u"website", u"login_uri"}),
        names({u"notes", u"comments", u"comment", u"note", u"extra"}),
        names({u"category", u"group", u"folder", u"grouping", u"vault"}),
    };
    return table;
}

const QStringList &aliasesOf(Field field)
{
    // The enum's value is the row position: Field::Site is 0 and Field::Category is 5, matching
    // the table's six rows.
    return aliases().at(int(field));
}

const QList<KnownFormat> &knownFormats()
{
    // The list is built on the first call and kept, so pointers returned by detect stay valid.
    static const QList<KnownFormat> formats = buildFormats();
    return formats;
}

const KnownFormat *detect(const QStringList &header)
{
    for (const KnownFormat &format : knownFormats()) {
        if (format.exactHeader) {
            if (header == format.signature)
                return &format;
            continue;
        }
        bool all = true;
        // Every signature name must appear somewhere in the header; order and extra columns don't
        // matter. For example, url,username,password,httprealm,formactionorigin,extra still
        // matches the format with those five names.
        for (const QString &name : format.signature) {
            if (!header.contains(name)) {
                all = false;
                break;
            }
        }
        if (all)
            return &format;
    }
    return nullptr;
}

int findIndex(const QStringList &header, Field field)
{
    // Aliases are tried in list order, so an earlier alias wins even when a later one stands
    // further left. With the header name,site, column 1 is chosen, since site comes first.
    for (const QString &name : aliasesOf(field)) {
        const qsizetype index = header.indexOf(name);
        if (index >= 0)
            return int(index);
    }
    return -1;
}

} // namespace ImportFormats
