#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

// The sync service's address is fixed when the program is built.
#ifndef QUARNEL_SYNC_BASE_URL
#define QUARNEL_SYNC_BASE_URL "https://localhost:8443"
#endif

// The catalogue of every text the screens show, in one language. Texts
// without arguments are constant properties and texts with arguments are
// invokable functions, both named by their key, so C++ and the views read
// them the same way. Each language is a subclass in app_localizations_<code>.
class AppLocalizations : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString addButtonTooltip READ addButtonTooltip CONSTANT)
    Q_PROPERTY(QString addPasswordDialogTitle READ addPasswordDialogTitle CONSTANT)
    Q_PROPERTY(QString apiTokenLabel READ apiTokenLabel CONSTANT)
    Q_PROPERTY(QString biometricPrompt READ biometricPrompt CONSTANT)
    Q_PROPERTY(QString biometricsDisabledMessage READ biometricsDisabledMessage CONSTANT)
    Q_PROPERTY(QString biometricsEnabledMessage READ biometricsEnabledMessage CONSTANT)
    Q_PROPERTY(QString biometricUnlockTooltip READ biometricUnlockTooltip CONSTANT)
    Q_PROPERTY(QString cancelButton READ cancelButton CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString categoryFilterAll READ categoryFilterAll CONSTANT)
    Q_PROPERTY(QString categotyText READ categotyText CONSTANT)
    Q_PROPERTY(QString clearSearchButtonTooltip READ clearSearchButtonTooltip CONSTANT)
    Q_PROPERTY(QString closeText READ closeText CONSTANT)
    Q_PROPERTY(QString cloudConnectSuccessMessage READ cloudConnectSuccessMessage CONSTANT)
    Q_PROPERTY(QString confirmDeletionTitle READ confirmDeletionTitle CONSTANT)
    Q_PROPERTY(QString confirmMasterPassword READ confirmMasterPassword CONSTANT)
    Q_PROPERTY(QString confirmPasswordLabel READ confirmPasswordLabel CONSTANT)
    Q_PROPERTY(QString copyText READ copyText CONSTANT)
    Q_PROPERTY(QString createdText READ createdText CONSTANT)
    Q_PROPERTY(QString createNewVaultButton READ createNewVaultButton CONSTANT)
    Q_PROPERTY(QString deleteCategoryDialogTitle READ deleteCategoryDialogTitle CONSTANT)
    Q_PROPERTY(QString deleteText READ deleteText CONSTANT)
    Q_PROPERTY(QString detailsText READ detailsText CONSTANT)
    Q_PROPERTY(QString dialogApiTokenHint READ dialogApiTokenHint CONSTANT)
    Q_PROPERTY(QString dialogApiTokenLabel READ dialogApiTokenLabel CONSTANT)
    Q_PROPERTY(QString dialogApiTokenTitle READ dialogApiTokenTitle CONSTANT)
    Q_PROPERTY(QString dialogAuthForBiometrics READ dialogAuthForBiometrics CONSTANT)
    Q_PROPERTY(QString dialogCloseAndWipeButton READ dialogCloseAndWipeButton CONSTANT)
    Q_PROPERTY(QString dialogCloseVaultContent READ dialogCloseVaultContent CONSTANT)
    Q_PROPERTY(QString dialogCloseVaultTitle READ dialogCloseVaultTitle CONSTANT)
    Q_PROPERTY(QString dialogConfirmButton READ dialogConfirmButton CONSTANT)
    Q_PROPERTY(QString dialogConnectAndSaveButton READ dialogConnectAndSaveButton CONSTANT)
    Q_PROPERTY(QString dialogEnableButton READ dialogEnableButton CONSTANT)
    Q_PROPERTY(QString dialogExportWarningContent READ dialogExportWarningContent CONSTANT)
    Q_PROPERTY(QString dialogExportWarningTitle READ dialogExportWarningTitle CONSTANT)
    Q_PROPERTY(QString dialogIncorrectMasterPassword READ dialogIncorrectMasterPassword CONSTANT)
    Q_PROPERTY(QString dialogUnderstoodExportButton READ dialogUnderstoodExportButton CONSTANT)
    Q_PROPERTY(QString editPasswordDialogTitle READ editPasswordDialogTitle CONSTANT)
    Q_PROPERTY(QString editText READ editText CONSTANT)
    Q_PROPERTY(QString enableBiometricsDialogContent READ enableBiometricsDialogContent CONSTANT)
    Q_PROPERTY(QString enableBiometricsDialogNotNow READ enableBiometricsDialogNotNow CONSTANT)
    Q_PROPERTY(QString enableBiometricsDialogTitle READ enableBiometricsDialogTitle CONSTANT)
    Q_PROPERTY(QString enableBiometricsDialogYesEnable READ enableBiometricsDialogYesEnable CONSTANT)
    Q_PROPERTY(QString errorEmptyPassword READ errorEmptyPassword CONSTANT)
    Q_PROPERTY(QString errorIncorrectMasterPassword READ errorIncorrectMasterPassword CONSTANT)
    Q_PROPERTY(QString errorLoginConfigNotFound READ errorLoginConfigNotFound CONSTANT)
    Q_PROPERTY(QString exportSuccessMessage READ exportSuccessMessage CONSTANT)
    Q_PROPERTY(QString exportVaultConfirm READ exportVaultConfirm CONSTANT)
    Q_PROPERTY(QString fiveMinute READ fiveMinute CONSTANT)
    Q_PROPERTY(QString generatePasswordText READ generatePasswordText CONSTANT)
    Q_PROPERTY(QString goBackButton READ goBackButton CONSTANT)
    Q_PROPERTY(QString hideShowText READ hideShowText CONSTANT)
    Q_PROPERTY(QString homeScreenTitle READ homeScreenTitle CONSTANT)
    Q_PROPERTY(QString importAnotherFileButton READ importAnotherFileButton CONSTANT)
    Q_PROPERTY(QString importBackToSettingsButton READ importBackToSettingsButton CONSTANT)
    Q_PROPERTY(QString importCompletedTitle READ importCompletedTitle CONSTANT)
    Q_PROPERTY(QString importCsvFormatInstructions READ importCsvFormatInstructions CONSTANT)
    Q_PROPERTY(QString importCsvFormatTitle READ importCsvFormatTitle CONSTANT)
    Q_PROPERTY(QString importDefaultSiteName READ importDefaultSiteName CONSTANT)
    Q_PROPERTY(QString importDetailsAndErrors READ importDetailsAndErrors CONSTANT)
    Q_PROPERTY(QString importErrorCsvCompletelyEmpty READ importErrorCsvCompletelyEmpty CONSTANT)
    Q_PROPERTY(QString importErrorCsvEmptyOrHeaderOnly READ importErrorCsvEmptyOrHeaderOnly CONSTANT)
    Q_PROPERTY(QString importErrorMissingRequiredColumns READ importErrorMissingRequiredColumns CONSTANT)
    Q_PROPERTY(QString importPasswordsTitle READ importPasswordsTitle CONSTANT)
    Q_PROPERTY(QString importUnexpectedError READ importUnexpectedError CONSTANT)
    Q_PROPERTY(QString invalidCloudDataError READ invalidCloudDataError CONSTANT)
    Q_PROPERTY(QString loginScreenTitle READ loginScreenTitle CONSTANT)
    Q_PROPERTY(QString mandatoryFieldMessage READ mandatoryFieldMessage CONSTANT)
    Q_PROPERTY(QString masterPasswordHint READ masterPasswordHint CONSTANT)
    Q_PROPERTY(QString masterPasswordLabel READ masterPasswordLabel CONSTANT)
    Q_PROPERTY(QString missingConfigData READ missingConfigData CONSTANT)
    Q_PROPERTY(QString modifiedText READ modifiedText CONSTANT)
    Q_PROPERTY(QString nameText READ nameText CONSTANT)
    Q_PROPERTY(QString never READ never CONSTANT)
    Q_PROPERTY(QString newCategory READ newCategory CONSTANT)
    Q_PROPERTY(QString newPassword READ newPassword CONSTANT)
    Q_PROPERTY(QString noCategoriesCreated READ noCategoriesCreated CONSTANT)
    Q_PROPERTY(QString noCategotyText READ noCategotyText CONSTANT)
    Q_PROPERTY(QString noPasswordsSaved READ noPasswordsSaved CONSTANT)
    Q_PROPERTY(QString noResultsFound READ noResultsFound CONSTANT)
    Q_PROPERTY(QString notesLabelText READ notesLabelText CONSTANT)
    Q_PROPERTY(QString notesText READ notesText CONSTANT)
    Q_PROPERTY(QString oneMinute READ oneMinute CONSTANT)
    Q_PROPERTY(QString passwordCopiedText READ passwordCopiedText CONSTANT)
    Q_PROPERTY(QString passwordEntryNoSite READ passwordEntryNoSite CONSTANT)
    Q_PROPERTY(QString passwordsDoNotMatchError READ passwordsDoNotMatchError CONSTANT)
    Q_PROPERTY(QString passwordText READ passwordText CONSTANT)
    Q_PROPERTY(QString pleaseFillAllFieldsError READ pleaseFillAllFieldsError CONSTANT)
    Q_PROPERTY(QString renameCategoryDialogTitle READ renameCategoryDialogTitle CONSTANT)
    Q_PROPERTY(QString renameTooltip READ renameTooltip CONSTANT)
    Q_PROPERTY(QString restoreAndSyncButton READ restoreAndSyncButton CONSTANT)
    Q_PROPERTY(QString restoreScreenDescription READ restoreScreenDescription CONSTANT)
    Q_PROPERTY(QString restoreScreenTitle READ restoreScreenTitle CONSTANT)
    Q_PROPERTY(QString restoreVaultButton READ restoreVaultButton CONSTANT)
    Q_PROPERTY(QString save READ save CONSTANT)
    Q_PROPERTY(QString saveAndContinueButton READ saveAndContinueButton CONSTANT)
    Q_PROPERTY(QString searchBySiteHint READ searchBySiteHint CONSTANT)
    Q_PROPERTY(QString selectCsvFileButton READ selectCsvFileButton CONSTANT)
    Q_PROPERTY(QString settingsAutoLock READ settingsAutoLock CONSTANT)
    Q_PROPERTY(QString settingsBiometricUnlock READ settingsBiometricUnlock CONSTANT)
    Q_PROPERTY(QString settingsBiometricUnlockSubtitle READ settingsBiometricUnlockSubtitle CONSTANT)
    Q_PROPERTY(QString settingsButtonTooltip READ settingsButtonTooltip CONSTANT)
    Q_PROPERTY(QString settingsCloseAndResetVault READ settingsCloseAndResetVault CONSTANT)
    Q_PROPERTY(QString settingsExportVault READ settingsExportVault CONSTANT)
    Q_PROPERTY(QString settingsExportVaultSubtitle READ settingsExportVaultSubtitle CONSTANT)
    Q_PROPERTY(QString settingsImportFromCsv READ settingsImportFromCsv CONSTANT)
    Q_PROPERTY(QString settingsImportFromCsvSubtitle READ settingsImportFromCsvSubtitle CONSTANT)
    Q_PROPERTY(QString settingsLockApp READ settingsLockApp CONSTANT)
    Q_PROPERTY(QString settingsLockAppSubtitle READ settingsLockAppSubtitle CONSTANT)
    Q_PROPERTY(QString settingsManageCategories READ settingsManageCategories CONSTANT)
    Q_PROPERTY(QString settingsManageCategoriesSubtitle READ settingsManageCategoriesSubtitle CONSTANT)
    Q_PROPERTY(QString settingsSyncToken READ settingsSyncToken CONSTANT)
    Q_PROPERTY(QString settingsSyncTokenSubtitleLoading READ settingsSyncTokenSubtitleLoading CONSTANT)
    Q_PROPERTY(QString settingsSyncTokenSubtitleNotConfigured READ settingsSyncTokenSubtitleNotConfigured CONSTANT)
    Q_PROPERTY(QString settingsSyncTokenSubtitleSaved READ settingsSyncTokenSubtitleSaved CONSTANT)
    Q_PROPERTY(QString setupScreenDescription READ setupScreenDescription CONSTANT)
    Q_PROPERTY(QString setupScreenTitle READ setupScreenTitle CONSTANT)
    Q_PROPERTY(QString strengthGood READ strengthGood CONSTANT)
    Q_PROPERTY(QString strengthStrong READ strengthStrong CONSTANT)
    Q_PROPERTY(QString strengthVeryWeak READ strengthVeryWeak CONSTANT)
    Q_PROPERTY(QString strengthWeak READ strengthWeak CONSTANT)
    Q_PROPERTY(QString syncButtonTooltip READ syncButtonTooltip CONSTANT)
    Q_PROPERTY(QString syncingMessage READ syncingMessage CONSTANT)
    Q_PROPERTY(QString tenMinute READ tenMinute CONSTANT)
    Q_PROPERTY(QString threeMinute READ threeMinute CONSTANT)
    Q_PROPERTY(QString unlockButton READ unlockButton CONSTANT)
    Q_PROPERTY(QString urlOptional READ urlOptional CONSTANT)
    Q_PROPERTY(QString urlText READ urlText CONSTANT)
    Q_PROPERTY(QString usernameOrEmail READ usernameOrEmail CONSTANT)
    Q_PROPERTY(QString userText READ userText CONSTANT)
    Q_PROPERTY(QString welcomeSubtitle READ welcomeSubtitle CONSTANT)
    Q_PROPERTY(QString welcomeTitle READ welcomeTitle CONSTANT)

public:
    ~AppLocalizations() override;

    // The two-letter code of the language; it also picks the plural rules.
    QString localeName() const { return m_localeName; }

    // The catalogue of the current language; English until another is set.
    // Never null. For the UI thread only.
    static AppLocalizations *of();
    // Makes `catalogue` the current one (null means English again). The
    // previous catalogue is destroyed, so nothing may keep it past this call.
    static void setCurrent(std::unique_ptr<AppLocalizations> catalogue);

    // Picks the language the application shows ("en" or "es") from the
    // system's preferred locales, best first ("es-MX", "es_MX", "de-DE"...).
    static QString resolveLanguage(const QStringList &preferredLocales);

    virtual QString addButtonTooltip() const = 0;
    virtual QString addPasswordDialogTitle() const = 0;
    virtual QString apiTokenLabel() const = 0;
    virtual QString biometricPrompt() const = 0;
    virtual QString biometricsDisabledMessage() const = 0;
    virtual QString biometricsEnabledMessage() const = 0;
    virtual QString biometricUnlockTooltip() const = 0;
    virtual QString cancelButton() const = 0;
    virtual QString cancelText() const = 0;
    virtual QString categoryFilterAll() const = 0;
    virtual QString categotyText() const = 0;
    virtual QString clearSearchButtonTooltip() const = 0;
    virtual QString closeText() const = 0;
    virtual QString cloudConnectSuccessMessage() const = 0;
    virtual QString confirmDeletionTitle() const = 0;
    virtual QString confirmMasterPassword() const = 0;
    virtual QString confirmPasswordLabel() const = 0;
    virtual QString copyText() const = 0;
    virtual QString createdText() const = 0;
    virtual QString createNewVaultButton() const = 0;
    virtual QString deleteCategoryDialogTitle() const = 0;
    virtual QString deleteText() const = 0;
    virtual QString detailsText() const = 0;
    virtual QString dialogApiTokenHint() const = 0;
    virtual QString dialogApiTokenLabel() const = 0;
    virtual QString dialogApiTokenTitle() const = 0;
    virtual QString dialogAuthForBiometrics() const = 0;
    virtual QString dialogCloseAndWipeButton() const = 0;
    virtual QString dialogCloseVaultContent() const = 0;
    virtual QString dialogCloseVaultTitle() const = 0;
    virtual QString dialogConfirmButton() const = 0;
    virtual QString dialogConnectAndSaveButton() const = 0;
    virtual QString dialogEnableButton() const = 0;
    virtual QString dialogExportWarningContent() const = 0;
    virtual QString dialogExportWarningTitle() const = 0;
    virtual QString dialogIncorrectMasterPassword() const = 0;
    virtual QString dialogUnderstoodExportButton() const = 0;
    virtual QString editPasswordDialogTitle() const = 0;
    virtual QString editText() const = 0;
    virtual QString enableBiometricsDialogContent() const = 0;
    virtual QString enableBiometricsDialogNotNow() const = 0;
    virtual QString enableBiometricsDialogTitle() const = 0;
    virtual QString enableBiometricsDialogYesEnable() const = 0;
    virtual QString errorEmptyPassword() const = 0;
    virtual QString errorIncorrectMasterPassword() const = 0;
    virtual QString errorLoginConfigNotFound() const = 0;
    virtual QString exportSuccessMessage() const = 0;
    virtual QString exportVaultConfirm() const = 0;
    virtual QString fiveMinute() const = 0;
    virtual QString generatePasswordText() const = 0;
    virtual QString goBackButton() const = 0;
    virtual QString hideShowText() const = 0;
    virtual QString homeScreenTitle() const = 0;
    virtual QString importAnotherFileButton() const = 0;
    virtual QString importBackToSettingsButton() const = 0;
    virtual QString importCompletedTitle() const = 0;
    virtual QString importCsvFormatInstructions() const = 0;
    virtual QString importCsvFormatTitle() const = 0;
    virtual QString importDefaultSiteName() const = 0;
    virtual QString importDetailsAndErrors() const = 0;
    virtual QString importErrorCsvCompletelyEmpty() const = 0;
    virtual QString importErrorCsvEmptyOrHeaderOnly() const = 0;
    virtual QString importErrorMissingRequiredColumns() const = 0;
    virtual QString importPasswordsTitle() const = 0;
    virtual QString importUnexpectedError() const = 0;
    virtual QString invalidCloudDataError() const = 0;
    virtual QString loginScreenTitle() const = 0;
    virtual QString mandatoryFieldMessage() const = 0;
    virtual QString masterPasswordHint() const = 0;
    virtual QString masterPasswordLabel() const = 0;
    virtual QString missingConfigData() const = 0;
    virtual QString modifiedText() const = 0;
    virtual QString nameText() const = 0;
    virtual QString never() const = 0;
    virtual QString newCategory() const = 0;
    virtual QString newPassword() const = 0;
    virtual QString noCategoriesCreated() const = 0;
    virtual QString noCategotyText() const = 0;
    virtual QString noPasswordsSaved() const = 0;
    virtual QString noResultsFound() const = 0;
    virtual QString notesLabelText() const = 0;
    virtual QString notesText() const = 0;
    virtual QString oneMinute() const = 0;
    virtual QString passwordCopiedText() const = 0;
    virtual QString passwordEntryNoSite() const = 0;
    virtual QString passwordsDoNotMatchError() const = 0;
    virtual QString passwordText() const = 0;
    virtual QString pleaseFillAllFieldsError() const = 0;
    virtual QString renameCategoryDialogTitle() const = 0;
    virtual QString renameTooltip() const = 0;
    virtual QString restoreAndSyncButton() const = 0;
    virtual QString restoreScreenDescription() const = 0;
    virtual QString restoreScreenTitle() const = 0;
    virtual QString restoreVaultButton() const = 0;
    virtual QString save() const = 0;
    virtual QString saveAndContinueButton() const = 0;
    virtual QString searchBySiteHint() const = 0;
    virtual QString selectCsvFileButton() const = 0;
    virtual QString settingsAutoLock() const = 0;
    virtual QString settingsBiometricUnlock() const = 0;
    virtual QString settingsBiometricUnlockSubtitle() const = 0;
    virtual QString settingsButtonTooltip() const = 0;
    virtual QString settingsCloseAndResetVault() const = 0;
    virtual QString settingsExportVault() const = 0;
    virtual QString settingsExportVaultSubtitle() const = 0;
    virtual QString settingsImportFromCsv() const = 0;
    virtual QString settingsImportFromCsvSubtitle() const = 0;
    virtual QString settingsLockApp() const = 0;
    virtual QString settingsLockAppSubtitle() const = 0;
    virtual QString settingsManageCategories() const = 0;
    virtual QString settingsManageCategoriesSubtitle() const = 0;
    virtual QString settingsSyncToken() const = 0;
    virtual QString settingsSyncTokenSubtitleLoading() const = 0;
    virtual QString settingsSyncTokenSubtitleNotConfigured() const = 0;
    virtual QString settingsSyncTokenSubtitleSaved() const = 0;
    virtual QString setupScreenDescription() const = 0;
    virtual QString setupScreenTitle() const = 0;
    virtual QString strengthGood() const = 0;
    virtual QString strengthStrong() const = 0;
    virtual QString strengthVeryWeak() const = 0;
    virtual QString strengthWeak() const = 0;
    virtual QString syncButtonTooltip() const = 0;
    virtual QString syncingMessage() const = 0;
    virtual QString tenMinute() const = 0;
    virtual QString threeMinute() const = 0;
    virtual QString unlockButton() const = 0;
    virtual QString urlOptional() const = 0;
    virtual QString urlText() const = 0;
    virtual QString usernameOrEmail() const = 0;
    virtual QString userText() const = 0;
    virtual QString welcomeSubtitle() const = 0;
    virtual QString welcomeTitle() const = 0;

    Q_INVOKABLE virtual QString closeVaultErrorMessage(const QString &error) const = 0;
    Q_INVOKABLE virtual QString cloudConnectErrorMessage(const QString &error) const = 0;
    Q_INVOKABLE virtual QString confirmDeletionText(const QString &site) const = 0;
    Q_INVOKABLE virtual QString deleteCategoryDialogContent(const QString &categoryName) const = 0;
    Q_INVOKABLE virtual QString errorGeneric(const QString &error) const = 0;
    Q_INVOKABLE virtual QString errorLoadingCategories(const QString &error) const = 0;
    Q_INVOKABLE virtual QString errorLoginFailed(const QString &error) const = 0;
    Q_INVOKABLE virtual QString exportErrorMessage(const QString &error) const = 0;
    Q_INVOKABLE virtual QString homePasswordsSubtitle(int shown, int total) const = 0;
    Q_INVOKABLE virtual QString importErrorCannotCreateCategory(int row, const QString &categoryName) const = 0;
    Q_INVOKABLE virtual QString importErrorGeneric(const QString &error) const = 0;
    Q_INVOKABLE virtual QString importErrorRowDbSave(int row, const QString &error) const = 0;
    Q_INVOKABLE virtual QString importErrorRowSkippedEmpty(int row) const = 0;
    Q_INVOKABLE virtual QString importErrorRowSkippedFormat(int row) const = 0;
    Q_INVOKABLE virtual QString importErrorRowSkippedNotLogin(int row, const QString &itemType) const = 0;
    Q_INVOKABLE virtual QString importProgress(int row, int total) const = 0;
    Q_INVOKABLE virtual QString importingFromFile(const QString &fileName) const = 0;
    Q_INVOKABLE virtual QString importSuccessSummary(int imported, int total) const = 0;
    Q_INVOKABLE virtual QString restoredDeviceName(const QString &deviceName) const = 0;
    Q_INVOKABLE virtual QString restoreError(const QString &error) const = 0;
    Q_INVOKABLE virtual QString saveError(const QString &error) const = 0;
    Q_INVOKABLE virtual QString settingsAutoLockSubtitleAfter(int minutes) const = 0;
    Q_INVOKABLE virtual QString vaultCreationError(const QString &error) const = 0;
protected:
    explicit AppLocalizations(QString localeName);

    // Whether `count` takes the singular ("one") form in this language for an
    // entry with no text of its own for that exact number.
    bool usesOneForm(int count) const;

private:
    QString m_localeName;
};

// A new catalogue for the locale's language (country and script ignored).
// Throws AppError for a language outside de, en, es, fr, ja, pt.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale);

// The loader the application shell asks for a catalogue; it loads at once,
// without touching any file.
class AppLocalizationsDelegate
{
public:
    static bool isSupported(const QLocale &locale);
    static std::unique_ptr<AppLocalizations> load(const QLocale &locale);
};
