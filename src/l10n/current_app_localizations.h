#pragma once

#include "l10n/app_localizations.h"

#include <memory>

// The catalogue the program hands out: one object for the whole run that
// speaks whichever language is current and says so when that changes, so
// views bound to its texts and screens that compose texts follow at once.
class CurrentAppLocalizations final : public AppLocalizations
{
    Q_OBJECT

public:
    CurrentAppLocalizations();
    ~CurrentAppLocalizations() override;

    // Speaks `language` from now on (null means English); emits
    // languageChanged() when the language differs from the one spoken.
    void use(std::unique_ptr<AppLocalizations> language);

    QString addButtonTooltip() const override;
    QString addPasswordDialogTitle() const override;
    QString apiTokenLabel() const override;
    QString biometricPrompt() const override;
    QString biometricsDisabledMessage() const override;
    QString biometricsEnabledMessage() const override;
    QString biometricUnlockTooltip() const override;
    QString cancelButton() const override;
    QString cancelText() const override;
    QString categoryFilterAll() const override;
    QString categotyText() const override;
    QString clearSearchButtonTooltip() const override;
    QString closeText() const override;
    QString cloudConnectSuccessMessage() const override;
    QString confirmDeletionTitle() const override;
    QString confirmMasterPassword() const override;
    QString confirmPasswordLabel() const override;
    QString copyText() const override;
    QString createdText() const override;
    QString createNewVaultButton() const override;
    QString deleteCategoryDialogTitle() const override;
    QString deleteText() const override;
    QString detailsText() const override;
    QString dialogApiTokenHint() const override;
    QString dialogApiTokenLabel() const override;
    QString dialogApiTokenTitle() const override;
    QString dialogAuthForBiometrics() const override;
    QString dialogCloseAndWipeButton() const override;
    QString dialogCloseVaultContent() const override;
    QString dialogCloseVaultTitle() const override;
    QString dialogConfirmButton() const override;
    QString dialogConnectAndSaveButton() const override;
    QString dialogEnableButton() const override;
    QString dialogExportWarningContent() const override;
    QString dialogExportWarningTitle() const override;
    QString dialogIncorrectMasterPassword() const override;
    QString dialogUnderstoodExportButton() const override;
    QString editPasswordDialogTitle() const override;
    QString editText() const override;
    QString enableBiometricsDialogContent() const override;
    QString enableBiometricsDialogNotNow() const override;
    QString enableBiometricsDialogTitle() const override;
    QString enableBiometricsDialogYesEnable() const override;
    QString errorEmptyPassword() const override;
    QString errorIncorrectMasterPassword() const override;
    QString errorLoginConfigNotFound() const override;
    QString exportSuccessMessage() const override;
    QString exportVaultConfirm() const override;
    QString fiveMinute() const override;
    QString generatePasswordText() const override;
    QString goBackButton() const override;
    QString hideShowText() const override;
    QString homeScreenTitle() const override;
    QString importAnotherFileButton() const override;
    QString importBackToSettingsButton() const override;
    QString importCompletedTitle() const override;
    QString importCsvFormatInstructions() const override;
    QString importCsvFormatTitle() const override;
    QString importDefaultSiteName() const override;
    QString importDetailsAndErrors() const override;
    QString importErrorCsvCompletelyEmpty() const override;
    QString importErrorCsvEmptyOrHeaderOnly() const override;
    QString importErrorMissingRequiredColumns() const override;
    QString importPasswordsTitle() const override;
    QString importUnexpectedError() const override;
    QString invalidCloudDataError() const override;
    QString loginScreenTitle() const override;
    QString mandatoryFieldMessage() const override;
    QString masterPasswordHint() const override;
    QString masterPasswordLabel() const override;
    QString missingConfigData() const override;
    QString modifiedText() const override;
    QString nameText() const override;
    QString never() const override;
    QString newCategory() const override;
    QString newPassword() const override;
    QString noCategoriesCreated() const override;
    QString noCategotyText() const override;
    QString noPasswordsSaved() const override;
    QString noResultsFound() const override;
    QString notesLabelText() const override;
    QString notesText() const override;
    QString oneMinute() const override;
    QString passwordCopiedText() const override;
    QString passwordEntryNoSite() const override;
    QString passwordsDoNotMatchError() const override;
    QString passwordText() const override;
    QString pleaseFillAllFieldsError() const override;
    QString renameCategoryDialogTitle() const override;
    QString renameTooltip() const override;
    QString restoreAndSyncButton() const override;
    QString restoreScreenDescription() const override;
    QString restoreScreenTitle() const override;
    QString restoreVaultButton() const override;
    QString save() const override;
    QString saveAndContinueButton() const override;
    QString searchBySiteHint() const override;
    QString selectCsvFileButton() const override;
    QString settingsAutoLock() const override;
    QString settingsBiometricUnlock() const override;
    QString settingsBiometricUnlockSubtitle() const override;
    QString settingsButtonTooltip() const override;
    QString settingsCloseAndResetVault() const override;
    QString settingsExportVault() const override;
    QString settingsExportVaultSubtitle() const override;
    QString settingsImportFromCsv() const override;
    QString settingsImportFromCsvSubtitle() const override;
    QString settingsLockApp() const override;
    QString settingsLockAppSubtitle() const override;
    QString settingsManageCategories() const override;
    QString settingsManageCategoriesSubtitle() const override;
    QString settingsSyncToken() const override;
    QString settingsSyncTokenSubtitleLoading() const override;
    QString settingsSyncTokenSubtitleNotConfigured() const override;
    QString settingsSyncTokenSubtitleSaved() const override;
    QString setupScreenDescription() const override;
    QString setupScreenTitle() const override;
    QString strengthGood() const override;
    QString strengthStrong() const override;
    QString strengthVeryWeak() const override;
    QString strengthWeak() const override;
    QString syncButtonTooltip() const override;
    QString syncingMessage() const override;
    QString tenMinute() const override;
    QString threeMinute() const override;
    QString unlockButton() const override;
    QString urlOptional() const override;
    QString urlText() const override;
    QString usernameOrEmail() const override;
    QString userText() const override;
    QString welcomeSubtitle() const override;
    QString welcomeTitle() const override;
    QString closeVaultErrorMessage(const QString &error) const override;
    QString cloudConnectErrorMessage(const QString &error) const override;
    QString confirmDeletionText(const QString &site) const override;
    QString deleteCategoryDialogContent(const QString &categoryName) const override;
    QString errorGeneric(const QString &error) const override;
    QString errorLoadingCategories(const QString &error) const override;
    QString errorLoginFailed(const QString &error) const override;
    QString exportErrorMessage(const QString &error) const override;
    QString homePasswordsSubtitle(int shown, int total) const override;
    QString importErrorCannotCreateCategory(int row, const QString &categoryName) const override;
    QString importErrorGeneric(const QString &error) const override;
    QString importErrorRowDbSave(int row, const QString &error) const override;
    QString importErrorRowSkippedEmpty(int row) const override;
    QString importErrorRowSkippedFormat(int row) const override;
    QString importErrorRowSkippedNotLogin(int row, const QString &itemType) const override;
    QString importProgress(int row, int total) const override;
    QString importingFromFile(const QString &fileName) const override;
    QString importSuccessSummary(int imported, int total) const override;
    QString restoredDeviceName(const QString &deviceName) const override;
    QString restoreError(const QString &error) const override;
    QString saveError(const QString &error) const override;
    QString settingsAutoLockSubtitleAfter(int minutes) const override;
    QString vaultCreationError(const QString &error) const override;

private:
    std::unique_ptr<AppLocalizations> m_language;
};
