/*
 * English text for every entry of the message catalogue. Each override either returns one fixed
 * QStringLiteral, whose UTF-16 data is built at compile time, or joins fixed pieces with the
 * arguments it receives. Arguments go in verbatim, with no escaping or trimming. Words that depend
 * on a count are chosen in two ways: the anonymous-namespace helper passwordCount switches on the
 * number itself, while importDuplicatesSkipped and settingsAutoLockSubtitleAfter ask the inherited
 * usesOneForm. Most messages end in a marker that sets their tone: ❌ for errors, ⚠️ for warnings
 * and ✅ for success.
 */
#include "l10n/app_localizations_en.h"

namespace {

// The count phrase has texts of its own for exactly 0 and 1.
QString passwordCount(int count)
{
    // This is a free function, so it cannot reach the member usesOneForm. It picks its wording
    // with its own switch, and the texts it builds may therefore differ from the methods that do
    // call usesOneForm.
    switch (count) {
    case 0:
        // This case gives exactly the text the default branch would give for 0. Removing it would
        // change nothing in the output, but the case keeps zero separate if its wording ever has
        // to change.
        return QStringLiteral("0 passwords");
    case 1:
        return QStringLiteral("1 password");
    default:
        // This branch covers every other int, including negatives: 7 gives "7 passwords" and -1
        // gives "-1 passwords". QString::number prints plain decimal digits with no locale
        // grouping, so 1234 comes out as "1234 passwords".
        return QString::number(count) + QStringLiteral(" passwords");
    }
}

} // namespace

// The base class receives the language code "en". This subclass keeps no state of its own, so
// every getter below depends on its arguments alone.
AppLocalizationsEn::AppLocalizationsEn() : AppLocalizations(QStringLiteral("en")) {}

QString AppLocalizationsEn::addButtonTooltip() const
{
    // Each getter without parameters returns the same text on every call. Changing a literal
    // changes only what the user sees, not any key or lookup.
    return QStringLiteral("Add password ➕");
}

QString AppLocalizationsEn::addPasswordDialogTitle() const
{
    return QStringLiteral("Add New Password");
}

QString AppLocalizationsEn::apiTokenLabel() const
{
    return QStringLiteral("API Token 🔑");
}

QString AppLocalizationsEn::biometricPrompt() const
{
    return QStringLiteral("Unlock to access your passwords 🔐");
}

QString AppLocalizationsEn::biometricsDisabledMessage() const
{
    return QStringLiteral("Biometric unlock disabled. ✅");
}

QString AppLocalizationsEn::biometricsEnabledMessage() const
{
    return QStringLiteral("Biometric unlock enabled! ✅");
}

QString AppLocalizationsEn::biometricUnlockTooltip() const
{
    return QStringLiteral("Unlock with biometrics 🔑");
}

// This is the tooltip-style form with the ❌ marker. cancelText just below is a separate entry that
// returns the bare word, so callers can choose between the two.
QString AppLocalizationsEn::cancelButton() const
{
    return QStringLiteral("Cancel ❌");
}

// This is the bare "Cancel" with no marker, for places where the emoji form from cancelButton
// would not fit.
QString AppLocalizationsEn::cancelText() const
{
    return QStringLiteral("Cancel");
}

QString AppLocalizationsEn::categoryFilterAll() const
{
    return QStringLiteral("All");
}

// This pairs with noCategotyText, which gives the label for entries that have no category. Both
// method names are used as they stand.
QString AppLocalizationsEn::categotyText() const
{
    return QStringLiteral("Category");
}

QString AppLocalizationsEn::clearSearchButtonTooltip() const
{
    return QStringLiteral("Clear search ✖️");
}

QString AppLocalizationsEn::closeText() const
{
    return QStringLiteral("Close");
}

QString AppLocalizationsEn::cloudConnectSuccessMessage() const
{
    return QStringLiteral("Successfully connected to the cloud! 🌐");
}

QString AppLocalizationsEn::confirmDeletionTitle() const
{
    return QStringLiteral("Confirm Deletion ❗");
}

QString AppLocalizationsEn::confirmMasterPassword() const
{
    return QStringLiteral("Confirm your Master Password");
}

QString AppLocalizationsEn::confirmPasswordLabel() const
{
    return QStringLiteral("Confirm Password 🔑");
}

QString AppLocalizationsEn::copyText() const
{
    return QStringLiteral("Copy 📋");
}

QString AppLocalizationsEn::createdText() const
{
    return QStringLiteral("Created");
}

QString AppLocalizationsEn::createNewVaultButton() const
{
    return QStringLiteral("Create New Vault 🗄️");
}

QString AppLocalizationsEn::deleteCategoryDialogTitle() const
{
    return QStringLiteral("Delete Category");
}

QString AppLocalizationsEn::deleteText() const
{
    return QStringLiteral("Delete 🗑️");
}

QString AppLocalizationsEn::detailsText() const
{
    return QStringLiteral("Details");
}

QString AppLocalizationsEn::deviceUnlinkedNotice() const
{
    // The whole notice is one literal on one line. It contains no line breaks, so any wrapping is
    // left to the widget that shows it.
    return QStringLiteral("This device was unlinked from the sync account by the account's owner, and its local data has been erased. ⚠️");
}

QString AppLocalizationsEn::dialogApiTokenHint() const
{
    return QStringLiteral("Paste your token here");
}

QString AppLocalizationsEn::dialogApiTokenLabel() const
{
    return QStringLiteral("Token");
}

QString AppLocalizationsEn::dialogApiTokenTitle() const
{
    return QStringLiteral("Configure API Token");
}

QString AppLocalizationsEn::dialogAuthForBiometrics() const
{
    return QStringLiteral("Confirm your identity to enable biometric unlock 🔐");
}

QString AppLocalizationsEn::dialogCloseAndWipeButton() const
{
    return QStringLiteral("Close and Wipe Data 🔥");
}

QString AppLocalizationsEn::dialogCloseVaultContent() const
{
    // Adjacent literals join into one string. Each "\n\n" puts a blank line between the three
    // paragraphs: the deletion warning, the cloud reassurance and the final question.
    return QStringLiteral("This action will permanently delete all data from this vault on your device (passwords "
                          "and settings).\n\n"
                          "Your data in the cloud will not be affected.\n\n"
                          "Are you sure you want to continue? ❌");
}

QString AppLocalizationsEn::dialogCloseVaultTitle() const
{
    return QStringLiteral("Close Vault? ❌");
}

QString AppLocalizationsEn::dialogConfirmButton() const
{
    return QStringLiteral("Confirm ✅");
}

QString AppLocalizationsEn::dialogConnectAndSaveButton() const
{
    return QStringLiteral("Connect and Save");
}

QString AppLocalizationsEn::dialogEnableButton() const
{
    return QStringLiteral("Enable ▶️");
}

QString AppLocalizationsEn::dialogExportWarningContent() const
{
    // This is split into two paragraphs by a blank line. The ⚠️ marker sits at the very end of the
    // second paragraph.
    return QStringLiteral("You are about to create an unencrypted copy of your entire vault.\n\n"
                          "This file will be readable by anyone. Make sure to store it in a safe place and delete it "
                          "when no longer needed. ⚠️");
}

QString AppLocalizationsEn::dialogExportWarningTitle() const
{
    return QStringLiteral("Security Warning ⚠️");
}

QString AppLocalizationsEn::dialogIncorrectMasterPassword() const
{
    // This is worded differently from errorIncorrectMasterPassword, so the two keys are not
    // interchangeable even though both report the same condition.
    return QStringLiteral("Incorrect master password. ❌");
}

QString AppLocalizationsEn::dialogUnderstoodExportButton() const
{
    return QStringLiteral("Understood, export ✅");
}

QString AppLocalizationsEn::editPasswordDialogTitle() const
{
    return QStringLiteral("Edit Password");
}

QString AppLocalizationsEn::editText() const
{
    return QStringLiteral("Edit");
}

QString AppLocalizationsEn::enableBiometricsDialogContent() const
{
    return QStringLiteral("Would you like to use your fingerprint or face for faster access to your vault?");
}

QString AppLocalizationsEn::enableBiometricsDialogNotNow() const
{
    return QStringLiteral("Not Now");
}

QString AppLocalizationsEn::enableBiometricsDialogTitle() const
{
    return QStringLiteral("Enable Biometric Unlock?");
}

QString AppLocalizationsEn::enableBiometricsDialogYesEnable() const
{
    return QStringLiteral("Yes, Enable");
}

QString AppLocalizationsEn::errorEmptyPassword() const
{
    return QStringLiteral("Password cannot be empty. ❌");
}

QString AppLocalizationsEn::errorIncorrectMasterPassword() const
{
    // This is the full-sentence form of the incorrect-password message, separate from
    // dialogIncorrectMasterPassword.
    return QStringLiteral("The master password is incorrect. ❌");
}

QString AppLocalizationsEn::errorLoginConfigNotFound() const
{
    // This is the long form, which tells the user to set up the vault. configurationDataNotFound
    // further down is the short form without that advice or the marker.
    return QStringLiteral("Configuration data not found. Please set up the vault first. ❌");
}

QString AppLocalizationsEn::exportSuccessMessage() const
{
    return QStringLiteral("Vault exported successfully. ✅");
}

QString AppLocalizationsEn::exportVaultConfirm() const
{
    return QStringLiteral("Confirm your identity to export");
}

QString AppLocalizationsEn::fiveMinute() const
{
    // This is one of four fixed auto-lock labels, for 1, 3, 5 and 10. Unlike
    // settingsAutoLockSubtitleAfter, these labels are not built from a number.
    return QStringLiteral("5 Minute");
}

QString AppLocalizationsEn::generatePasswordText() const
{
    return QStringLiteral("Generate Password");
}

QString AppLocalizationsEn::goBackButton() const
{
    // The arrow is drawn with "<" and an em dash, which is why the literal has a character outside
    // ASCII.
    return QStringLiteral("<— Go back");
}

QString AppLocalizationsEn::hideShowText() const
{
    return QStringLiteral("Show / Hide Password");
}

QString AppLocalizationsEn::homeScreenTitle() const
{
    return QStringLiteral("My Vault 🗄️");
}

QString AppLocalizationsEn::importAnotherFileButton() const
{
    return QStringLiteral("Import another file");
}

QString AppLocalizationsEn::importBackToSettingsButton() const
{
    return QStringLiteral("Back to Settings");
}

QString AppLocalizationsEn::importCompletedTitle() const
{
    return QStringLiteral("Import Completed ✅");
}

QString AppLocalizationsEn::importCsvFormatInstructions() const
{
    // This is one heading line followed by six bullet lines. The three marked required match the
    // columns named in importErrorMissingRequiredColumns, so a change to the import rules means
    // editing both texts.
    return QStringLiteral("The file must have a header with the following column names:\n"
                          "• site (required)\n"
                          "• username (required)\n"
                          "• password (required)\n"
                          "• url (optional)\n"
                          "• notes (optional)\n"
                          "• category (optional)");
}

QString AppLocalizationsEn::importCsvFormatTitle() const
{
    return QStringLiteral("CSV File Format 📄");
}

QString AppLocalizationsEn::importDefaultSiteName() const
{
    return QStringLiteral("Imported (no site)");
}

QString AppLocalizationsEn::importDetailsAndErrors() const
{
    return QStringLiteral("Details / Errors: ⚠️");
}

QString AppLocalizationsEn::importErrorCsvCompletelyEmpty() const
{
    return QStringLiteral("The CSV file is completely empty. ❌");
}

QString AppLocalizationsEn::importErrorCsvEmptyOrHeaderOnly() const
{
    // This covers a file that has a header but no data rows. importErrorCsvCompletelyEmpty handles
    // a file with nothing at all, so both can be reported apart.
    return QStringLiteral("The CSV file is empty or contains only the header row. ❌");
}

QString AppLocalizationsEn::importErrorMissingRequiredColumns() const
{
    return QStringLiteral("The CSV file must contain at least the columns: 'site', 'username', 'password'. ❌");
}

QString AppLocalizationsEn::importErrorNotText() const
{
    return QStringLiteral("The file is not a text file and cannot be read as CSV. ❌");
}

QString AppLocalizationsEn::importPasswordsTitle() const
{
    return QStringLiteral("Import Passwords 📥");
}

QString AppLocalizationsEn::importUnexpectedError() const
{
    return QStringLiteral("An unexpected error occurred. ❌");
}

QString AppLocalizationsEn::invalidCloudDataError() const
{
    return QStringLiteral("Invalid configuration data received from the cloud. Please try again. ❌");
}

QString AppLocalizationsEn::linkSecondDeviceHint() const
{
    // The escaped quotes hold the exact label returned by restoreVaultButton, emoji included. If
    // that label changes, this hint has to change with it or it will point at a button that does
    // not exist.
    return QStringLiteral("Already using this account on another machine? A second machine joins it through \"Restore Vault (Cloud) ☁️\" on the welcome screen. To keep this vault's entries, export them first, then close this vault in Settings, restore, and import them.");
}

QString AppLocalizationsEn::loginScreenTitle() const
{
    return QStringLiteral("Unlock Vault 🔓");
}

QString AppLocalizationsEn::mandatoryFieldMessage() const
{
    return QStringLiteral("Please fill in the required fields. ❌");
}

QString AppLocalizationsEn::masterPasswordHint() const
{
    return QStringLiteral("Enter your master password or use biometrics. 🔑");
}

QString AppLocalizationsEn::masterPasswordLabel() const
{
    return QStringLiteral("Master Password 🔑");
}

QString AppLocalizationsEn::missingConfigData() const
{
    return QStringLiteral("An error has ocurred, please restart the aplication ❌");
}

QString AppLocalizationsEn::modifiedText() const
{
    return QStringLiteral("Modified");
}

QString AppLocalizationsEn::nameText() const
{
    return QStringLiteral("Name / Site");
}

QString AppLocalizationsEn::never() const
{
    return QStringLiteral("Never");
}

QString AppLocalizationsEn::newCategory() const
{
    return QStringLiteral("New Category");
}

QString AppLocalizationsEn::newPassword() const
{
    return QStringLiteral("New Password");
}

QString AppLocalizationsEn::noCategoriesCreated() const
{
    return QStringLiteral("You haven't created any categories yet. ❌");
}

QString AppLocalizationsEn::noCategotyText() const
{
    return QStringLiteral("No Category");
}

QString AppLocalizationsEn::noPasswordsSaved() const
{
    // This is two lines: the empty-vault statement, then the hint to use the + button.
    return QStringLiteral("Your vault is empty.\n"
                          "Tap the + button to add a password. ➕");
}

QString AppLocalizationsEn::noResultsFound() const
{
    return QStringLiteral("No passwords found 🔍");
}

QString AppLocalizationsEn::notesLabelText() const
{
    return QStringLiteral("Notes (optional)");
}

QString AppLocalizationsEn::notesText() const
{
    return QStringLiteral("Notes");
}

QString AppLocalizationsEn::oneMinute() const
{
    return QStringLiteral("1 Minute");
}

QString AppLocalizationsEn::passwordCopiedText() const
{
    return QStringLiteral("Password copied ✅");
}

QString AppLocalizationsEn::passwordEntryNoSite() const
{
    return QStringLiteral("Untitled Entry");
}

QString AppLocalizationsEn::passwordsDoNotMatchError() const
{
    return QStringLiteral("Passwords do not match. ❌");
}

QString AppLocalizationsEn::passwordText() const
{
    return QStringLiteral("Password");
}

QString AppLocalizationsEn::pleaseFillAllFieldsError() const
{
    return QStringLiteral("Please fill in all fields. ❌");
}

QString AppLocalizationsEn::renameCategoryDialogTitle() const
{
    return QStringLiteral("Rename Category");
}

QString AppLocalizationsEn::renameTooltip() const
{
    return QStringLiteral("Rename ✏️");
}

QString AppLocalizationsEn::restoreAndSyncButton() const
{
    return QStringLiteral("Restore and Sync 🔄");
}

QString AppLocalizationsEn::restoreDeviceUnlinked() const
{
    return QStringLiteral("This device was unlinked by the account's owner and cannot be added to this account again.");
}

QString AppLocalizationsEn::restoreScreenDescription() const
{
    // The macro has to expand to a narrow string literal so it can join the adjacent literals
    // inside QStringLiteral at compile time. The text then ends with a newline, a space, the URL
    // and a trailing slash.
    return QStringLiteral("Enter your API token and your master password to sync this device. 🔄 \n "
                          QUARNEL_SYNC_BASE_URL "/");
}

QString AppLocalizationsEn::restoreScreenTitle() const
{
    return QStringLiteral("Restore from Cloud ☁️");
}

QString AppLocalizationsEn::restoreVaultButton() const
{
    return QStringLiteral("Restore Vault (Cloud) ☁️");
}

QString AppLocalizationsEn::save() const
{
    return QStringLiteral("Save ✅");
}

QString AppLocalizationsEn::saveAndContinueButton() const
{
    return QStringLiteral("Save and Continue ✅");
}

QString AppLocalizationsEn::searchBySiteHint() const
{
    return QStringLiteral("Search passwords... 🔎");
}

QString AppLocalizationsEn::selectCsvFileButton() const
{
    return QStringLiteral("Select .csv file");
}

QString AppLocalizationsEn::settingsAutoLock() const
{
    return QStringLiteral("Auto-lock after inactivity ⏱️");
}

QString AppLocalizationsEn::settingsBiometricUnlock() const
{
    return QStringLiteral("Biometric Unlock 🔒");
}

QString AppLocalizationsEn::settingsBiometricUnlockSubtitle() const
{
    return QStringLiteral("Use your fingerprint or face to unlock");
}

QString AppLocalizationsEn::settingsButtonTooltip() const
{
    return QStringLiteral("Settings ⚙️");
}

QString AppLocalizationsEn::settingsCloseAndResetVault() const
{
    return QStringLiteral("Close Vault and Reset ❌");
}

QString AppLocalizationsEn::settingsExportVault() const
{
    return QStringLiteral("Export Vault to CSV 📤");
}

QString AppLocalizationsEn::settingsExportVaultSubtitle() const
{
    return QStringLiteral("Create an unencrypted backup");
}

QString AppLocalizationsEn::settingsImportFromCsv() const
{
    return QStringLiteral("Import from CSV 📥");
}

QString AppLocalizationsEn::settingsImportFromCsvSubtitle() const
{
    return QStringLiteral("Add passwords from a .csv file");
}

QString AppLocalizationsEn::settingsLockApp() const
{
    return QStringLiteral("Lock Application 🔒");
}

QString AppLocalizationsEn::settingsLockAppSubtitle() const
{
    return QStringLiteral("Return to the unlock screen");
}

QString AppLocalizationsEn::settingsManageCategories() const
{
    return QStringLiteral("Manage Categories 🗂️");
}

QString AppLocalizationsEn::settingsManageCategoriesSubtitle() const
{
    return QStringLiteral("Rename and delete your categories");
}

QString AppLocalizationsEn::settingsSyncToken() const
{
    return QStringLiteral("Synchronization Token (API)");
}

QString AppLocalizationsEn::settingsSyncTokenSubtitleLoading() const
{
    return QStringLiteral("Loading...");
}

QString AppLocalizationsEn::settingsSyncTokenSubtitleNotConfigured() const
{
    // Here the macro is joined directly after "from " with no slash, unlike
    // restoreScreenDescription, which appends "/".
    return QStringLiteral("Obtain a Token from " QUARNEL_SYNC_BASE_URL);
}

QString AppLocalizationsEn::settingsSyncTokenSubtitleSaved() const
{
    // This is the plain saved state. settingsSyncTokenSubtitleSyncsWith begins with the same words
    // and adds the origin.
    return QStringLiteral("Token saved ✅");
}

QString AppLocalizationsEn::setupScreenDescription() const
{
    return QStringLiteral("Create a master password. It will be the only one you need to remember. 🔑");
}

QString AppLocalizationsEn::setupScreenTitle() const
{
    return QStringLiteral("Create Your Master Password 🔑");
}

QString AppLocalizationsEn::strengthGood() const
{
    return QStringLiteral("Good");
}

QString AppLocalizationsEn::strengthStrong() const
{
    return QStringLiteral("Strong");
}

QString AppLocalizationsEn::strengthVeryWeak() const
{
    return QStringLiteral("Very Weak");
}

QString AppLocalizationsEn::strengthWeak() const
{
    return QStringLiteral("Weak");
}

QString AppLocalizationsEn::syncButtonTooltip() const
{
    return QStringLiteral("Sync 🔄");
}

QString AppLocalizationsEn::syncingMessage() const
{
    return QStringLiteral("Syncing... 🔄");
}

QString AppLocalizationsEn::syncNeedsTokenTooltip() const
{
    return QStringLiteral("Sync is available once a synchronization token is added in Settings.");
}

QString AppLocalizationsEn::tenMinute() const
{
    return QStringLiteral("10 Minute");
}

QString AppLocalizationsEn::threeMinute() const
{
    return QStringLiteral("3 Minute");
}

QString AppLocalizationsEn::unlockButton() const
{
    return QStringLiteral("Unlock 🔓");
}

QString AppLocalizationsEn::urlOptional() const
{
    return QStringLiteral("URL (optional)");
}

QString AppLocalizationsEn::urlText() const
{
    return QStringLiteral("URL");
}

QString AppLocalizationsEn::usernameOrEmail() const
{
    return QStringLiteral("Username / Email");
}

QString AppLocalizationsEn::userText() const
{
    return QStringLiteral("Username");
}

QString AppLocalizationsEn::welcomeSubtitle() const
{
    return QStringLiteral("Your secure and easy-to-use password manager.");
}

QString AppLocalizationsEn::welcomeTitle() const
{
    // This is three lines: a greeting, the app name with a trailing space before the break, and
    // the lock emoji on its own line.
    return QStringLiteral("Welcome to\n"
                          "Quarnel Vault \n"
                          "🔐");
}

QString AppLocalizationsEn::closeVaultErrorMessage(const QString &error) const
{
    // The error text is appended after the marker and a space, so an empty error leaves the string
    // ending in "❌ ".
    return QStringLiteral("Error closing vault: ❌ ") + error;
}

QString AppLocalizationsEn::cloudConnectErrorMessage(const QString &error) const
{
    return QStringLiteral("Error connecting: ❌ ") + error;
}

QString AppLocalizationsEn::confirmDeletionText(const QString &site) const
{
    // For example, site "mail" gives "Are you sure you want to delete the password for mail? This
    // action cannot be undone. ⚠️". An empty site leaves "for ?" in the text.
    return QStringLiteral("Are you sure you want to delete the password for ") + site
           + QStringLiteral("? This action cannot be undone. ⚠️");
}

QString AppLocalizationsEn::deleteCategoryDialogContent(const QString &categoryName) const
{
    // The name is wrapped in escaped double quotes. A name that itself holds quotes is inserted
    // unchanged, so the quotes stack up.
    return QStringLiteral("Are you sure you want to delete the category \"") + categoryName
           + QStringLiteral("\"? Associated passwords will be left uncategorized. ❌");
}

QString AppLocalizationsEn::errorGeneric(const QString &error) const
{
    return QStringLiteral("Error: ❌ ") + error;
}

QString AppLocalizationsEn::errorLoadingCategories(const QString &error) const
{
    return QStringLiteral("Error loading categories: ❌ ") + error;
}

QString AppLocalizationsEn::errorLoginFailed(const QString &error) const
{
    // This keeps the ❌ marker. loginFailedPlain builds the same sentence without it.
    return QStringLiteral("Login failed: ❌ ") + error;
}

QString AppLocalizationsEn::exportErrorMessage(const QString &error) const
{
    return QStringLiteral("Error exporting vault: ❌ ") + error;
}

QString AppLocalizationsEn::homePasswordsSubtitle(int shown, int total) const
{
    // Only total goes through passwordCount. For example, (3, 1) gives "3 of 1 password" and (0,
    // 0) gives "0 of 0 passwords".
    return QString::number(shown) + QStringLiteral(" of ") + passwordCount(total);
}

QString AppLocalizationsEn::importDuplicatesSkipped(int count) const
{
    // In the singular branch the number is written into the literal instead of being formatted
    // from count. Any other result of usesOneForm falls through to the plural sentence with count
    // printed.
    if (usesOneForm(count))
        return QStringLiteral("1 row was already in your vault and was skipped.");
    return QString::number(count) + QStringLiteral(" rows were already in your vault and were skipped.");
}

QString AppLocalizationsEn::importErrorCannotCreateCategory(int row, const QString &categoryName) const
{
    // The row number is printed exactly as passed. Any offset for a header line has to be applied
    // before the call. The category name is wrapped in single quotes.
    return QStringLiteral("Row ") + QString::number(row) + QStringLiteral(": Could not create category '")
           + categoryName + QStringLiteral("'. ⚠️");
}

QString AppLocalizationsEn::importErrorGeneric(const QString &error) const
{
    return QStringLiteral("An unexpected error occurred while processing the file: ❌ ") + error;
}

QString AppLocalizationsEn::importErrorRowDbSave(int row, const QString &error) const
{
    return QStringLiteral("Row ") + QString::number(row) + QStringLiteral(": Error saving to database: ❌ ") + error;
}

QString AppLocalizationsEn::importErrorRowSkippedEmpty(int row) const
{
    return QStringLiteral("Row ") + QString::number(row)
           + QStringLiteral(": Skipped because it was completely empty. ⚠️");
}

QString AppLocalizationsEn::importErrorRowSkippedFormat(int row) const
{
    return QStringLiteral("Row ") + QString::number(row)
           + QStringLiteral(": Skipped due to incorrect format or missing columns. ⚠️");
}

QString AppLocalizationsEn::importErrorRowSkippedNotLogin(int row, const QString &itemType) const
{
    // The item type goes inside parentheses and single quotes. For example, row 4 with type "note"
    // gives "Row 4: Skipped because it is not a login (type 'note'). ⚠️".
    return QStringLiteral("Row ") + QString::number(row) + QStringLiteral(": Skipped because it is not a login (type '") + itemType + QStringLiteral("'). ⚠️");
}

QString AppLocalizationsEn::importProgress(int row, int total) const
{
    // Both numbers are plain decimal. For example, (3, 10) gives "Row 3 of 10". Nothing checks
    // that row is no greater than total.
    return QStringLiteral("Row ") + QString::number(row) + QStringLiteral(" of ") + QString::number(total);
}

QString AppLocalizationsEn::importingFromFile(const QString &fileName) const
{
    // The file name is wrapped in double quotes and followed by an ellipsis made of three dots.
    return QStringLiteral("Importing from \"") + fileName + QStringLiteral("\"...");
}

QString AppLocalizationsEn::importSuccessSummary(int imported, int total) const
{
    // For example, (2, 5) gives "2 of 5 passwords successfully imported. ✅" and (1, 1) gives "1 of
    // 1 password successfully imported. ✅".
    return QString::number(imported) + QStringLiteral(" of ") + passwordCount(total)
           + QStringLiteral(" successfully imported. ✅");
}

QString AppLocalizationsEn::restoredDeviceName(const QString &deviceName) const
{
    // For example, "laptop" gives "Restored Device (laptop) 📱".
    return QStringLiteral("Restored Device (") + deviceName + QStringLiteral(") 📱");
}

QString AppLocalizationsEn::restoreError(const QString &error) const
{
    return QStringLiteral("Error during restore: ❌ ") + error;
}

QString AppLocalizationsEn::saveError(const QString &error) const
{
    return QStringLiteral("Could not save changes: ❌ ") + error;
}

QString AppLocalizationsEn::settingsAutoLockSubtitleAfter(int minutes) const
{
    // The leading space belongs to the unit, so the number and the unit are joined without an
    // extra separator.
    const QString unit = usesOneForm(minutes) ? QStringLiteral(" minute") : QStringLiteral(" minutes");
    // If usesOneForm(5) is false, 5 gives "After 5 minutes ⏱️". The emoji is preceded by its own
    // space.
    return QStringLiteral("After ") + QString::number(minutes) + unit + QStringLiteral(" ⏱️");
}

QString AppLocalizationsEn::vaultCreationError(const QString &error) const
{
    return QStringLiteral("Could not create vault: ❌ ") + error;
}

QString AppLocalizationsEn::syncPinMismatchError() const
{
    // This is a full instruction with no marker. It says nothing was sent, so it must stay tied to
    // a case where no request was made.
    return QStringLiteral("The server's certificate does not match the pin in the sync link. Nothing was sent. Ask the server's owner for a new sync link.");
}

QString AppLocalizationsEn::syncLinkInvalidError() const
{
    // This pairs with syncPinMismatchError. This one is about the link text itself, while that one
    // is about the server's certificate.
    return QStringLiteral("This sync link is incomplete or damaged. Copy the whole line the server printed.");
}

QString AppLocalizationsEn::dialogUnlinkButton() const
{
    return QStringLiteral("Unlink");
}

QString AppLocalizationsEn::unlinkSuccessMessage() const
{
    return QStringLiteral("This vault no longer syncs. Its entries stay on this computer.");
}

QString AppLocalizationsEn::settingsSyncTokenSubtitleSyncsWith(const QString &origin) const
{
    return QStringLiteral("Token saved ✅ · syncs with ") + origin;
}

QString AppLocalizationsEn::apiCommunicationError() const
{
    return QStringLiteral("Error communicating with the server.");
}

QString AppLocalizationsEn::exportSaveDialogTitle() const
{
    return QStringLiteral("Save password export");
}

QString AppLocalizationsEn::missingLocalSetupData() const
{
    return QStringLiteral("No local setup data found.");
}

QString AppLocalizationsEn::remoteWipeMessage() const
{
    return QStringLiteral("This device has been unlinked. Deleting local data...");
}

QString AppLocalizationsEn::settingsVersionLoading() const
{
    return QStringLiteral("Loading version...");
}

QString AppLocalizationsEn::settingsVersionUnavailable() const
{
    return QStringLiteral("Could not get the version");
}

QString AppLocalizationsEn::syncCompletedMessage() const
{
    return QStringLiteral("Synchronization completed.");
}

QString AppLocalizationsEn::syncMissingTokenMessage() const
{
    return QStringLiteral("The token or the device ID is missing.");
}

QString AppLocalizationsEn::updateLaterButton() const
{
    // The two update buttons are written entirely in capitals in the literal itself, not by any
    // styling.
    return QStringLiteral("LATER");
}

QString AppLocalizationsEn::updateNowButton() const
{
    return QStringLiteral("UPDATE");
}

QString AppLocalizationsEn::autoTypeErrorMessage(const QString &error) const
{
    return QStringLiteral("Auto-Type error: ") + error;
}

QString AppLocalizationsEn::autoTypeStartErrorMessage(const QString &error) const
{
    // The error is appended after ": " with nothing after it, so the message has no final
    // punctuation of its own.
    return QStringLiteral("Could not start the Auto-Type helper program: ") + error;
}

QString AppLocalizationsEn::loadDataErrorMessage(const QString &error) const
{
    return QStringLiteral("Error loading data: ") + error;
}

QString AppLocalizationsEn::primaryDeviceName(const QString &operatingSystem) const
{
    // The operating system name goes inside parentheses. For example, "Linux" gives "Main Device
    // (Linux)".
    return QStringLiteral("Main Device (") + operatingSystem + QStringLiteral(")");
}

QString AppLocalizationsEn::settingsVersionText(const QString &version, const QString &buildNumber) const
{
    // For example, ("1.2", "7") gives "Version 1.2 (Build 7)". Both values are used as strings, so
    // any format works.
    return QStringLiteral("Version ") + version + QStringLiteral(" (Build ") + buildNumber + QStringLiteral(")");
}

QString AppLocalizationsEn::syncErrorMessage(const QString &error) const
{
    return QStringLiteral("Synchronization error: ") + error;
}

QString AppLocalizationsEn::updateAvailableMessage(const QString &version) const
{
    // The version is inserted after "New version " exactly as passed. Any "v" prefix has to be
    // part of the argument.
    return QStringLiteral("New version ") + version + QStringLiteral(" available! Updating is recommended.");
}

// rare failure texts

QString AppLocalizationsEn::decryptFailedText() const
{
    // This is a complete text with its own "Error:" prefix, unlike the lowercase failure fragments
    // that follow it.
    return QStringLiteral("Error: could not decrypt");
}

QString AppLocalizationsEn::failureEntryMissingCredentials() const
{
    // This and the other lowercase texts without a final period are worded as fragments. They read
    // as the tail of a sentence such as the one errorGeneric builds.
    return QStringLiteral("the entry's username or password is missing");
}

QString AppLocalizationsEn::failureScreenClosed() const
{
    return QStringLiteral("the screen is no longer open");
}

QString AppLocalizationsEn::failureRandomUnavailable() const
{
    // This one is capitalised and has no period, so it sits between the fragment style and the
    // full-sentence style.
    return QStringLiteral("The secure random number generator is not available");
}

QString AppLocalizationsEn::failureDigestFailed() const
{
    return QStringLiteral("OpenSSL error while computing SHA-256");
}

QString AppLocalizationsEn::failureEncryptFailed() const
{
    return QStringLiteral("OpenSSL error while encrypting");
}

QString AppLocalizationsEn::failureTextTooLong() const
{
    // These three short texts have no trailing period, like failureRandomUnavailable.
    return QStringLiteral("Text too long to encrypt");
}

QString AppLocalizationsEn::failureInvalidKeyLength() const
{
    return QStringLiteral("Invalid key length");
}

QString AppLocalizationsEn::failureSettingsNotSaved() const
{
    return QStringLiteral("The settings could not be saved.");
}

QString AppLocalizationsEn::failureSyncLinkNotSaved() const
{
    return QStringLiteral("The sync link could not be saved.");
}

QString AppLocalizationsEn::failureApiTokenNotSaved() const
{
    return QStringLiteral("The API token could not be saved.");
}

QString AppLocalizationsEn::failureSyncMarkNotSaved() const
{
    return QStringLiteral("The synchronization mark could not be saved.");
}

QString AppLocalizationsEn::failureServiceSaltNotBase64() const
{
    // This is a full sentence ending in a period. The encoding is named as Base64 in the text
    // itself.
    return QStringLiteral("The vault's salt from the service is not Base64.");
}

QString AppLocalizationsEn::failureDatabaseNotOpen() const
{
    return QStringLiteral("the database is not open");
}

QString AppLocalizationsEn::failureCategoryWithoutName() const
{
    return QStringLiteral("a category has no name");
}

QString AppLocalizationsEn::failureUnknown() const
{
    return QStringLiteral("unknown error");
}

QString AppLocalizationsEn::failureNullField(const QString &field, const QString &entryId) const
{
    // The field name is wrapped in single quotes, the entry id is left bare, and "NULL" stays in
    // capitals. For example, ("password", "42") gives "field 'password' of entry 42 is NULL".
    return QStringLiteral("field '") + field + QStringLiteral("' of entry ") + entryId + QStringLiteral(" is NULL");
}

QString AppLocalizationsEn::failureStoredValueNotBase64(const QString &key) const
{
    // The key is inserted between "The stored " and " is not valid Base64.", so it has to read as
    // a noun phrase.
    return QStringLiteral("The stored ") + key + QStringLiteral(" is not valid Base64.");
}

QString AppLocalizationsEn::failureSettingsNotCleared(const QString &path) const
{
    // The path comes last, after a colon, so a long path does not split the sentence.
    return QStringLiteral("The settings file could not be cleared: ") + path;
}

QString AppLocalizationsEn::apiErrorRequestNotProcessed() const
{
    // In this API error group the emoji comes first, not last, which sets these texts apart from
    // the marker-at-end style above.
    return QStringLiteral("⚠️ Could not process the request. Please try again later.");
}

QString AppLocalizationsEn::apiErrorIdentityNotVerified() const
{
    return QStringLiteral("🔒 Could not verify your identity. Please ensure your credentials are correct and try again.");
}

QString AppLocalizationsEn::apiErrorNoPermission() const
{
    return QStringLiteral("🚫 You do not have permissions to perform this action.");
}

QString AppLocalizationsEn::apiErrorDataConflict() const
{
    return QStringLiteral("🔄 A data conflict has been detected. Please try syncing again to resolve it.");
}

QString AppLocalizationsEn::apiErrorDeviceNotAdded() const
{
    return QStringLiteral("🤔 This device cannot be added. It may already be associated with an account.");
}

QString AppLocalizationsEn::apiErrorServerProblem() const
{
    return QStringLiteral("☁️ We encountered a problem on our end while processing your request. Please try again in a few moments.");
}

QString AppLocalizationsEn::apiErrorUnexpected() const
{
    return QStringLiteral("🌐 An unexpected communication error occurred. Please check your connection and try again.");
}

QString AppLocalizationsEn::configurationDataNotFound() const
{
    // This is the short form of errorLoginConfigNotFound, with no setup advice and no ❌.
    return QStringLiteral("Configuration data not found.");
}

QString AppLocalizationsEn::loginFailedPlain(const QString &error) const
{
    // This is the same sentence as errorLoginFailed but without the ❌ marker.
    return QStringLiteral("Login failed: ") + error;
}

// one-time codes

QString AppLocalizationsEn::oneTimeCodeLabel() const
{
    return QStringLiteral("One-time code");
}

QString AppLocalizationsEn::oneTimeCodeSecretLabel() const
{
    return QStringLiteral("One-time code secret (optional)");
}

QString AppLocalizationsEn::oneTimeCodeInvalidSecret() const
{
    return QStringLiteral("The one-time code secret is not valid. Enter the Base32 key or an otpauth://totp/ link. ❌");
}

QString AppLocalizationsEn::oneTimeCodeReadQrTooltip() const
{
    return QStringLiteral("Read QR code from image");
}

QString AppLocalizationsEn::oneTimeCodeQrNotFound() const
{
    return QStringLiteral("No one-time code QR code was found in this image. ❌");
}

QString AppLocalizationsEn::oneTimeCodeMarkText() const
{
    return QStringLiteral("Has a one-time code");
}

// command line

QString AppLocalizationsEn::cliMasterPasswordPrompt() const
{
    // Each prompt ends in ": " with no newline, so whatever the user types appears on the same
    // line after a space.
    return QStringLiteral("Master password: ");
}

QString AppLocalizationsEn::cliRepeatMasterPasswordPrompt() const
{
    return QStringLiteral("Repeat the master password: ");
}

QString AppLocalizationsEn::cliEntryPasswordPrompt() const
{
    return QStringLiteral("Password of the entry: ");
}

QString AppLocalizationsEn::cliNoTerminal() const
{
    // The flag --password-stdin is quoted literally. If the command-line option is renamed, this
    // text must follow.
    return QStringLiteral("There is no terminal to ask for the password. Use --password-stdin. ❌");
}

QString AppLocalizationsEn::cliNoPasswordOnStdin() const
{
    return QStringLiteral("No password was given on standard input. ❌");
}

QString AppLocalizationsEn::cliNoVault() const
{
    // The command is wrapped in typographic quotes, “ and ”, not ASCII quotes.
    return QStringLiteral("There is no vault on this computer yet. Create one with “quarnel-vault-cli init”. ❌");
}

QString AppLocalizationsEn::cliVaultExists() const
{
    return QStringLiteral("A vault already exists on this computer. Nothing was changed. ❌");
}

QString AppLocalizationsEn::cliVaultCreated() const
{
    return QStringLiteral("Vault created. ✅");
}

QString AppLocalizationsEn::cliEntrySaved() const
{
    return QStringLiteral("Entry saved. ✅");
}

QString AppLocalizationsEn::cliEntryDeleted() const
{
    return QStringLiteral("Entry deleted. ✅");
}

QString AppLocalizationsEn::cliNothingToChange() const
{
    return QStringLiteral("Nothing to change: name at least one field to edit. ❌");
}

QString AppLocalizationsEn::cliEntryNotFound(const QString &entry) const
{
    // The entry text is placed between typographic quotes exactly as given.
    return QStringLiteral("No entry matches “") + entry + QStringLiteral("”. ❌");
}

QString AppLocalizationsEn::cliEntryAmbiguous(const QString &entry) const
{
    // The text ends in a colon and holds no list, so the matching uuids have to be written after
    // it.
    return QStringLiteral("Several entries match “") + entry + QStringLiteral("”. Name one of these by its uuid:");
}

QString AppLocalizationsEn::cliEntryHasNoOneTimeCode(const QString &entry) const
{
    return QStringLiteral("The entry “") + entry + QStringLiteral("” has no one-time code. ❌");
}

QString AppLocalizationsEn::cliCategoryNotFound(const QString &categoryName) const
{
    return QStringLiteral("There is no category named “") + categoryName + QStringLiteral("”. ❌");
}

QString AppLocalizationsEn::cliSettingsDamaged(const QString &path) const
{
    // The path where the file was set aside is placed in the middle of the sentence, between the
    // two clauses.
    return QStringLiteral("The settings file could not be read and was set aside as ") + path + QStringLiteral(". The vault cannot be opened until it is repaired. ❌");
}

QString AppLocalizationsEn::cliFileExists(const QString &path) const
{
    // The path opens the sentence with no prefix. For example, "out.csv" gives "out.csv already
    // exists. Choose another file or remove it first. ❌".
    return path + QStringLiteral(" already exists. Choose another file or remove it first. ❌");
}
