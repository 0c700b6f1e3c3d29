/*
 * Supplies the German texts for the app's user-facing messages. Each override either returns one
 * fixed QStringLiteral or joins fixed German fragments around the caller's arguments with QString
 * concatenation. The constructor passes the locale code "de" to the AppLocalizations base. Counts
 * inside sentences take two routes: the file-local passwordCount helper builds the noun phrase for
 * the "N von M" texts, and the duplicate-row and auto-lock texts ask the inherited usesOneForm
 * whether to use the singular wording. No method reads or writes member state, so the methods can
 * be called in any order.
 */
#include "l10n/app_localizations_de.h"

namespace {

// The count phrase has texts of its own for exactly 0 and 1.
QString passwordCount(int count)
{
    // The switch matches exact values only. Negative counts and every count of 2 or more fall
    // through to the default branch.
    switch (count) {
    case 0:
        // The noun is the dative plural "Passwörtern" because every caller in this file places the
        // phrase after "von". A caller that needs it in another grammatical position would need
        // different wording.
        return QStringLiteral("0 Passwörtern");
    case 1:
        // Singular form. For example, homePasswordsSubtitle(1, 1) yields "1 von 1 Passwort".
        return QStringLiteral("1 Passwort");
    default:
        // Formats the count in decimal with no clamping. For example, 12 gives "12 Passwörtern"
        // and -3 gives "-3 Passwörtern".
        return QString::number(count) + QStringLiteral(" Passwörtern");
    }
}

} // namespace

// Hands the locale code "de" to the AppLocalizations base. Every text below is German to match
// that code.
AppLocalizationsDe::AppLocalizationsDe() : AppLocalizations(QStringLiteral("de")) {}

// Like many texts here, the label ends in an emoji that is part of the literal itself. Any layout
// that measures or truncates the text sees that emoji as well.
QString AppLocalizationsDe::addButtonTooltip() const
{
    return QStringLiteral("Passwort hinzufügen ➕");
}

QString AppLocalizationsDe::addPasswordDialogTitle() const
{
    return QStringLiteral("Neues Passwort hinzufügen");
}

QString AppLocalizationsDe::apiTokenLabel() const
{
    return QStringLiteral("API-Token 🔑");
}

QString AppLocalizationsDe::biometricPrompt() const
{
    return QStringLiteral("Entsperren, um auf Ihre Passwörter zuzugreifen 🔐");
}

QString AppLocalizationsDe::biometricsDisabledMessage() const
{
    return QStringLiteral("Biometrische Entsperrung deaktiviert. ✅");
}

QString AppLocalizationsDe::biometricsEnabledMessage() const
{
    return QStringLiteral("Biometrische Entsperrung aktiviert! ✅");
}

QString AppLocalizationsDe::biometricUnlockTooltip() const
{
    return QStringLiteral("Mit Biometrie entsperren 🔑");
}

// cancelButton and cancelText (next) are separate keys: one ends in ❌ and the other has no emoji.
// A call site picks one or the other, so changing one of them leaves the other unchanged.
QString AppLocalizationsDe::cancelButton() const
{
    return QStringLiteral("Abbrechen ❌");
}

QString AppLocalizationsDe::cancelText() const
{
    return QStringLiteral("Abbrechen");
}

QString AppLocalizationsDe::categoryFilterAll() const
{
    return QStringLiteral("Alle");
}

QString AppLocalizationsDe::categotyText() const
{
    return QStringLiteral("Kategorie");
}

QString AppLocalizationsDe::clearSearchButtonTooltip() const
{
    return QStringLiteral("Suche löschen ✖️");
}

QString AppLocalizationsDe::closeText() const
{
    return QStringLiteral("Schließen");
}

QString AppLocalizationsDe::cloudConnectSuccessMessage() const
{
    return QStringLiteral("Erfolgreich mit der Cloud verbunden! 🌐");
}

QString AppLocalizationsDe::confirmDeletionTitle() const
{
    return QStringLiteral("Löschen bestätigen ❗");
}

QString AppLocalizationsDe::confirmMasterPassword() const
{
    return QStringLiteral("Bestätigen Sie Ihr Master-Passwort");
}

QString AppLocalizationsDe::confirmPasswordLabel() const
{
    return QStringLiteral("Passwort bestätigen 🔑");
}

QString AppLocalizationsDe::copyText() const
{
    return QStringLiteral("Kopieren 📋");
}

QString AppLocalizationsDe::createdText() const
{
    return QStringLiteral("Erstellt");
}

QString AppLocalizationsDe::createNewVaultButton() const
{
    return QStringLiteral("Neuen Tresor erstellen 🗄️");
}

QString AppLocalizationsDe::deleteCategoryDialogTitle() const
{
    return QStringLiteral("Kategorie löschen");
}

QString AppLocalizationsDe::deleteText() const
{
    return QStringLiteral("Löschen 🗑️");
}

QString AppLocalizationsDe::detailsText() const
{
    return QStringLiteral("Details");
}

QString AppLocalizationsDe::deviceUnlinkedNotice() const
{
    // Tells a device that the account holder cut it off and that its local data was removed.
    // restoreDeviceUnlinked and remoteWipeMessage cover neighbouring steps of the same unlink.
    return QStringLiteral("Der Inhaber des Kontos hat dieses Gerät vom Synchronisierungskonto getrennt; seine lokalen Daten wurden gelöscht. ⚠️");
}

QString AppLocalizationsDe::dialogApiTokenHint() const
{
    return QStringLiteral("Fügen Sie Ihr Token hier ein");
}

QString AppLocalizationsDe::dialogApiTokenLabel() const
{
    return QStringLiteral("Token");
}

QString AppLocalizationsDe::dialogApiTokenTitle() const
{
    return QStringLiteral("API-Token konfigurieren");
}

QString AppLocalizationsDe::dialogAuthForBiometrics() const
{
    return QStringLiteral("Bestätigen Sie Ihre Identität, um die biometrische Entsperrung zu aktivieren 🔐");
}

QString AppLocalizationsDe::dialogCloseAndWipeButton() const
{
    return QStringLiteral("Schließen und Daten löschen 🔥");
}

QString AppLocalizationsDe::dialogCloseVaultContent() const
{
    // The compiler joins the adjacent literals into one string inside the single QStringLiteral.
    // Each "\n\n" produces a blank line between paragraphs.
    return QStringLiteral("Diese Aktion löscht dauerhaft alle Daten dieses Tresors auf Ihrem Gerät (Passwörter und "
                          "Einstellungen).\n\n"
                          "Ihre Daten in der Cloud sind davon nicht betroffen.\n\n"
                          "Möchten Sie wirklich fortfahren? ❌");
}

QString AppLocalizationsDe::dialogCloseVaultTitle() const
{
    return QStringLiteral("Tresor schließen? ❌");
}

QString AppLocalizationsDe::dialogConfirmButton() const
{
    return QStringLiteral("Bestätigen ✅");
}

QString AppLocalizationsDe::dialogConnectAndSaveButton() const
{
    return QStringLiteral("Verbinden und speichern");
}

QString AppLocalizationsDe::dialogEnableButton() const
{
    return QStringLiteral("Aktivieren ▶️");
}

QString AppLocalizationsDe::dialogExportWarningContent() const
{
    // Two paragraphs joined at compile time from adjacent literals. The "\n\n" leaves a blank line
    // before the advice about storing and deleting the file.
    return QStringLiteral("Sie sind dabei, eine unverschlüsselte Kopie Ihres gesamten Tresors zu erstellen.\n\n"
                          "Diese Datei kann von jedem gelesen werden. Bewahren Sie sie an einem sicheren Ort auf und "
                          "löschen Sie sie, sobald Sie sie nicht mehr benötigen. ⚠️");
}

QString AppLocalizationsDe::dialogExportWarningTitle() const
{
    return QStringLiteral("Sicherheitswarnung ⚠️");
}

QString AppLocalizationsDe::dialogIncorrectMasterPassword() const
{
    return QStringLiteral("Falsches Master-Passwort. ❌");
}

QString AppLocalizationsDe::dialogUnderstoodExportButton() const
{
    return QStringLiteral("Verstanden, exportieren ✅");
}

QString AppLocalizationsDe::editPasswordDialogTitle() const
{
    return QStringLiteral("Passwort bearbeiten");
}

QString AppLocalizationsDe::editText() const
{
    return QStringLiteral("Bearbeiten");
}

QString AppLocalizationsDe::enableBiometricsDialogContent() const
{
    return QStringLiteral("Möchten Sie Ihren Fingerabdruck oder Ihr Gesicht verwenden, um schneller auf Ihren Tresor "
                          "zuzugreifen?");
}

QString AppLocalizationsDe::enableBiometricsDialogNotNow() const
{
    return QStringLiteral("Nicht jetzt");
}

QString AppLocalizationsDe::enableBiometricsDialogTitle() const
{
    return QStringLiteral("Biometrische Entsperrung aktivieren?");
}

QString AppLocalizationsDe::enableBiometricsDialogYesEnable() const
{
    return QStringLiteral("Ja, aktivieren");
}

QString AppLocalizationsDe::errorEmptyPassword() const
{
    return QStringLiteral("Das Passwort darf nicht leer sein. ❌");
}

QString AppLocalizationsDe::errorIncorrectMasterPassword() const
{
    return QStringLiteral("Das Master-Passwort ist falsch. ❌");
}

QString AppLocalizationsDe::errorLoginConfigNotFound() const
{
    return QStringLiteral("Konfigurationsdaten nicht gefunden. Bitte richten Sie zuerst den Tresor ein. ❌");
}

QString AppLocalizationsDe::exportSuccessMessage() const
{
    return QStringLiteral("Tresor erfolgreich exportiert. ✅");
}

QString AppLocalizationsDe::exportVaultConfirm() const
{
    return QStringLiteral("Bestätigen Sie Ihre Identität für den Export");
}

QString AppLocalizationsDe::fiveMinute() const
{
    return QStringLiteral("5 Minuten");
}

QString AppLocalizationsDe::generatePasswordText() const
{
    return QStringLiteral("Passwort generieren");
}

QString AppLocalizationsDe::goBackButton() const
{
    // The arrow is built from "<" and an em dash inside the literal. It is plain text, not an
    // icon.
    return QStringLiteral("<— Zurück");
}

QString AppLocalizationsDe::hideShowText() const
{
    return QStringLiteral("Passwort anzeigen / verbergen");
}

QString AppLocalizationsDe::homeScreenTitle() const
{
    return QStringLiteral("Mein Tresor 🗄️");
}

QString AppLocalizationsDe::importAnotherFileButton() const
{
    return QStringLiteral("Weitere Datei importieren");
}

QString AppLocalizationsDe::importBackToSettingsButton() const
{
    return QStringLiteral("Zurück zu den Einstellungen");
}

QString AppLocalizationsDe::importCompletedTitle() const
{
    return QStringLiteral("Import abgeschlossen");
}

QString AppLocalizationsDe::importCsvFormatInstructions() const
{
    // The column names stay in English inside the German text because the message tells users to
    // write exactly these names in the CSV header. importErrorMissingRequiredColumns repeats the
    // three required names, so the two texts must list the same ones.
    return QStringLiteral("Die Datei muss eine Kopfzeile mit den folgenden Spaltennamen haben:\n"
                          "• site (erforderlich)\n"
                          "• username (erforderlich)\n"
                          "• password (erforderlich)\n"
                          "• url (optional)\n"
                          "• notes (optional)\n"
                          "• category (optional)");
}

QString AppLocalizationsDe::importCsvFormatTitle() const
{
    return QStringLiteral("CSV-Dateiformat");
}

QString AppLocalizationsDe::importDefaultSiteName() const
{
    return QStringLiteral("Importiert (keine Website)");
}

QString AppLocalizationsDe::importDetailsAndErrors() const
{
    return QStringLiteral("Details/Fehler:");
}

QString AppLocalizationsDe::importErrorCsvCompletelyEmpty() const
{
    return QStringLiteral("Die CSV-Datei ist vollständig leer. ❌");
}

QString AppLocalizationsDe::importErrorCsvEmptyOrHeaderOnly() const
{
    return QStringLiteral("Die CSV-Datei ist leer oder enthält nur die Kopfzeile. ❌");
}

QString AppLocalizationsDe::importErrorMissingRequiredColumns() const
{
    // The three quoted names must match the entries marked "erforderlich" in
    // importCsvFormatInstructions.
    return QStringLiteral("Die CSV-Datei muss mindestens folgende Spalten enthalten: 'site', 'username', 'password'. "
                          "❌");
}

QString AppLocalizationsDe::importErrorNotText() const
{
    return QStringLiteral("Die Datei ist keine Textdatei und kann nicht als CSV gelesen werden. ❌");
}

QString AppLocalizationsDe::importPasswordsTitle() const
{
    return QStringLiteral("Passwörter importieren");
}

QString AppLocalizationsDe::importUnexpectedError() const
{
    return QStringLiteral("Ein unerwarteter Fehler ist aufgetreten.");
}

QString AppLocalizationsDe::invalidCloudDataError() const
{
    return QStringLiteral("Ungültige Konfigurationsdaten aus der Cloud empfangen. Bitte versuchen Sie es erneut. ❌");
}

QString AppLocalizationsDe::linkSecondDeviceHint() const
{
    // The quoted button label must match the text of restoreVaultButton character for character,
    // emoji included, or users will not find the button it names. Typographic German quotes „…“
    // surround the label.
    return QStringLiteral("Wird dieses Konto schon auf einem anderen Rechner genutzt? Ein zweiter Rechner tritt ihm über „Tresor wiederherstellen (Cloud) ☁️“ auf dem Startbildschirm bei. Um die Einträge dieses Tresors zu behalten, exportieren Sie sie zuerst, schließen Sie dann diesen Tresor in den Einstellungen, stellen Sie wieder her und importieren Sie sie.");
}

QString AppLocalizationsDe::loginScreenTitle() const
{
    return QStringLiteral("Tresor entsperren 🔓");
}

QString AppLocalizationsDe::mandatoryFieldMessage() const
{
    return QStringLiteral("Bitte füllen Sie die Pflichtfelder aus. ❌");
}

QString AppLocalizationsDe::masterPasswordHint() const
{
    return QStringLiteral("Geben Sie Ihr Master-Passwort ein oder verwenden Sie Biometrie. 🔑");
}

QString AppLocalizationsDe::masterPasswordLabel() const
{
    return QStringLiteral("Master-Passwort 🔑");
}

QString AppLocalizationsDe::missingConfigData() const
{
    return QStringLiteral("Ein Fehler ist aufgetreten, bitte starten Sie die Anwendung neu ❌");
}

QString AppLocalizationsDe::modifiedText() const
{
    return QStringLiteral("Geändert");
}

QString AppLocalizationsDe::nameText() const
{
    return QStringLiteral("Name / Website");
}

QString AppLocalizationsDe::never() const
{
    return QStringLiteral("Nie");
}

QString AppLocalizationsDe::newCategory() const
{
    return QStringLiteral("Neue Kategorie");
}

QString AppLocalizationsDe::newPassword() const
{
    return QStringLiteral("Neues Passwort");
}

QString AppLocalizationsDe::noCategoriesCreated() const
{
    return QStringLiteral("Sie haben noch keine Kategorien erstellt. ❌");
}

QString AppLocalizationsDe::noCategotyText() const
{
    return QStringLiteral("Keine Kategorie");
}

QString AppLocalizationsDe::noPasswordsSaved() const
{
    // The "+" refers to the add button whose tooltip is addButtonTooltip. The "\n" splits the
    // message over two lines.
    return QStringLiteral("Ihr Tresor ist leer.\n"
                          "Tippen Sie auf die Schaltfläche +, um ein Passwort hinzuzufügen. ➕");
}

QString AppLocalizationsDe::noResultsFound() const
{
    return QStringLiteral("Keine Passwörter gefunden 🔍");
}

QString AppLocalizationsDe::notesLabelText() const
{
    return QStringLiteral("Notizen (optional)");
}

QString AppLocalizationsDe::notesText() const
{
    return QStringLiteral("Notizen");
}

QString AppLocalizationsDe::oneMinute() const
{
    return QStringLiteral("1 Minute");
}

QString AppLocalizationsDe::passwordCopiedText() const
{
    return QStringLiteral("Passwort kopiert ✅");
}

QString AppLocalizationsDe::passwordEntryNoSite() const
{
    return QStringLiteral("Eintrag ohne Titel");
}

QString AppLocalizationsDe::passwordsDoNotMatchError() const
{
    return QStringLiteral("Die Passwörter stimmen nicht überein. ❌");
}

QString AppLocalizationsDe::passwordText() const
{
    return QStringLiteral("Passwort");
}

QString AppLocalizationsDe::pleaseFillAllFieldsError() const
{
    return QStringLiteral("Bitte füllen Sie alle Felder aus. ❌");
}

QString AppLocalizationsDe::renameCategoryDialogTitle() const
{
    return QStringLiteral("Kategorie umbenennen");
}

QString AppLocalizationsDe::renameTooltip() const
{
    return QStringLiteral("Umbenennen ✏️");
}

QString AppLocalizationsDe::restoreAndSyncButton() const
{
    return QStringLiteral("Wiederherstellen und synchronisieren 🔄");
}

QString AppLocalizationsDe::restoreDeviceUnlinked() const
{
    // Unlike deviceUnlinkedNotice, this text says the device cannot be added back to the account.
    return QStringLiteral("Der Inhaber des Kontos hat dieses Gerät getrennt; es kann diesem Konto nicht erneut hinzugefügt werden.");
}

QString AppLocalizationsDe::restoreScreenDescription() const
{
    // QUARNEL_SYNC_BASE_URL sits between adjacent literals inside QStringLiteral, so it must
    // expand to a narrow string literal for the concatenation to compile. The result is the
    // sentence, a newline, a space, the macro's text and a trailing "/".
    return QStringLiteral("Geben Sie Ihr API-Token und Ihr Master-Passwort ein, um dieses Gerät zu synchronisieren. 🔄 \n "
                          QUARNEL_SYNC_BASE_URL "/");
}

QString AppLocalizationsDe::restoreScreenTitle() const
{
    return QStringLiteral("Aus der Cloud wiederherstellen ☁️");
}

QString AppLocalizationsDe::restoreVaultButton() const
{
    return QStringLiteral("Tresor wiederherstellen (Cloud) ☁️");
}

QString AppLocalizationsDe::save() const
{
    return QStringLiteral("Speichern ✅");
}

QString AppLocalizationsDe::saveAndContinueButton() const
{
    return QStringLiteral("Speichern und fortfahren ✅");
}

QString AppLocalizationsDe::searchBySiteHint() const
{
    return QStringLiteral("Passwörter suchen... 🔎");
}

QString AppLocalizationsDe::selectCsvFileButton() const
{
    return QStringLiteral(".csv-Datei auswählen");
}

QString AppLocalizationsDe::settingsAutoLock() const
{
    return QStringLiteral("Automatische Sperre bei Inaktivität ⏱️");
}

QString AppLocalizationsDe::settingsBiometricUnlock() const
{
    return QStringLiteral("Biometrische Entsperrung 🔒");
}

QString AppLocalizationsDe::settingsBiometricUnlockSubtitle() const
{
    return QStringLiteral("Mit Fingerabdruck oder Gesicht entsperren");
}

QString AppLocalizationsDe::settingsButtonTooltip() const
{
    return QStringLiteral("Einstellungen ⚙️");
}

QString AppLocalizationsDe::settingsCloseAndResetVault() const
{
    return QStringLiteral("Tresor schließen und zurücksetzen ❌");
}

QString AppLocalizationsDe::settingsExportVault() const
{
    return QStringLiteral("Tresor als CSV exportieren 📤");
}

QString AppLocalizationsDe::settingsExportVaultSubtitle() const
{
    return QStringLiteral("Unverschlüsselte Sicherung erstellen");
}

QString AppLocalizationsDe::settingsImportFromCsv() const
{
    return QStringLiteral("Aus CSV importieren 📥");
}

QString AppLocalizationsDe::settingsImportFromCsvSubtitle() const
{
    return QStringLiteral("Passwörter aus einer .csv-Datei hinzufügen");
}

QString AppLocalizationsDe::settingsLockApp() const
{
    return QStringLiteral("Anwendung sperren 🔒");
}

QString AppLocalizationsDe::settingsLockAppSubtitle() const
{
    return QStringLiteral("Zurück zum Entsperrbildschirm");
}

QString AppLocalizationsDe::settingsManageCategories() const
{
    return QStringLiteral("Kategorien verwalten 🗂️");
}

QString AppLocalizationsDe::settingsManageCategoriesSubtitle() const
{
    return QStringLiteral("Kategorien umbenennen und löschen");
}

QString AppLocalizationsDe::settingsSyncToken() const
{
    return QStringLiteral("Synchronisierungs-Token (API)");
}

QString AppLocalizationsDe::settingsSyncTokenSubtitleLoading() const
{
    return QStringLiteral("Wird geladen...");
}

QString AppLocalizationsDe::settingsSyncTokenSubtitleNotConfigured() const
{
    // The macro is joined at compile time the same way as in restoreScreenDescription, but here no
    // "/" is appended.
    return QStringLiteral("Token erhalten Sie unter " QUARNEL_SYNC_BASE_URL);
}

QString AppLocalizationsDe::settingsSyncTokenSubtitleSaved() const
{
    // settingsSyncTokenSubtitleSyncsWith starts with this same text and then appends the origin.
    // Keeping the two prefixes identical keeps the subtitle steady as the origin appears.
    return QStringLiteral("Token gespeichert ✅");
}

QString AppLocalizationsDe::setupScreenDescription() const
{
    return QStringLiteral("Erstellen Sie ein Master-Passwort. Es ist das einzige, das Sie sich merken müssen. 🔑");
}

QString AppLocalizationsDe::setupScreenTitle() const
{
    return QStringLiteral("Erstellen Sie Ihr Master-Passwort 🔑");
}

QString AppLocalizationsDe::strengthGood() const
{
    return QStringLiteral("Gut");
}

QString AppLocalizationsDe::strengthStrong() const
{
    return QStringLiteral("Stark");
}

QString AppLocalizationsDe::strengthVeryWeak() const
{
    return QStringLiteral("Sehr schwach");
}

QString AppLocalizationsDe::strengthWeak() const
{
    return QStringLiteral("Schwach");
}

QString AppLocalizationsDe::syncButtonTooltip() const
{
    return QStringLiteral("Synchronisieren 🔄");
}

QString AppLocalizationsDe::syncingMessage() const
{
    return QStringLiteral("Wird synchronisiert... 🔄");
}

QString AppLocalizationsDe::syncNeedsTokenTooltip() const
{
    return QStringLiteral("Synchronisieren ist möglich, sobald ein Synchronisierungs-Token in den Einstellungen hinterlegt ist.");
}

QString AppLocalizationsDe::tenMinute() const
{
    return QStringLiteral("10 Minuten");
}

QString AppLocalizationsDe::threeMinute() const
{
    return QStringLiteral("3 Minuten");
}

QString AppLocalizationsDe::unlockButton() const
{
    return QStringLiteral("Entsperren 🔓");
}

QString AppLocalizationsDe::urlOptional() const
{
    return QStringLiteral("URL (optional)");
}

QString AppLocalizationsDe::urlText() const
{
    return QStringLiteral("URL");
}

QString AppLocalizationsDe::usernameOrEmail() const
{
    return QStringLiteral("Benutzername / E-Mail");
}

QString AppLocalizationsDe::userText() const
{
    return QStringLiteral("Benutzername");
}

QString AppLocalizationsDe::welcomeSubtitle() const
{
    return QStringLiteral("Ihr sicherer und einfach zu bedienender Passwort-Manager.");
}

QString AppLocalizationsDe::welcomeTitle() const
{
    // Two "\n" split the welcome title into three lines, with the emoji alone on the last line.
    // The trailing space before the second "\n" is part of the literal.
    return QStringLiteral("Willkommen bei\n"
                          "Quarnel Vault \n"
                          "🔐");
}

QString AppLocalizationsDe::closeVaultErrorMessage(const QString &error) const
{
    // The error is appended verbatim after "❌ ". An empty error leaves the text ending in that
    // emoji and space.
    return QStringLiteral("Fehler beim Schließen des Tresors: ❌ ") + error;
}

QString AppLocalizationsDe::cloudConnectErrorMessage(const QString &error) const
{
    return QStringLiteral("Verbindungsfehler: ❌ ") + error;
}

QString AppLocalizationsDe::confirmDeletionText(const QString &site) const
{
    // The site name goes into the middle of the sentence as given, with no quotes. For example,
    // site "mail" yields "Möchten Sie das Passwort für mail wirklich löschen? …".
    return QStringLiteral("Möchten Sie das Passwort für ") + site
           + QStringLiteral(" wirklich löschen? Diese Aktion kann nicht rückgängig gemacht werden. ⚠️");
}

QString AppLocalizationsDe::deleteCategoryDialogContent(const QString &categoryName) const
{
    // The category name is wrapped in straight double quotes. The text says that passwords in the
    // category lose their category rather than being deleted.
    return QStringLiteral("Möchten Sie die Kategorie \"") + categoryName
           + QStringLiteral("\" wirklich löschen? Zugehörige Passwörter bleiben ohne Kategorie. ❌");
}

QString AppLocalizationsDe::errorGeneric(const QString &error) const
{
    return QStringLiteral("Fehler: ❌ ") + error;
}

QString AppLocalizationsDe::errorLoadingCategories(const QString &error) const
{
    return QStringLiteral("Fehler beim Laden der Kategorien: ❌ ") + error;
}

QString AppLocalizationsDe::errorLoginFailed(const QString &error) const
{
    return QStringLiteral("Anmeldung fehlgeschlagen: ❌ ") + error;
}

QString AppLocalizationsDe::exportErrorMessage(const QString &error) const
{
    return QStringLiteral("Fehler beim Exportieren des Tresors: ❌ ") + error;
}

QString AppLocalizationsDe::homePasswordsSubtitle(int shown, int total) const
{
    // Only the total goes through passwordCount; the shown count is printed as a bare number. For
    // example, (3, 12) gives "3 von 12 Passwörtern" and (0, 1) gives "0 von 1 Passwort".
    return QString::number(shown) + QStringLiteral(" von ") + passwordCount(total);
}

QString AppLocalizationsDe::importDuplicatesSkipped(int count) const
{
    if (usesOneForm(count))
        return QStringLiteral("1 Zeile war bereits in Ihrem Tresor und wurde übersprungen.");
    // Plural wording, used whenever usesOneForm(count) is false. The count is printed in decimal,
    // so 4 gives "4 Zeilen waren bereits in Ihrem Tresor und wurden übersprungen." The singular
    // branch above writes "1" into its literal and never prints count.
    return QString::number(count) + QStringLiteral(" Zeilen waren bereits in Ihrem Tresor und wurden übersprungen.");
}

QString AppLocalizationsDe::importErrorCannotCreateCategory(int row, const QString &categoryName) const
{
    // The row number is printed exactly as the caller passes it, and the category name sits in
    // single quotes. For example, (7, "Work") gives "Zeile 7: Kategorie 'Work' konnte nicht
    // erstellt werden. ⚠️".
    return QStringLiteral("Zeile ") + QString::number(row) + QStringLiteral(": Kategorie '") + categoryName
           + QStringLiteral("' konnte nicht erstellt werden. ⚠️");
}

QString AppLocalizationsDe::importErrorGeneric(const QString &error) const
{
    return QStringLiteral("Beim Verarbeiten der Datei ist ein unerwarteter Fehler aufgetreten: ❌ ") + error;
}

QString AppLocalizationsDe::importErrorRowDbSave(int row, const QString &error) const
{
    // Same "Zeile N: " prefix as the other row messages, followed by the database error verbatim
    // after "❌ ".
    return QStringLiteral("Zeile ") + QString::number(row)
           + QStringLiteral(": Fehler beim Speichern in der Datenbank: ❌ ") + error;
}

QString AppLocalizationsDe::importErrorRowSkippedEmpty(int row) const
{
    // Row prefix, then the reason that the row was entirely empty. It ends in ⚠️ rather than ❌
    // because the import continues past the row.
    return QStringLiteral("Zeile ") + QString::number(row)
           + QStringLiteral(": Übersprungen, da sie vollständig leer war. ⚠️");
}

QString AppLocalizationsDe::importErrorRowSkippedFormat(int row) const
{
    // Covers rows whose format is wrong or whose columns are missing, as opposed to the fully
    // empty rows reported by importErrorRowSkippedEmpty.
    return QStringLiteral("Zeile ") + QString::number(row)
           + QStringLiteral(": Übersprungen wegen falschen Formats oder fehlender Spalten. ⚠️");
}

QString AppLocalizationsDe::importErrorRowSkippedNotLogin(int row, const QString &itemType) const
{
    // The item type is quoted verbatim inside the parentheses. For example, (3, "note") gives
    // "Zeile 3: Übersprungen, da es keine Anmeldung ist (Typ 'note'). ⚠️".
    return QStringLiteral("Zeile ") + QString::number(row) + QStringLiteral(": Übersprungen, da es keine Anmeldung ist (Typ '") + itemType + QStringLiteral("'). ⚠️");
}

QString AppLocalizationsDe::importProgress(int row, int total) const
{
    // Both numbers are printed bare with no noun form. For example, (3, 40) gives "Zeile 3 von
    // 40".
    return QStringLiteral("Zeile ") + QString::number(row) + QStringLiteral(" von ") + QString::number(total);
}

QString AppLocalizationsDe::importingFromFile(const QString &fileName) const
{
    // The file name is set in straight double quotes and followed by three full stops, not an
    // ellipsis character.
    return QStringLiteral("Importiere aus \"") + fileName + QStringLiteral("\"...");
}

QString AppLocalizationsDe::importSuccessSummary(int imported, int total) const
{
    // As in homePasswordsSubtitle, only total chooses the noun form. For example, (9, 10) gives "9
    // von 10 Passwörtern erfolgreich importiert." and (1, 1) gives "1 von 1 Passwort erfolgreich
    // importiert.".
    return QString::number(imported) + QStringLiteral(" von ") + passwordCount(total)
           + QStringLiteral(" erfolgreich importiert.");
}

QString AppLocalizationsDe::restoredDeviceName(const QString &deviceName) const
{
    return QStringLiteral("Wiederhergestelltes Gerät (") + deviceName + QStringLiteral(") 📱");
}

QString AppLocalizationsDe::restoreError(const QString &error) const
{
    return QStringLiteral("Fehler bei der Wiederherstellung: ❌ ") + error;
}

QString AppLocalizationsDe::saveError(const QString &error) const
{
    return QStringLiteral("Änderungen konnten nicht gespeichert werden: ❌ ") + error;
}

QString AppLocalizationsDe::settingsAutoLockSubtitleAfter(int minutes) const
{
    // The unit word carries its own leading space, so the number and unit stay separated whichever
    // branch is chosen.
    const QString unit = usesOneForm(minutes) ? QStringLiteral(" Minute") : QStringLiteral(" Minuten");
    // Joins the pieces around the chosen unit. For example, minutes 1 with usesOneForm true gives
    // "Nach 1 Minute ⏱️", and minutes 5 with usesOneForm false gives "Nach 5 Minuten ⏱️".
    return QStringLiteral("Nach ") + QString::number(minutes) + unit + QStringLiteral(" ⏱️");
}

QString AppLocalizationsDe::vaultCreationError(const QString &error) const
{
    return QStringLiteral("Tresor konnte nicht erstellt werden: ❌ ") + error;
}

QString AppLocalizationsDe::syncPinMismatchError() const
{
    // Says that nothing was sent when the certificate did not match. Keep that statement in step
    // with what the sync code does on a mismatch.
    return QStringLiteral("Das Zertifikat des Servers passt nicht zum Pin im Sync-Link. Es wurde nichts gesendet. Bitten Sie den Betreiber des Servers um einen neuen Sync-Link.");
}

QString AppLocalizationsDe::syncLinkInvalidError() const
{
    // Asks the user to copy the whole line the server printed. The sibling syncPinMismatchError
    // covers a link that parses but whose pin does not match.
    return QStringLiteral("Dieser Sync-Link ist unvollständig oder beschädigt. Kopieren Sie die ganze Zeile, die der Server ausgegeben hat.");
}

QString AppLocalizationsDe::dialogUnlinkButton() const
{
    return QStringLiteral("Verknüpfung aufheben");
}

QString AppLocalizationsDe::unlinkSuccessMessage() const
{
    // Confirms the outcome of the dialogUnlinkButton action: sync stops and the entries stay on
    // this computer.
    return QStringLiteral("Dieser Tresor wird nicht mehr synchronisiert. Seine Einträge bleiben auf diesem Computer.");
}

QString AppLocalizationsDe::settingsSyncTokenSubtitleSyncsWith(const QString &origin) const
{
    // The origin is appended verbatim after a middle dot. The prefix matches
    // settingsSyncTokenSubtitleSaved.
    return QStringLiteral("Token gespeichert ✅ · synchronisiert mit ") + origin;
}

QString AppLocalizationsDe::apiCommunicationError() const
{
    return QStringLiteral("Fehler bei der Kommunikation mit dem Server.");
}

QString AppLocalizationsDe::exportSaveDialogTitle() const
{
    return QStringLiteral("Passwortexport speichern");
}

QString AppLocalizationsDe::missingLocalSetupData() const
{
    return QStringLiteral("Keine lokalen Einrichtungsdaten gefunden.");
}

QString AppLocalizationsDe::remoteWipeMessage() const
{
    return QStringLiteral("Dieses Gerät wurde getrennt. Lokale Daten werden gelöscht...");
}

QString AppLocalizationsDe::settingsVersionLoading() const
{
    return QStringLiteral("Version wird geladen...");
}

QString AppLocalizationsDe::settingsVersionUnavailable() const
{
    return QStringLiteral("Version konnte nicht ermittelt werden");
}

QString AppLocalizationsDe::syncCompletedMessage() const
{
    return QStringLiteral("Synchronisierung abgeschlossen.");
}

QString AppLocalizationsDe::syncMissingTokenMessage() const
{
    return QStringLiteral("Das Token oder die Geräte-ID fehlt.");
}

QString AppLocalizationsDe::updateLaterButton() const
{
    // Written in capitals in the literal itself, like updateNowButton.
    return QStringLiteral("SPÄTER");
}

QString AppLocalizationsDe::updateNowButton() const
{
    return QStringLiteral("AKTUALISIEREN");
}

QString AppLocalizationsDe::autoTypeErrorMessage(const QString &error) const
{
    // Unlike most error wrappers in this file, the auto-type, load-data and sync error texts have
    // no ❌ before the appended error.
    return QStringLiteral("Auto-Type-Fehler: ") + error;
}

QString AppLocalizationsDe::autoTypeStartErrorMessage(const QString &error) const
{
    return QStringLiteral("Das Auto-Type-Hilfsprogramm konnte nicht gestartet werden: ") + error;
}

QString AppLocalizationsDe::loadDataErrorMessage(const QString &error) const
{
    return QStringLiteral("Fehler beim Laden der Daten: ") + error;
}

QString AppLocalizationsDe::primaryDeviceName(const QString &operatingSystem) const
{
    // The operating system name is inserted between round brackets. An empty name yields
    // "Hauptgerät ()".
    return QStringLiteral("Hauptgerät (") + operatingSystem + QStringLiteral(")");
}

QString AppLocalizationsDe::settingsVersionText(const QString &version, const QString &buildNumber) const
{
    // Both values are inserted exactly as given. For example, ("a", "b") gives "Version a (Build
    // b)".
    return QStringLiteral("Version ") + version + QStringLiteral(" (Build ") + buildNumber + QStringLiteral(")");
}

QString AppLocalizationsDe::syncErrorMessage(const QString &error) const
{
    return QStringLiteral("Synchronisierungsfehler: ") + error;
}

QString AppLocalizationsDe::updateAvailableMessage(const QString &version) const
{
    // The version string is placed mid-sentence with no quotes or prefix.
    return QStringLiteral("Neue Version ") + version + QStringLiteral(" verfügbar! Eine Aktualisierung wird empfohlen.");
}

// rare failure texts

QString AppLocalizationsDe::decryptFailedText() const
{
    // Starts with "Fehler: " itself, unlike the failure texts below, which carry no prefix.
    return QStringLiteral("Fehler: Entschlüsselung fehlgeschlagen");
}

QString AppLocalizationsDe::failureEntryMissingCredentials() const
{
    return QStringLiteral("Benutzername oder Passwort des Eintrags fehlen");
}

QString AppLocalizationsDe::failureScreenClosed() const
{
    // Begins in lower case and has no full stop. failureDatabaseNotOpen,
    // failureCategoryWithoutName, failureUnknown and failureNullField share this shape, while the
    // other failure texts here are full sentences.
    return QStringLiteral("die Ansicht ist nicht mehr geöffnet");
}

QString AppLocalizationsDe::failureRandomUnavailable() const
{
    return QStringLiteral("Der sichere Zufallszahlengenerator ist nicht verfügbar");
}

QString AppLocalizationsDe::failureDigestFailed() const
{
    // The library name OpenSSL and the algorithm name SHA-256 stay untranslated inside the German
    // sentence.
    return QStringLiteral("OpenSSL-Fehler beim Berechnen von SHA-256");
}

QString AppLocalizationsDe::failureEncryptFailed() const
{
    return QStringLiteral("OpenSSL-Fehler beim Verschlüsseln");
}

QString AppLocalizationsDe::failureTextTooLong() const
{
    // Short and without a full stop, like failureInvalidKeyLength.
    return QStringLiteral("Text zu lang zum Verschlüsseln");
}

QString AppLocalizationsDe::failureInvalidKeyLength() const
{
    return QStringLiteral("Ungültige Schlüssellänge");
}

QString AppLocalizationsDe::failureSettingsNotSaved() const
{
    return QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.");
}

QString AppLocalizationsDe::failureSyncLinkNotSaved() const
{
    return QStringLiteral("Der Sync-Link konnte nicht gespeichert werden.");
}

QString AppLocalizationsDe::failureApiTokenNotSaved() const
{
    return QStringLiteral("Das API-Token konnte nicht gespeichert werden.");
}

QString AppLocalizationsDe::failureSyncMarkNotSaved() const
{
    // One of four "konnte nicht gespeichert werden" texts for settings, sync link, API token and
    // sync mark. Each one names its item, so keep the nouns distinct when editing.
    return QStringLiteral("Die Synchronisierungsmarke konnte nicht gespeichert werden.");
}

QString AppLocalizationsDe::failureServiceSaltNotBase64() const
{
    // Base64 stays untranslated because it names the encoding.
    return QStringLiteral("Das Salt des Tresors vom Dienst ist kein Base64.");
}

QString AppLocalizationsDe::failureDatabaseNotOpen() const
{
    return QStringLiteral("die Datenbank ist nicht geöffnet");
}

QString AppLocalizationsDe::failureCategoryWithoutName() const
{
    return QStringLiteral("eine Kategorie hat keinen Namen");
}

QString AppLocalizationsDe::failureUnknown() const
{
    return QStringLiteral("unbekannter Fehler");
}

QString AppLocalizationsDe::failureNullField(const QString &field, const QString &entryId) const
{
    // The field name is in single quotes, the entry id is unquoted, and NULL is written as is. For
    // example, ("site", "42") gives "das Feld 'site' des Eintrags 42 ist NULL".
    return QStringLiteral("das Feld '") + field + QStringLiteral("' des Eintrags ") + entryId + QStringLiteral(" ist NULL");
}

QString AppLocalizationsDe::failureStoredValueNotBase64(const QString &key) const
{
    // The key is inserted unquoted between the two fragments.
    return QStringLiteral("Der gespeicherte Wert ") + key + QStringLiteral(" ist kein gültiges Base64.");
}

QString AppLocalizationsDe::failureSettingsNotCleared(const QString &path) const
{
    // The path follows the colon verbatim at the end of the sentence.
    return QStringLiteral("Die Einstellungsdatei konnte nicht geleert werden: ") + path;
}

QString AppLocalizationsDe::apiErrorRequestNotProcessed() const
{
    // The API error texts put their emoji at the start of the sentence, whereas most other texts
    // here end with it.
    return QStringLiteral("⚠️ Die Anfrage konnte nicht verarbeitet werden. Bitte versuchen Sie es später erneut.");
}

QString AppLocalizationsDe::apiErrorIdentityNotVerified() const
{
    return QStringLiteral("🔒 Ihre Identität konnte nicht überprüft werden. Bitte stellen Sie sicher, dass Ihre Zugangsdaten korrekt sind, und versuchen Sie es erneut.");
}

QString AppLocalizationsDe::apiErrorNoPermission() const
{
    return QStringLiteral("🚫 Sie haben keine Berechtigung, diese Aktion auszuführen.");
}

QString AppLocalizationsDe::apiErrorDataConflict() const
{
    return QStringLiteral("🔄 Es wurde ein Datenkonflikt erkannt. Bitte synchronisieren Sie erneut, um ihn zu beheben.");
}

QString AppLocalizationsDe::apiErrorDeviceNotAdded() const
{
    // Offers an already linked account only as a possible cause ("möglicherweise"), not as a
    // certainty.
    return QStringLiteral("🤔 Dieses Gerät kann nicht hinzugefügt werden. Es ist möglicherweise bereits mit einem Konto verknüpft.");
}

QString AppLocalizationsDe::apiErrorServerProblem() const
{
    return QStringLiteral("☁️ Bei der Verarbeitung Ihrer Anfrage ist bei uns ein Problem aufgetreten. Bitte versuchen Sie es in wenigen Augenblicken erneut.");
}

QString AppLocalizationsDe::apiErrorUnexpected() const
{
    return QStringLiteral("🌐 Ein unerwarteter Kommunikationsfehler ist aufgetreten. Bitte überprüfen Sie Ihre Verbindung und versuchen Sie es erneut.");
}

QString AppLocalizationsDe::configurationDataNotFound() const
{
    return QStringLiteral("Konfigurationsdaten nicht gefunden.");
}

QString AppLocalizationsDe::loginFailedPlain(const QString &error) const
{
    // Same wording as errorLoginFailed but without the ❌ after the colon. The two are separate
    // keys, so changing one does not change the other.
    return QStringLiteral("Anmeldung fehlgeschlagen: ") + error;
}

// one-time codes

QString AppLocalizationsDe::oneTimeCodeLabel() const
{
    return QStringLiteral("Einmalcode");
}

QString AppLocalizationsDe::oneTimeCodeSecretLabel() const
{
    return QStringLiteral("Geheimschlüssel für Einmalcodes (optional)");
}

QString AppLocalizationsDe::oneTimeCodeInvalidSecret() const
{
    return QStringLiteral("Der Geheimschlüssel für Einmalcodes ist ungültig. Geben Sie den Base32-Schlüssel oder einen otpauth://totp/-Link ein. ❌");
}

QString AppLocalizationsDe::oneTimeCodeReadQrTooltip() const
{
    return QStringLiteral("QR-Code aus Bild lesen");
}

QString AppLocalizationsDe::oneTimeCodeQrNotFound() const
{
    // Tells the user that no one-time-code QR code was found in the chosen image.
    // oneTimeCodeReadQrTooltip labels the control that starts that read.
    return QStringLiteral("In diesem Bild wurde kein QR-Code für Einmalcodes gefunden. ❌");
}

QString AppLocalizationsDe::oneTimeCodeMarkText() const
{
    // A short marker without an emoji, in contrast to oneTimeCodeLabel, which names the code
    // itself.
    return QStringLiteral("Mit Einmalcode");
}

// command line

QString AppLocalizationsDe::cliMasterPasswordPrompt() const
{
    // The prompt ends with a colon and a space so that typed input does not start right against
    // the colon. The other cli prompts follow the same pattern.
    return QStringLiteral("Master-Passwort: ");
}

QString AppLocalizationsDe::cliRepeatMasterPasswordPrompt() const
{
    return QStringLiteral("Master-Passwort wiederholen: ");
}

QString AppLocalizationsDe::cliEntryPasswordPrompt() const
{
    return QStringLiteral("Passwort des Eintrags: ");
}

QString AppLocalizationsDe::cliNoTerminal() const
{
    // The option name --password-stdin is written literally because the message tells the user to
    // type it.
    return QStringLiteral("Es gibt kein Terminal, an dem nach dem Passwort gefragt werden kann. Verwenden Sie --password-stdin. ❌");
}

QString AppLocalizationsDe::cliNoPasswordOnStdin() const
{
    return QStringLiteral("Auf der Standardeingabe wurde kein Passwort übergeben. ❌");
}

QString AppLocalizationsDe::cliNoVault() const
{
    // The quoted command is set in German typographic quotes „…“ and must stay exactly as written
    // for the user to be able to copy it.
    return QStringLiteral("Auf diesem Computer gibt es noch keinen Tresor. Legen Sie einen mit „quarnel-vault-cli init“ an. ❌");
}

QString AppLocalizationsDe::cliVaultExists() const
{
    // States that nothing was changed, so a repeated init run leaves the existing vault as it was.
    return QStringLiteral("Auf diesem Computer gibt es bereits einen Tresor. Es wurde nichts geändert. ❌");
}

QString AppLocalizationsDe::cliVaultCreated() const
{
    return QStringLiteral("Tresor angelegt. ✅");
}

QString AppLocalizationsDe::cliEntrySaved() const
{
    return QStringLiteral("Eintrag gespeichert. ✅");
}

QString AppLocalizationsDe::cliEntryDeleted() const
{
    return QStringLiteral("Eintrag gelöscht. ✅");
}

QString AppLocalizationsDe::cliNothingToChange() const
{
    // Asks for at least one field to edit. The message carries no data, so it reads the same for
    // any entry.
    return QStringLiteral("Nichts zu ändern: Geben Sie mindestens ein Feld zum Bearbeiten an. ❌");
}

QString AppLocalizationsDe::cliEntryNotFound(const QString &entry) const
{
    // The entry text is placed inside „…“ exactly as passed. For example, "bank" gives "Kein
    // Eintrag passt zu „bank“. ❌".
    return QStringLiteral("Kein Eintrag passt zu „") + entry + QStringLiteral("“. ❌");
}

QString AppLocalizationsDe::cliEntryAmbiguous(const QString &entry) const
{
    // Ends with a colon and no ❌, unlike cliEntryNotFound. The sentence asks the user to name one
    // of the entries by its UUID.
    return QStringLiteral("Mehrere Einträge passen zu „") + entry + QStringLiteral("“. Nennen Sie einen davon mit seiner UUID:");
}

QString AppLocalizationsDe::cliEntryHasNoOneTimeCode(const QString &entry) const
{
    return QStringLiteral("Der Eintrag „") + entry + QStringLiteral("“ hat keinen Einmalcode. ❌");
}

QString AppLocalizationsDe::cliCategoryNotFound(const QString &categoryName) const
{
    // The category name goes inside typographic quotes in the same way as the entry texts above.
    return QStringLiteral("Es gibt keine Kategorie namens „") + categoryName + QStringLiteral("“. ❌");
}

QString AppLocalizationsDe::cliSettingsDamaged(const QString &path) const
{
    // The path is inserted mid-sentence, between "als" and "beiseitegelegt".
    return QStringLiteral("Die Einstellungsdatei konnte nicht gelesen werden und wurde als ") + path + QStringLiteral(" beiseitegelegt. Der Tresor lässt sich erst nach ihrer Reparatur öffnen. ❌");
}

QString AppLocalizationsDe::cliFileExists(const QString &path) const
{
    // The path opens the sentence, so the text starts with whatever the caller passes. An empty
    // path yields a message that begins with a space.
    return path + QStringLiteral(" existiert bereits. Wählen Sie eine andere Datei oder entfernen Sie sie zuerst. ❌");
}
