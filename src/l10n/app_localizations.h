/*
 * Declares the abstract catalogue of every displayed text, one subclass per language, plus the
 * free factory and the delegate that build a catalogue from a QLocale. Fixed texts are pure
 * virtual getters exposed as read-only properties and texts with arguments are pure virtual
 * Q_INVOKABLE methods, so the meta-object system reaches both by key name. Every property shares
 * the single languageChanged notifier, so one emission signals a change for every text. Callers
 * keep the object of() returns and switch language through setCurrent(); subclasses choose plural
 * forms with usesOneForm(), which reads the stored locale name.
 */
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
// The catalogue that of() hands out stays the same object for the whole run
// and changes language in place; every text notifies through languageChanged.
class AppLocalizations : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString localeName READ localeName NOTIFY languageChanged)
    Q_PROPERTY(QString addButtonTooltip READ addButtonTooltip NOTIFY languageChanged)
    Q_PROPERTY(QString addPasswordDialogTitle READ addPasswordDialogTitle NOTIFY languageChanged)
    Q_PROPERTY(QString apiTokenLabel READ apiTokenLabel NOTIFY languageChanged)
    Q_PROPERTY(QString biometricPrompt READ biometricPrompt NOTIFY languageChanged)
    Q_PROPERTY(QString biometricsDisabledMessage READ biometricsDisabledMessage NOTIFY languageChanged)
    Q_PROPERTY(QString biometricsEnabledMessage READ biometricsEnabledMessage NOTIFY languageChanged)
    Q_PROPERTY(QString biometricUnlockTooltip READ biometricUnlockTooltip NOTIFY languageChanged)
    Q_PROPERTY(QString cancelButton READ cancelButton NOTIFY languageChanged)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY languageChanged)
    Q_PROPERTY(QString categoryFilterAll READ categoryFilterAll NOTIFY languageChanged)
    Q_PROPERTY(QString categotyText READ categotyText NOTIFY languageChanged)
    Q_PROPERTY(QString clearSearchButtonTooltip READ clearSearchButtonTooltip NOTIFY languageChanged)
    Q_PROPERTY(QString closeText READ closeText NOTIFY languageChanged)
    Q_PROPERTY(QString cloudConnectSuccessMessage READ cloudConnectSuccessMessage NOTIFY languageChanged)
    Q_PROPERTY(QString confirmDeletionTitle READ confirmDeletionTitle NOTIFY languageChanged)
    Q_PROPERTY(QString confirmMasterPassword READ confirmMasterPassword NOTIFY languageChanged)
    Q_PROPERTY(QString confirmPasswordLabel READ confirmPasswordLabel NOTIFY languageChanged)
    Q_PROPERTY(QString copyText READ copyText NOTIFY languageChanged)
    Q_PROPERTY(QString createdText READ createdText NOTIFY languageChanged)
    Q_PROPERTY(QString createNewVaultButton READ createNewVaultButton NOTIFY languageChanged)
    Q_PROPERTY(QString deleteCategoryDialogTitle READ deleteCategoryDialogTitle NOTIFY languageChanged)
    Q_PROPERTY(QString deleteText READ deleteText NOTIFY languageChanged)
    Q_PROPERTY(QString detailsText READ detailsText NOTIFY languageChanged)
    Q_PROPERTY(QString deviceUnlinkedNotice READ deviceUnlinkedNotice NOTIFY languageChanged)
    Q_PROPERTY(QString dialogApiTokenHint READ dialogApiTokenHint NOTIFY languageChanged)
    Q_PROPERTY(QString dialogApiTokenLabel READ dialogApiTokenLabel NOTIFY languageChanged)
    Q_PROPERTY(QString dialogApiTokenTitle READ dialogApiTokenTitle NOTIFY languageChanged)
    Q_PROPERTY(QString dialogAuthForBiometrics READ dialogAuthForBiometrics NOTIFY languageChanged)
    Q_PROPERTY(QString dialogCloseAndWipeButton READ dialogCloseAndWipeButton NOTIFY languageChanged)
    Q_PROPERTY(QString dialogCloseVaultContent READ dialogCloseVaultContent NOTIFY languageChanged)
    Q_PROPERTY(QString dialogCloseVaultTitle READ dialogCloseVaultTitle NOTIFY languageChanged)
    Q_PROPERTY(QString dialogConfirmButton READ dialogConfirmButton NOTIFY languageChanged)
    Q_PROPERTY(QString dialogConnectAndSaveButton READ dialogConnectAndSaveButton NOTIFY languageChanged)
    Q_PROPERTY(QString dialogEnableButton READ dialogEnableButton NOTIFY languageChanged)
    Q_PROPERTY(QString dialogExportWarningContent READ dialogExportWarningContent NOTIFY languageChanged)
    Q_PROPERTY(QString dialogExportWarningTitle READ dialogExportWarningTitle NOTIFY languageChanged)
    Q_PROPERTY(QString dialogIncorrectMasterPassword READ dialogIncorrectMasterPassword NOTIFY languageChanged)
    Q_PROPERTY(QString dialogUnderstoodExportButton READ dialogUnderstoodExportButton NOTIFY languageChanged)
    Q_PROPERTY(QString editPasswordDialogTitle READ editPasswordDialogTitle NOTIFY languageChanged)
    Q_PROPERTY(QString editText READ editText NOTIFY languageChanged)
    Q_PROPERTY(QString enableBiometricsDialogContent READ enableBiometricsDialogContent NOTIFY languageChanged)
    Q_PROPERTY(QString enableBiometricsDialogNotNow READ enableBiometricsDialogNotNow NOTIFY languageChanged)
    Q_PROPERTY(QString enableBiometricsDialogTitle READ enableBiometricsDialogTitle NOTIFY languageChanged)
    Q_PROPERTY(QString enableBiometricsDialogYesEnable READ enableBiometricsDialogYesEnable NOTIFY languageChanged)
    Q_PROPERTY(QString errorEmptyPassword READ errorEmptyPassword NOTIFY languageChanged)
    Q_PROPERTY(QString errorIncorrectMasterPassword READ errorIncorrectMasterPassword NOTIFY languageChanged)
    Q_PROPERTY(QString errorLoginConfigNotFound READ errorLoginConfigNotFound NOTIFY languageChanged)
    Q_PROPERTY(QString exportSuccessMessage READ exportSuccessMessage NOTIFY languageChanged)
    Q_PROPERTY(QString exportVaultConfirm READ exportVaultConfirm NOTIFY languageChanged)
    Q_PROPERTY(QString fiveMinute READ fiveMinute NOTIFY languageChanged)
    Q_PROPERTY(QString generatePasswordText READ generatePasswordText NOTIFY languageChanged)
    Q_PROPERTY(QString goBackButton READ goBackButton NOTIFY languageChanged)
    Q_PROPERTY(QString hideShowText READ hideShowText NOTIFY languageChanged)
    Q_PROPERTY(QString homeScreenTitle READ homeScreenTitle NOTIFY languageChanged)
    Q_PROPERTY(QString importAnotherFileButton READ importAnotherFileButton NOTIFY languageChanged)
    Q_PROPERTY(QString importBackToSettingsButton READ importBackToSettingsButton NOTIFY languageChanged)
    Q_PROPERTY(QString importCompletedTitle READ importCompletedTitle NOTIFY languageChanged)
    Q_PROPERTY(QString importCsvFormatInstructions READ importCsvFormatInstructions NOTIFY languageChanged)
    Q_PROPERTY(QString importCsvFormatTitle READ importCsvFormatTitle NOTIFY languageChanged)
    Q_PROPERTY(QString importDefaultSiteName READ importDefaultSiteName NOTIFY languageChanged)
    Q_PROPERTY(QString importDetailsAndErrors READ importDetailsAndErrors NOTIFY languageChanged)
    Q_PROPERTY(QString importErrorCsvCompletelyEmpty READ importErrorCsvCompletelyEmpty NOTIFY languageChanged)
    Q_PROPERTY(QString importErrorCsvEmptyOrHeaderOnly READ importErrorCsvEmptyOrHeaderOnly NOTIFY languageChanged)
    Q_PROPERTY(QString importErrorMissingRequiredColumns READ importErrorMissingRequiredColumns NOTIFY languageChanged)
    Q_PROPERTY(QString importErrorNotText READ importErrorNotText NOTIFY languageChanged)
    Q_PROPERTY(QString importPasswordsTitle READ importPasswordsTitle NOTIFY languageChanged)
    Q_PROPERTY(QString importUnexpectedError READ importUnexpectedError NOTIFY languageChanged)
    Q_PROPERTY(QString invalidCloudDataError READ invalidCloudDataError NOTIFY languageChanged)
    Q_PROPERTY(QString linkSecondDeviceHint READ linkSecondDeviceHint NOTIFY languageChanged)
    Q_PROPERTY(QString loginScreenTitle READ loginScreenTitle NOTIFY languageChanged)
    Q_PROPERTY(QString mandatoryFieldMessage READ mandatoryFieldMessage NOTIFY languageChanged)
    Q_PROPERTY(QString masterPasswordHint READ masterPasswordHint NOTIFY languageChanged)
    Q_PROPERTY(QString masterPasswordLabel READ masterPasswordLabel NOTIFY languageChanged)
    Q_PROPERTY(QString missingConfigData READ missingConfigData NOTIFY languageChanged)
    Q_PROPERTY(QString modifiedText READ modifiedText NOTIFY languageChanged)
    Q_PROPERTY(QString nameText READ nameText NOTIFY languageChanged)
    Q_PROPERTY(QString never READ never NOTIFY languageChanged)
    Q_PROPERTY(QString newCategory READ newCategory NOTIFY languageChanged)
    Q_PROPERTY(QString newPassword READ newPassword NOTIFY languageChanged)
    Q_PROPERTY(QString noCategoriesCreated READ noCategoriesCreated NOTIFY languageChanged)
    Q_PROPERTY(QString noCategotyText READ noCategotyText NOTIFY languageChanged)
    Q_PROPERTY(QString noPasswordsSaved READ noPasswordsSaved NOTIFY languageChanged)
    Q_PROPERTY(QString noResultsFound READ noResultsFound NOTIFY languageChanged)
    Q_PROPERTY(QString notesLabelText READ notesLabelText NOTIFY languageChanged)
    Q_PROPERTY(QString notesText READ notesText NOTIFY languageChanged)
    Q_PROPERTY(QString oneMinute READ oneMinute NOTIFY languageChanged)
    Q_PROPERTY(QString passwordCopiedText READ passwordCopiedText NOTIFY languageChanged)
    Q_PROPERTY(QString passwordEntryNoSite READ passwordEntryNoSite NOTIFY languageChanged)
    Q_PROPERTY(QString passwordsDoNotMatchError READ passwordsDoNotMatchError NOTIFY languageChanged)
    Q_PROPERTY(QString passwordText READ passwordText NOTIFY languageChanged)
    Q_PROPERTY(QString pleaseFillAllFieldsError READ pleaseFillAllFieldsError NOTIFY languageChanged)
    Q_PROPERTY(QString renameCategoryDialogTitle READ renameCategoryDialogTitle NOTIFY languageChanged)
    Q_PROPERTY(QString renameTooltip READ renameTooltip NOTIFY languageChanged)
    Q_PROPERTY(QString restoreAndSyncButton READ restoreAndSyncButton NOTIFY languageChanged)
    Q_PROPERTY(QString restoreDeviceUnlinked READ restoreDeviceUnlinked NOTIFY languageChanged)
    Q_PROPERTY(QString restoreScreenDescription READ restoreScreenDescription NOTIFY languageChanged)
    Q_PROPERTY(QString restoreScreenTitle READ restoreScreenTitle NOTIFY languageChanged)
    Q_PROPERTY(QString restoreVaultButton READ restoreVaultButton NOTIFY languageChanged)
    Q_PROPERTY(QString save READ save NOTIFY languageChanged)
    Q_PROPERTY(QString saveAndContinueButton READ saveAndContinueButton NOTIFY languageChanged)
    Q_PROPERTY(QString searchBySiteHint READ searchBySiteHint NOTIFY languageChanged)
    Q_PROPERTY(QString selectCsvFileButton READ selectCsvFileButton NOTIFY languageChanged)
    Q_PROPERTY(QString settingsAutoLock READ settingsAutoLock NOTIFY languageChanged)
    Q_PROPERTY(QString settingsBiometricUnlock READ settingsBiometricUnlock NOTIFY languageChanged)
    Q_PROPERTY(QString settingsBiometricUnlockSubtitle READ settingsBiometricUnlockSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString settingsButtonTooltip READ settingsButtonTooltip NOTIFY languageChanged)
    Q_PROPERTY(QString settingsCloseAndResetVault READ settingsCloseAndResetVault NOTIFY languageChanged)
    Q_PROPERTY(QString settingsExportVault READ settingsExportVault NOTIFY languageChanged)
    Q_PROPERTY(QString settingsExportVaultSubtitle READ settingsExportVaultSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString settingsImportFromCsv READ settingsImportFromCsv NOTIFY languageChanged)
    Q_PROPERTY(QString settingsImportFromCsvSubtitle READ settingsImportFromCsvSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString settingsLockApp READ settingsLockApp NOTIFY languageChanged)
    Q_PROPERTY(QString settingsLockAppSubtitle READ settingsLockAppSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString settingsManageCategories READ settingsManageCategories NOTIFY languageChanged)
    Q_PROPERTY(QString settingsManageCategoriesSubtitle READ settingsManageCategoriesSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString settingsSyncToken READ settingsSyncToken NOTIFY languageChanged)
    Q_PROPERTY(QString settingsSyncTokenSubtitleLoading READ settingsSyncTokenSubtitleLoading NOTIFY languageChanged)
    Q_PROPERTY(QString settingsSyncTokenSubtitleNotConfigured READ settingsSyncTokenSubtitleNotConfigured NOTIFY languageChanged)
    Q_PROPERTY(QString settingsSyncTokenSubtitleSaved READ settingsSyncTokenSubtitleSaved NOTIFY languageChanged)
    Q_PROPERTY(QString unlinkSuccessMessage READ unlinkSuccessMessage NOTIFY languageChanged)
    Q_PROPERTY(QString dialogUnlinkButton READ dialogUnlinkButton NOTIFY languageChanged)
    Q_PROPERTY(QString syncLinkInvalidError READ syncLinkInvalidError NOTIFY languageChanged)
    Q_PROPERTY(QString syncPinMismatchError READ syncPinMismatchError NOTIFY languageChanged)
    Q_PROPERTY(QString setupScreenDescription READ setupScreenDescription NOTIFY languageChanged)
    Q_PROPERTY(QString setupScreenTitle READ setupScreenTitle NOTIFY languageChanged)
    Q_PROPERTY(QString strengthGood READ strengthGood NOTIFY languageChanged)
    Q_PROPERTY(QString strengthStrong READ strengthStrong NOTIFY languageChanged)
    Q_PROPERTY(QString strengthVeryWeak READ strengthVeryWeak NOTIFY languageChanged)
    Q_PROPERTY(QString strengthWeak READ strengthWeak NOTIFY languageChanged)
    Q_PROPERTY(QString syncButtonTooltip READ syncButtonTooltip NOTIFY languageChanged)
    Q_PROPERTY(QString syncingMessage READ syncingMessage NOTIFY languageChanged)
    Q_PROPERTY(QString syncNeedsTokenTooltip READ syncNeedsTokenTooltip NOTIFY languageChanged)
    Q_PROPERTY(QString tenMinute READ tenMinute NOTIFY languageChanged)
    Q_PROPERTY(QString threeMinute READ threeMinute NOTIFY languageChanged)
    Q_PROPERTY(QString unlockButton READ unlockButton NOTIFY languageChanged)
    Q_PROPERTY(QString urlOptional READ urlOptional NOTIFY languageChanged)
    Q_PROPERTY(QString urlText READ urlText NOTIFY languageChanged)
    Q_PROPERTY(QString usernameOrEmail READ usernameOrEmail NOTIFY languageChanged)
    Q_PROPERTY(QString userText READ userText NOTIFY languageChanged)
    Q_PROPERTY(QString welcomeSubtitle READ welcomeSubtitle NOTIFY languageChanged)
    Q_PROPERTY(QString welcomeTitle READ welcomeTitle NOTIFY languageChanged)
    Q_PROPERTY(QString apiCommunicationError READ apiCommunicationError NOTIFY languageChanged)
    Q_PROPERTY(QString exportSaveDialogTitle READ exportSaveDialogTitle NOTIFY languageChanged)
    Q_PROPERTY(QString missingLocalSetupData READ missingLocalSetupData NOTIFY languageChanged)
    Q_PROPERTY(QString remoteWipeMessage READ remoteWipeMessage NOTIFY languageChanged)
    Q_PROPERTY(QString settingsVersionLoading READ settingsVersionLoading NOTIFY languageChanged)
    Q_PROPERTY(QString settingsVersionUnavailable READ settingsVersionUnavailable NOTIFY languageChanged)
    Q_PROPERTY(QString syncCompletedMessage READ syncCompletedMessage NOTIFY languageChanged)
    Q_PROPERTY(QString syncMissingTokenMessage READ syncMissingTokenMessage NOTIFY languageChanged)
    Q_PROPERTY(QString updateLaterButton READ updateLaterButton NOTIFY languageChanged)
    Q_PROPERTY(QString updateNowButton READ updateNowButton NOTIFY languageChanged)
    // rare failure texts
    Q_PROPERTY(QString decryptFailedText READ decryptFailedText NOTIFY languageChanged)
    Q_PROPERTY(QString failureEntryMissingCredentials READ failureEntryMissingCredentials NOTIFY languageChanged)
    Q_PROPERTY(QString failureScreenClosed READ failureScreenClosed NOTIFY languageChanged)
    Q_PROPERTY(QString failureRandomUnavailable READ failureRandomUnavailable NOTIFY languageChanged)
    Q_PROPERTY(QString failureDigestFailed READ failureDigestFailed NOTIFY languageChanged)
    Q_PROPERTY(QString failureEncryptFailed READ failureEncryptFailed NOTIFY languageChanged)
    Q_PROPERTY(QString failureTextTooLong READ failureTextTooLong NOTIFY languageChanged)
    Q_PROPERTY(QString failureInvalidKeyLength READ failureInvalidKeyLength NOTIFY languageChanged)
    Q_PROPERTY(QString failureSettingsNotSaved READ failureSettingsNotSaved NOTIFY languageChanged)
    Q_PROPERTY(QString failureSyncLinkNotSaved READ failureSyncLinkNotSaved NOTIFY languageChanged)
    Q_PROPERTY(QString failureApiTokenNotSaved READ failureApiTokenNotSaved NOTIFY languageChanged)
    Q_PROPERTY(QString failureSyncMarkNotSaved READ failureSyncMarkNotSaved NOTIFY languageChanged)
    Q_PROPERTY(QString failureServiceSaltNotBase64 READ failureServiceSaltNotBase64 NOTIFY languageChanged)
    Q_PROPERTY(QString failureDatabaseNotOpen READ failureDatabaseNotOpen NOTIFY languageChanged)
    Q_PROPERTY(QString failureCategoryWithoutName READ failureCategoryWithoutName NOTIFY languageChanged)
    Q_PROPERTY(QString failureUnknown READ failureUnknown NOTIFY languageChanged)
    Q_PROPERTY(QString apiErrorRequestNotProcessed READ apiErrorRequestNotProcessed NOTIFY languageChanged)
    Q_PROPERTY(QString apiErrorIdentityNotVerified READ apiErrorIdentityNotVerified NOTIFY languageChanged)
    Q_PROPERTY(QString apiErrorNoPermission READ apiErrorNoPermission NOTIFY languageChanged)
    Q_PROPERTY(QString apiErrorDataConflict READ apiErrorDataConflict NOTIFY languageChanged)
    Q_PROPERTY(QString apiErrorDeviceNotAdded READ apiErrorDeviceNotAdded NOTIFY languageChanged)
    Q_PROPERTY(QString apiErrorServerProblem READ apiErrorServerProblem NOTIFY languageChanged)
    Q_PROPERTY(QString apiErrorUnexpected READ apiErrorUnexpected NOTIFY languageChanged)
    Q_PROPERTY(QString configurationDataNotFound READ configurationDataNotFound NOTIFY languageChanged)
    // one-time codes
    Q_PROPERTY(QString oneTimeCodeLabel READ oneTimeCodeLabel NOTIFY languageChanged)
    Q_PROPERTY(QString oneTimeCodeSecretLabel READ oneTimeCodeSecretLabel NOTIFY languageChanged)
    Q_PROPERTY(QString oneTimeCodeInvalidSecret READ oneTimeCodeInvalidSecret NOTIFY languageChanged)
    Q_PROPERTY(QString oneTimeCodeReadQrTooltip READ oneTimeCodeReadQrTooltip NOTIFY languageChanged)
    Q_PROPERTY(QString oneTimeCodeQrNotFound READ oneTimeCodeQrNotFound NOTIFY languageChanged)
    Q_PROPERTY(QString oneTimeCodeMarkText READ oneTimeCodeMarkText NOTIFY languageChanged)
    // command line
    Q_PROPERTY(QString cliMasterPasswordPrompt READ cliMasterPasswordPrompt NOTIFY languageChanged)
    Q_PROPERTY(QString cliRepeatMasterPasswordPrompt READ cliRepeatMasterPasswordPrompt NOTIFY languageChanged)
    Q_PROPERTY(QString cliEntryPasswordPrompt READ cliEntryPasswordPrompt NOTIFY languageChanged)
    Q_PROPERTY(QString cliNoTerminal READ cliNoTerminal NOTIFY languageChanged)
    Q_PROPERTY(QString cliNoPasswordOnStdin READ cliNoPasswordOnStdin NOTIFY languageChanged)
    Q_PROPERTY(QString cliNoVault READ cliNoVault NOTIFY languageChanged)
    Q_PROPERTY(QString cliVaultExists READ cliVaultExists NOTIFY languageChanged)
    Q_PROPERTY(QString cliVaultCreated READ cliVaultCreated NOTIFY languageChanged)
    Q_PROPERTY(QString cliEntrySaved READ cliEntrySaved NOTIFY languageChanged)
    Q_PROPERTY(QString cliEntryDeleted READ cliEntryDeleted NOTIFY languageChanged)
    Q_PROPERTY(QString cliNothingToChange READ cliNothingToChange NOTIFY languageChanged)

public:
    // QObject's destructor is already virtual and this one is defaulted in the source file;
    // catalogues travel as std::unique_ptr<AppLocalizations>, so deleting one through the base
    // pointer still runs the language subclass's destructor.
    ~AppLocalizations() override;

    // The two-letter code of the language; it also picks the plural rules.
    QString localeName() const { return m_localeName; }

    // The catalogue of the current language; English until another is set.
    // Never null, and the same object for the whole run, so it may be kept.
    // For the UI thread only.
    static AppLocalizations *of();
    // Makes `catalogue`'s language the current one (null means English
    // again). The catalogue of() hands out then speaks it and emits
    // languageChanged() when the language differs.
    static void setCurrent(std::unique_ptr<AppLocalizations> catalogue);

    // Picks the language the application shows ("en" or "es") from the
    // system's preferred locales, best first ("es-MX", "es_MX", "de-DE"...).
    static QString resolveLanguage(const QStringList &preferredLocales);

    // decryptFailedText() of the current language, for any thread: values
    // are decrypted on the thread pool and read as this text when they fail.
    static QString decryptFailedTextForAnyThread();

    // Every fixed text below is a pure virtual with no base default, so a language subclass that
    // omits one stays abstract and its std::make_unique in lookupAppLocalizations no longer
    // compiles. Adding a key takes three matching edits: a Q_PROPERTY line above, a getter here
    // and an override in every language subclass.
    virtual QString addButtonTooltip() const = 0;
    virtual QString addPasswordDialogTitle() const = 0;
    virtual QString apiTokenLabel() const = 0;
    virtual QString biometricPrompt() const = 0;
    virtual QString biometricsDisabledMessage() const = 0;
    virtual QString biometricsEnabledMessage() const = 0;
    virtual QString biometricUnlockTooltip() const = 0;
    // cancelButton and cancelText are distinct keys with distinct overrides; nothing here maps one
    // onto the other, so a caller gets only the wording of the key it names.
    virtual QString cancelButton() const = 0;
    virtual QString cancelText() const = 0;
    virtual QString categoryFilterAll() const = 0;
    // The Q_PROPERTY READ clause, this getter and every override must use this exact name, as must
    // noCategotyText further down; an override spelled any other way declares a new method and
    // leaves this one pure.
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
    virtual QString deviceUnlinkedNotice() const = 0;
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
    // oneMinute, threeMinute, fiveMinute and tenMinute are four fixed texts with no count
    // argument, so each language spells out each duration; where a count arrives as an int, as in
    // settingsAutoLockSubtitleAfter further down, an override can consult usesOneForm() instead.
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
    virtual QString importErrorNotText() const = 0;
    virtual QString importPasswordsTitle() const = 0;
    virtual QString importUnexpectedError() const = 0;
    virtual QString invalidCloudDataError() const = 0;
    virtual QString linkSecondDeviceHint() const = 0;
    virtual QString loginScreenTitle() const = 0;
    virtual QString mandatoryFieldMessage() const = 0;
    virtual QString masterPasswordHint() const = 0;
    virtual QString masterPasswordLabel() const = 0;
    virtual QString missingConfigData() const = 0;
    virtual QString modifiedText() const = 0;
    virtual QString nameText() const = 0;
    // never, and save further down, are ordinary keys like the rest: the property, the getter and
    // each override share the plain name.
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
    virtual QString restoreDeviceUnlinked() const = 0;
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
    // The Loading, NotConfigured and Saved subtitles are fixed, argument-free texts, whereas
    // settingsSyncTokenSubtitleSyncsWith further down takes the origin as a QString; a language
    // must override all four.
    virtual QString settingsSyncTokenSubtitleLoading() const = 0;
    virtual QString settingsSyncTokenSubtitleNotConfigured() const = 0;
    virtual QString settingsSyncTokenSubtitleSaved() const = 0;
    // These four keys sit outside the alphabetical run, which has no effect because overrides and
    // Q_PROPERTY READ clauses match by name, not position.
    virtual QString unlinkSuccessMessage() const = 0;
    virtual QString dialogUnlinkButton() const = 0;
    virtual QString syncLinkInvalidError() const = 0;
    virtual QString syncPinMismatchError() const = 0;
    virtual QString setupScreenDescription() const = 0;
    virtual QString setupScreenTitle() const = 0;
    virtual QString strengthGood() const = 0;
    virtual QString strengthStrong() const = 0;
    virtual QString strengthVeryWeak() const = 0;
    virtual QString strengthWeak() const = 0;
    virtual QString syncButtonTooltip() const = 0;
    virtual QString syncingMessage() const = 0;
    virtual QString syncNeedsTokenTooltip() const = 0;
    virtual QString tenMinute() const = 0;
    virtual QString threeMinute() const = 0;
    virtual QString unlockButton() const = 0;
    virtual QString urlOptional() const = 0;
    virtual QString urlText() const = 0;
    virtual QString usernameOrEmail() const = 0;
    virtual QString userText() const = 0;
    virtual QString welcomeSubtitle() const = 0;
    virtual QString welcomeTitle() const = 0;
    virtual QString apiCommunicationError() const = 0;
    virtual QString exportSaveDialogTitle() const = 0;
    virtual QString missingLocalSetupData() const = 0;
    virtual QString remoteWipeMessage() const = 0;
    // settingsVersionLoading and settingsVersionUnavailable take no arguments, unlike
    // settingsVersionText further down, which receives the version and build number as two
    // separate strings.
    virtual QString settingsVersionLoading() const = 0;
    virtual QString settingsVersionUnavailable() const = 0;
    virtual QString syncCompletedMessage() const = 0;
    virtual QString syncMissingTokenMessage() const = 0;
    virtual QString updateLaterButton() const = 0;
    virtual QString updateNowButton() const = 0;
    // rare failure texts
    virtual QString decryptFailedText() const = 0;
    // Failure texts, though rarely shown, are pure like the rest: each language must return its
    // own, since the base class has no English default to fall back on.
    virtual QString failureEntryMissingCredentials() const = 0;
    virtual QString failureScreenClosed() const = 0;
    virtual QString failureRandomUnavailable() const = 0;
    virtual QString failureDigestFailed() const = 0;
    virtual QString failureEncryptFailed() const = 0;
    virtual QString failureTextTooLong() const = 0;
    virtual QString failureInvalidKeyLength() const = 0;
    virtual QString failureSettingsNotSaved() const = 0;
    virtual QString failureSyncLinkNotSaved() const = 0;
    virtual QString failureApiTokenNotSaved() const = 0;
    virtual QString failureSyncMarkNotSaved() const = 0;
    virtual QString failureServiceSaltNotBase64() const = 0;
    virtual QString failureDatabaseNotOpen() const = 0;
    virtual QString failureCategoryWithoutName() const = 0;
    virtual QString failureUnknown() const = 0;
    // The seven apiError keys are plain fixed texts with no status argument; this class holds no
    // mapping from a response to any of them, so the caller chooses which key to read.
    virtual QString apiErrorRequestNotProcessed() const = 0;
    virtual QString apiErrorIdentityNotVerified() const = 0;
    virtual QString apiErrorNoPermission() const = 0;
    virtual QString apiErrorDataConflict() const = 0;
    virtual QString apiErrorDeviceNotAdded() const = 0;
    virtual QString apiErrorServerProblem() const = 0;
    virtual QString apiErrorUnexpected() const = 0;
    virtual QString configurationDataNotFound() const = 0;
    // one-time codes
    virtual QString oneTimeCodeLabel() const = 0;
    // None of the one-time code texts takes a code or secret as an argument, so each is a fixed
    // sentence per language.
    virtual QString oneTimeCodeSecretLabel() const = 0;
    virtual QString oneTimeCodeInvalidSecret() const = 0;
    virtual QString oneTimeCodeReadQrTooltip() const = 0;
    virtual QString oneTimeCodeQrNotFound() const = 0;
    virtual QString oneTimeCodeMarkText() const = 0;
    // command line
    virtual QString cliMasterPasswordPrompt() const = 0;
    // The command-line texts are ordinary properties too, reached through of(), which is for the
    // UI thread only; decryptFailedTextForAnyThread is the one text declared for any thread.
    virtual QString cliRepeatMasterPasswordPrompt() const = 0;
    virtual QString cliEntryPasswordPrompt() const = 0;
    virtual QString cliNoTerminal() const = 0;
    virtual QString cliNoPasswordOnStdin() const = 0;
    virtual QString cliNoVault() const = 0;
    virtual QString cliVaultExists() const = 0;
    virtual QString cliVaultCreated() const = 0;
    virtual QString cliEntrySaved() const = 0;
    virtual QString cliEntryDeleted() const = 0;
    virtual QString cliNothingToChange() const = 0;

    // Texts with arguments cannot be read-only properties, so they are Q_INVOKABLE pure virtuals
    // the meta-object system can call by name; every language must override each one, and since
    // each returns a QString by value, a result a view already holds stays in the old language
    // after languageChanged until it calls again.
    Q_INVOKABLE virtual QString closeVaultErrorMessage(const QString &error) const = 0;
    Q_INVOKABLE virtual QString cloudConnectErrorMessage(const QString &error) const = 0;
    Q_INVOKABLE virtual QString confirmDeletionText(const QString &site) const = 0;
    Q_INVOKABLE virtual QString deleteCategoryDialogContent(const QString &categoryName) const = 0;
    // Each single-QString error formatter such as errorGeneric takes the caller's error text as
    // its only argument, so the surrounding sentence comes from the language and the error text
    // from the caller.
    Q_INVOKABLE virtual QString errorGeneric(const QString &error) const = 0;
    Q_INVOKABLE virtual QString errorLoadingCategories(const QString &error) const = 0;
    Q_INVOKABLE virtual QString errorLoginFailed(const QString &error) const = 0;
    Q_INVOKABLE virtual QString exportErrorMessage(const QString &error) const = 0;
    // Takes two counts while usesOneForm() tests only one, so the override chooses which count
    // decides the form; with localeName "en", usesOneForm(1) is true and usesOneForm(2) false.
    Q_INVOKABLE virtual QString homePasswordsSubtitle(int shown, int total) const = 0;
    // A count of 0 differs by language under usesOneForm(): "fr" and "pt" treat 0 as one, "en",
    // "de" and "es" do not, and "ja" never uses the one form.
    Q_INVOKABLE virtual QString importDuplicatesSkipped(int count) const = 0;
    // Mixes an int row with a QString name; both are meta-types, so the meta-object system can
    // call it with a number and a string.
    Q_INVOKABLE virtual QString importErrorCannotCreateCategory(int row, const QString &categoryName) const = 0;
    Q_INVOKABLE virtual QString importErrorGeneric(const QString &error) const = 0;
    // Row numbers arrive as plain ints for the override to format; nothing here fixes whether they
    // count from 0 or 1, so the caller's numbering is what users see.
    Q_INVOKABLE virtual QString importErrorRowDbSave(int row, const QString &error) const = 0;
    Q_INVOKABLE virtual QString importErrorRowSkippedEmpty(int row) const = 0;
    Q_INVOKABLE virtual QString importErrorRowSkippedFormat(int row) const = 0;
    Q_INVOKABLE virtual QString importErrorRowSkippedNotLogin(int row, const QString &itemType) const = 0;
    Q_INVOKABLE virtual QString importProgress(int row, int total) const = 0;
    Q_INVOKABLE virtual QString importingFromFile(const QString &fileName) const = 0;
    // The override picks which count drives the plural; with localeName "pt", usesOneForm(0) is
    // true, so 0 imported out of 5 can take the singular form there but not in "en".
    Q_INVOKABLE virtual QString importSuccessSummary(int imported, int total) const = 0;
    Q_INVOKABLE virtual QString restoredDeviceName(const QString &deviceName) const = 0;
    Q_INVOKABLE virtual QString restoreError(const QString &error) const = 0;
    Q_INVOKABLE virtual QString saveError(const QString &error) const = 0;
    // usesOneForm(minutes) is true for 1 in "en", "fr" and "pt" but false in "ja", and true for 0
    // only in "fr" and "pt", so an override can pick its one or other form from it.
    Q_INVOKABLE virtual QString settingsAutoLockSubtitleAfter(int minutes) const = 0;
    Q_INVOKABLE virtual QString settingsSyncTokenSubtitleSyncsWith(const QString &origin) const = 0;
    Q_INVOKABLE virtual QString vaultCreationError(const QString &error) const = 0;
    Q_INVOKABLE virtual QString autoTypeErrorMessage(const QString &error) const = 0;
    Q_INVOKABLE virtual QString autoTypeStartErrorMessage(const QString &error) const = 0;
    Q_INVOKABLE virtual QString loadDataErrorMessage(const QString &error) const = 0;
    Q_INVOKABLE virtual QString primaryDeviceName(const QString &operatingSystem) const = 0;
    // version and buildNumber arrive separately, so each language decides how the two are joined
    // and in which order.
    Q_INVOKABLE virtual QString settingsVersionText(const QString &version, const QString &buildNumber) const = 0;
    Q_INVOKABLE virtual QString syncErrorMessage(const QString &error) const = 0;
    Q_INVOKABLE virtual QString updateAvailableMessage(const QString &version) const = 0;
    // rare failure texts
    Q_INVOKABLE virtual QString failureNullField(const QString &field, const QString &entryId) const = 0;
    // These receive the caller's own key, path or id as a QString; the sentence around it belongs
    // to the language, the argument to the caller.
    Q_INVOKABLE virtual QString failureStoredValueNotBase64(const QString &key) const = 0;
    Q_INVOKABLE virtual QString failureSettingsNotCleared(const QString &path) const = 0;
    Q_INVOKABLE virtual QString loginFailedPlain(const QString &error) const = 0;
    // command line
    Q_INVOKABLE virtual QString cliEntryNotFound(const QString &entry) const = 0;
    // cliEntryAmbiguous and cliEntryHasNoOneTimeCode take the same entry argument as
    // cliEntryNotFound, so each language places the entry text where its grammar needs it.
    Q_INVOKABLE virtual QString cliEntryAmbiguous(const QString &entry) const = 0;
    Q_INVOKABLE virtual QString cliEntryHasNoOneTimeCode(const QString &entry) const = 0;
    Q_INVOKABLE virtual QString cliCategoryNotFound(const QString &categoryName) const = 0;
    Q_INVOKABLE virtual QString cliSettingsDamaged(const QString &path) const = 0;
    Q_INVOKABLE virtual QString cliFileExists(const QString &path) const = 0;
signals:
    // The catalogue now speaks another language: every text may differ.
    void languageChanged();

protected:
    // Protected, and the class is abstract anyway, so only a language subclass constructs it,
    // passing its code; that value is what localeName() returns and usesOneForm() compares, so a
    // subclass passing "pt" gets the rule where 0 and 1 are singular.
    explicit AppLocalizations(QString localeName);
    // Changes only the stored code and emits nothing, so a caller switching language must emit
    // languageChanged itself; usesOneForm() sees the new code on its next call, so going from "en"
    // to "fr" makes a count of 0 singular.
    void setLocaleName(const QString &name) { m_localeName = name; }

    // Whether `count` takes the singular ("one") form in this language for an
    // entry with no text of its own for that exact number.
    bool usesOneForm(int count) const;

private:
    // Compared exactly in usesOneForm(), so it must be the bare lowercase code: "fr-CA" or "FR"
    // matches neither "fr" nor "pt" and falls to the rule where only 1 is singular.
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
    // Compares only the code from QLocale::languageToCode, so QLocale("pt_BR") and
    // QLocale("pt_PT") both pass and QLocale("it") fails; the list must stay in step with the
    // branches of lookupAppLocalizations so that a locale passing here never makes load() throw.
    static bool isSupported(const QLocale &locale);
    // Returns a new catalogue on each call, owned by the caller and separate from the one of()
    // hands out; passing it to setCurrent() makes its language current, and a locale isSupported()
    // rejects throws AppError.
    static std::unique_ptr<AppLocalizations> load(const QLocale &locale);
};
