/*
 * Lists each catalogue text exactly once as an X-macro, so the language classes and the forwarding
 * catalogue are generated from one list instead of repeating every declaration and definition by
 * hand. A macro passed as X receives one entry at a time, and the lists put nothing between
 * entries, so whatever X expands to must be complete on its own. Adding a text means one line
 * here, the hand-written pure function in AppLocalizations, and a definition in every language.
 * The last entry has no trailing backslash, so appending one requires adding a backslash to the
 * line before.
 */
#pragma once

// Every text of the catalogue once, for the classes that must declare or
// forward each of them (the languages and the current catalogue).
// QUARNEL_CATALOGUE_TEXTS(X) calls X(name) for each text without arguments;
// QUARNEL_CATALOGUE_COMPOSED(X) calls X(name, (parameters), (arguments)) for
// each text made from values. The properties and pure functions of
// AppLocalizations itself stay written out, as moc must read them.

#define QUARNEL_CATALOGUE_TEXTS(X) \
    X(addButtonTooltip) \
    X(addPasswordDialogTitle) \
    X(apiTokenLabel) \
    X(biometricPrompt) \
    X(biometricsDisabledMessage) \
    X(biometricsEnabledMessage) \
    X(biometricUnlockTooltip) \
    X(cancelButton) \
    X(cancelText) \
    X(categoryFilterAll) \
    X(categotyText) \
    X(clearSearchButtonTooltip) \
    X(closeText) \
    X(cloudConnectSuccessMessage) \
    X(confirmDeletionTitle) \
    X(confirmMasterPassword) \
    X(confirmPasswordLabel) \
    X(copyText) \
    X(createdText) \
    X(createNewVaultButton) \
    X(deleteCategoryDialogTitle) \
    X(deleteText) \
    X(detailsText) \
    X(deviceUnlinkedNotice) \
    X(dialogApiTokenHint) \
    X(dialogApiTokenLabel) \
    X(dialogApiTokenTitle) \
    X(dialogAuthForBiometrics) \
    X(dialogCloseAndWipeButton) \
    X(dialogCloseVaultContent) \
    X(dialogCloseVaultTitle) \
    X(dialogConfirmButton) \
    X(dialogConnectAndSaveButton) \
    X(dialogEnableButton) \
    X(dialogExportWarningContent) \
    X(dialogExportWarningTitle) \
    X(dialogIncorrectMasterPassword) \
    X(dialogUnlinkButton) \
    X(dialogUnderstoodExportButton) \
    X(editPasswordDialogTitle) \
    X(editText) \
    X(enableBiometricsDialogContent) \
    X(enableBiometricsDialogNotNow) \
    X(enableBiometricsDialogTitle) \
    X(enableBiometricsDialogYesEnable) \
    X(errorEmptyPassword) \
    X(errorIncorrectMasterPassword) \
    X(errorLoginConfigNotFound) \
    X(exportSuccessMessage) \
    X(exportVaultConfirm) \
    X(fiveMinute) \
    X(generatePasswordText) \
    X(goBackButton) \
    X(hideShowText) \
    X(homeScreenTitle) \
    X(importAnotherFileButton) \
    X(importBackToSettingsButton) \
    X(importCompletedTitle) \
    X(importCsvFormatInstructions) \
    X(importCsvFormatTitle) \
    X(importDefaultSiteName) \
    X(importDetailsAndErrors) \
    X(importErrorCsvCompletelyEmpty) \
    X(importErrorCsvEmptyOrHeaderOnly) \
    X(importErrorMissingRequiredColumns) \
    X(importErrorNotText) \
    X(importPasswordsTitle) \
    X(importUnexpectedError) \
    X(invalidCloudDataError) \
    X(linkSecondDeviceHint) \
    X(loginScreenTitle) \
    X(mandatoryFieldMessage) \
    X(masterPasswordHint) \
    X(masterPasswordLabel) \
    X(missingConfigData) \
    X(modifiedText) \
    X(nameText) \
    X(never) \
    X(newCategory) \
    X(newPassword) \
    X(noCategoriesCreated) \
    X(noCategotyText) \
    X(noPasswordsSaved) \
    X(noResultsFound) \
    X(notesLabelText) \
    X(notesText) \
    X(oneMinute) \
    X(passwordCopiedText) \
    X(passwordEntryNoSite) \
    X(passwordsDoNotMatchError) \
    X(passwordText) \
    X(pleaseFillAllFieldsError) \
    X(renameCategoryDialogTitle) \
    X(renameTooltip) \
    X(restoreAndSyncButton) \
    X(restoreDeviceUnlinked) \
    X(restoreScreenDescription) \
    X(restoreScreenTitle) \
    X(restoreVaultButton) \
    X(save) \
    X(saveAndContinueButton) \
    X(searchBySiteHint) \
    X(selectCsvFileButton) \
    X(settingsAutoLock) \
    X(settingsBiometricUnlock) \
    X(settingsBiometricUnlockSubtitle) \
    X(settingsButtonTooltip) \
    X(settingsCloseAndResetVault) \
    X(settingsExportVault) \
    X(settingsExportVaultSubtitle) \
    X(settingsImportFromCsv) \
    X(settingsImportFromCsvSubtitle) \
    X(settingsLockApp) \
    X(settingsLockAppSubtitle) \
    X(settingsManageCategories) \
    X(settingsManageCategoriesSubtitle) \
    X(settingsSyncToken) \
    X(settingsSyncTokenSubtitleLoading) \
    X(settingsSyncTokenSubtitleNotConfigured) \
    X(settingsSyncTokenSubtitleSaved) \
    X(setupScreenDescription) \
    X(setupScreenTitle) \
    X(strengthGood) \
    X(strengthStrong) \
    X(strengthVeryWeak) \
    X(strengthWeak) \
    X(syncButtonTooltip) \
    X(syncingMessage) \
    X(syncLinkInvalidError) \
    X(syncPinMismatchError) \
    X(syncNeedsTokenTooltip) \
    X(tenMinute) \
    X(threeMinute) \
    X(unlinkSuccessMessage) \
    X(unlockButton) \
    X(urlOptional) \
    X(urlText) \
    X(usernameOrEmail) \
    X(userText) \
    X(welcomeSubtitle) \
    X(welcomeTitle) \
    X(apiCommunicationError) \
    X(exportSaveDialogTitle) \
    X(missingLocalSetupData) \
    X(remoteWipeMessage) \
    X(settingsVersionLoading) \
    X(settingsVersionUnavailable) \
    X(syncCompletedMessage) \
    X(syncMissingTokenMessage) \
    X(updateLaterButton) \
    X(updateNowButton) \
    /* rare failure texts */ \
    X(decryptFailedText) \
    X(failureEntryMissingCredentials) \
    X(failureScreenClosed) \
    X(failureRandomUnavailable) \
    X(failureDigestFailed) \
    X(failureEncryptFailed) \
    X(failureTextTooLong) \
    X(failureInvalidKeyLength) \
    X(failureSettingsNotSaved) \
    X(failureSyncLinkNotSaved) \
    X(failureApiTokenNotSaved) \
    X(failureSyncMarkNotSaved) \
    X(failureServiceSaltNotBase64) \
    X(failureDatabaseNotOpen) \
    X(failureCategoryWithoutName) \
    X(failureUnknown) \
    X(apiErrorRequestNotProcessed) \
    X(apiErrorIdentityNotVerified) \
    X(apiErrorNoPermission) \
    X(apiErrorDataConflict) \
    X(apiErrorDeviceNotAdded) \
    X(apiErrorServerProblem) \
    X(apiErrorUnexpected) \
    X(configurationDataNotFound) \
    /* one-time codes */ \
    X(oneTimeCodeLabel) \
    X(oneTimeCodeSecretLabel) \
    X(oneTimeCodeInvalidSecret) \
    X(oneTimeCodeReadQrTooltip) \
    X(oneTimeCodeQrNotFound) \
    X(oneTimeCodeMarkText) \
    /* command line */ \
    X(cliMasterPasswordPrompt) \
    X(cliRepeatMasterPasswordPrompt) \
    X(cliEntryPasswordPrompt) \
    X(cliNoTerminal) \
    X(cliNoPasswordOnStdin) \
    X(cliNoVault) \
    X(cliVaultExists) \
    X(cliVaultCreated) \
    X(cliEntrySaved) \
    X(cliEntryDeleted) \
    X(cliNothingToChange)

// The parameter and argument lists travel in parentheses so their commas do not split the macro
// call, and each is pasted verbatim after the name. They must agree in count, order and names. For
// example, homePasswordsSubtitle declares (int shown, int total) and forwards (shown, total);
// writing (total, shown) would still compile and silently exchange the two values. The group
// labels inside the list are block comments, so the backslash after each of them still continues
// the definition.
#define QUARNEL_CATALOGUE_COMPOSED(X) \
    X(closeVaultErrorMessage, (const QString &error), (error)) \
    X(cloudConnectErrorMessage, (const QString &error), (error)) \
    X(confirmDeletionText, (const QString &site), (site)) \
    X(deleteCategoryDialogContent, (const QString &categoryName), (categoryName)) \
    X(errorGeneric, (const QString &error), (error)) \
    X(errorLoadingCategories, (const QString &error), (error)) \
    X(errorLoginFailed, (const QString &error), (error)) \
    X(exportErrorMessage, (const QString &error), (error)) \
    X(homePasswordsSubtitle, (int shown, int total), (shown, total)) \
    X(importDuplicatesSkipped, (int count), (count)) \
    X(importErrorCannotCreateCategory, (int row, const QString &categoryName), (row, categoryName)) \
    X(importErrorGeneric, (const QString &error), (error)) \
    X(importErrorRowDbSave, (int row, const QString &error), (row, error)) \
    X(importErrorRowSkippedEmpty, (int row), (row)) \
    X(importErrorRowSkippedFormat, (int row), (row)) \
    X(importErrorRowSkippedNotLogin, (int row, const QString &itemType), (row, itemType)) \
    X(importProgress, (int row, int total), (row, total)) \
    X(importingFromFile, (const QString &fileName), (fileName)) \
    X(importSuccessSummary, (int imported, int total), (imported, total)) \
    X(restoredDeviceName, (const QString &deviceName), (deviceName)) \
    X(restoreError, (const QString &error), (error)) \
    X(saveError, (const QString &error), (error)) \
    X(settingsAutoLockSubtitleAfter, (int minutes), (minutes)) \
    X(settingsSyncTokenSubtitleSyncsWith, (const QString &origin), (origin)) \
    X(vaultCreationError, (const QString &error), (error)) \
    X(autoTypeErrorMessage, (const QString &error), (error)) \
    X(autoTypeStartErrorMessage, (const QString &error), (error)) \
    X(loadDataErrorMessage, (const QString &error), (error)) \
    X(primaryDeviceName, (const QString &operatingSystem), (operatingSystem)) \
    X(settingsVersionText, (const QString &version, const QString &buildNumber), (version, buildNumber)) \
    X(syncErrorMessage, (const QString &error), (error)) \
    X(updateAvailableMessage, (const QString &version), (version)) \
    /* rare failure texts */ \
    X(failureNullField, (const QString &field, const QString &entryId), (field, entryId)) \
    X(failureStoredValueNotBase64, (const QString &key), (key)) \
    X(failureSettingsNotCleared, (const QString &path), (path)) \
    X(loginFailedPlain, (const QString &error), (error)) \
    /* command line */ \
    X(cliEntryNotFound, (const QString &entry), (entry)) \
    X(cliEntryAmbiguous, (const QString &entry), (entry)) \
    X(cliEntryHasNoOneTimeCode, (const QString &entry), (entry)) \
    X(cliCategoryNotFound, (const QString &categoryName), (categoryName)) \
    X(cliSettingsDamaged, (const QString &path), (path)) \
    X(cliFileExists, (const QString &path), (path))

// With X set to this macro, X(save) becomes QString save() const override; and the override makes
// the compiler reject any entry that AppLocalizations does not declare with the same signature,
// which keeps this list and the base class in step. The semicolon ends each generated declaration,
// because the list supplies none. Every class that places QUARNEL_DECLARE_CATALOGUE_OVERRIDES in
// its body, such as the Portuguese and current catalogues, thereby declares all entries and must
// define each one, or the program will not link.
#define QUARNEL_DECLARE_CATALOGUE_TEXT(name) QString name() const override;
// Here name parameters pastes the parenthesized list as the function's parameter list. So
// X(importProgress, (int row, int total), (row, total)) declares QString importProgress (int row,
// int total) const override; and arguments is ignored here.
#define QUARNEL_DECLARE_CATALOGUE_COMPOSED(name, parameters, arguments) QString name parameters const override;

// Declares every text as an override, inside a class deriving from
// AppLocalizations.
#define QUARNEL_DECLARE_CATALOGUE_OVERRIDES \
    QUARNEL_CATALOGUE_TEXTS(QUARNEL_DECLARE_CATALOGUE_TEXT) \
    QUARNEL_CATALOGUE_COMPOSED(QUARNEL_DECLARE_CATALOGUE_COMPOSED)
