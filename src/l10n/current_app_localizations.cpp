#include "l10n/current_app_localizations.h"

#include "l10n/app_localizations_en.h"

CurrentAppLocalizations::CurrentAppLocalizations()
    : AppLocalizations(QStringLiteral("en"))
    , m_language(std::make_unique<AppLocalizationsEn>())
{
}

CurrentAppLocalizations::~CurrentAppLocalizations() = default;

void CurrentAppLocalizations::use(std::unique_ptr<AppLocalizations> language)
{
    if (!language)
        language = std::make_unique<AppLocalizationsEn>();
    const bool changed = language->localeName() != localeName();
    m_language = std::move(language);
    setLocaleName(m_language->localeName());
    if (changed)
        emit languageChanged();
}

QString CurrentAppLocalizations::addButtonTooltip() const
{
    return m_language->addButtonTooltip();
}

QString CurrentAppLocalizations::addPasswordDialogTitle() const
{
    return m_language->addPasswordDialogTitle();
}

QString CurrentAppLocalizations::apiTokenLabel() const
{
    return m_language->apiTokenLabel();
}

QString CurrentAppLocalizations::biometricPrompt() const
{
    return m_language->biometricPrompt();
}

QString CurrentAppLocalizations::biometricsDisabledMessage() const
{
    return m_language->biometricsDisabledMessage();
}

QString CurrentAppLocalizations::biometricsEnabledMessage() const
{
    return m_language->biometricsEnabledMessage();
}

QString CurrentAppLocalizations::biometricUnlockTooltip() const
{
    return m_language->biometricUnlockTooltip();
}

QString CurrentAppLocalizations::cancelButton() const
{
    return m_language->cancelButton();
}

QString CurrentAppLocalizations::cancelText() const
{
    return m_language->cancelText();
}

QString CurrentAppLocalizations::categoryFilterAll() const
{
    return m_language->categoryFilterAll();
}

QString CurrentAppLocalizations::categotyText() const
{
    return m_language->categotyText();
}

QString CurrentAppLocalizations::clearSearchButtonTooltip() const
{
    return m_language->clearSearchButtonTooltip();
}

QString CurrentAppLocalizations::closeText() const
{
    return m_language->closeText();
}

QString CurrentAppLocalizations::cloudConnectSuccessMessage() const
{
    return m_language->cloudConnectSuccessMessage();
}

QString CurrentAppLocalizations::confirmDeletionTitle() const
{
    return m_language->confirmDeletionTitle();
}

QString CurrentAppLocalizations::confirmMasterPassword() const
{
    return m_language->confirmMasterPassword();
}

QString CurrentAppLocalizations::confirmPasswordLabel() const
{
    return m_language->confirmPasswordLabel();
}

QString CurrentAppLocalizations::copyText() const
{
    return m_language->copyText();
}

QString CurrentAppLocalizations::createdText() const
{
    return m_language->createdText();
}

QString CurrentAppLocalizations::createNewVaultButton() const
{
    return m_language->createNewVaultButton();
}

QString CurrentAppLocalizations::deleteCategoryDialogTitle() const
{
    return m_language->deleteCategoryDialogTitle();
}

QString CurrentAppLocalizations::deleteText() const
{
    return m_language->deleteText();
}

QString CurrentAppLocalizations::detailsText() const
{
    return m_language->detailsText();
}

QString CurrentAppLocalizations::dialogApiTokenHint() const
{
    return m_language->dialogApiTokenHint();
}

QString CurrentAppLocalizations::dialogApiTokenLabel() const
{
    return m_language->dialogApiTokenLabel();
}

QString CurrentAppLocalizations::dialogApiTokenTitle() const
{
    return m_language->dialogApiTokenTitle();
}

QString CurrentAppLocalizations::dialogAuthForBiometrics() const
{
    return m_language->dialogAuthForBiometrics();
}

QString CurrentAppLocalizations::dialogCloseAndWipeButton() const
{
    return m_language->dialogCloseAndWipeButton();
}

QString CurrentAppLocalizations::dialogCloseVaultContent() const
{
    return m_language->dialogCloseVaultContent();
}

QString CurrentAppLocalizations::dialogCloseVaultTitle() const
{
    return m_language->dialogCloseVaultTitle();
}

QString CurrentAppLocalizations::dialogConfirmButton() const
{
    return m_language->dialogConfirmButton();
}

QString CurrentAppLocalizations::dialogConnectAndSaveButton() const
{
    return m_language->dialogConnectAndSaveButton();
}

QString CurrentAppLocalizations::dialogEnableButton() const
{
    return m_language->dialogEnableButton();
}

QString CurrentAppLocalizations::dialogExportWarningContent() const
{
    return m_language->dialogExportWarningContent();
}

QString CurrentAppLocalizations::dialogExportWarningTitle() const
{
    return m_language->dialogExportWarningTitle();
}

QString CurrentAppLocalizations::dialogIncorrectMasterPassword() const
{
    return m_language->dialogIncorrectMasterPassword();
}

QString CurrentAppLocalizations::dialogUnderstoodExportButton() const
{
    return m_language->dialogUnderstoodExportButton();
}

QString CurrentAppLocalizations::editPasswordDialogTitle() const
{
    return m_language->editPasswordDialogTitle();
}

QString CurrentAppLocalizations::editText() const
{
    return m_language->editText();
}

QString CurrentAppLocalizations::enableBiometricsDialogContent() const
{
    return m_language->enableBiometricsDialogContent();
}

QString CurrentAppLocalizations::enableBiometricsDialogNotNow() const
{
    return m_language->enableBiometricsDialogNotNow();
}

QString CurrentAppLocalizations::enableBiometricsDialogTitle() const
{
    return m_language->enableBiometricsDialogTitle();
}

QString CurrentAppLocalizations::enableBiometricsDialogYesEnable() const
{
    return m_language->enableBiometricsDialogYesEnable();
}

QString CurrentAppLocalizations::errorEmptyPassword() const
{
    return m_language->errorEmptyPassword();
}

QString CurrentAppLocalizations::errorIncorrectMasterPassword() const
{
    return m_language->errorIncorrectMasterPassword();
}

QString CurrentAppLocalizations::errorLoginConfigNotFound() const
{
    return m_language->errorLoginConfigNotFound();
}

QString CurrentAppLocalizations::exportSuccessMessage() const
{
    return m_language->exportSuccessMessage();
}

QString CurrentAppLocalizations::exportVaultConfirm() const
{
    return m_language->exportVaultConfirm();
}

QString CurrentAppLocalizations::fiveMinute() const
{
    return m_language->fiveMinute();
}

QString CurrentAppLocalizations::generatePasswordText() const
{
    return m_language->generatePasswordText();
}

QString CurrentAppLocalizations::goBackButton() const
{
    return m_language->goBackButton();
}

QString CurrentAppLocalizations::hideShowText() const
{
    return m_language->hideShowText();
}

QString CurrentAppLocalizations::homeScreenTitle() const
{
    return m_language->homeScreenTitle();
}

QString CurrentAppLocalizations::importAnotherFileButton() const
{
    return m_language->importAnotherFileButton();
}

QString CurrentAppLocalizations::importBackToSettingsButton() const
{
    return m_language->importBackToSettingsButton();
}

QString CurrentAppLocalizations::importCompletedTitle() const
{
    return m_language->importCompletedTitle();
}

QString CurrentAppLocalizations::importCsvFormatInstructions() const
{
    return m_language->importCsvFormatInstructions();
}

QString CurrentAppLocalizations::importCsvFormatTitle() const
{
    return m_language->importCsvFormatTitle();
}

QString CurrentAppLocalizations::importDefaultSiteName() const
{
    return m_language->importDefaultSiteName();
}

QString CurrentAppLocalizations::importDetailsAndErrors() const
{
    return m_language->importDetailsAndErrors();
}

QString CurrentAppLocalizations::importErrorCsvCompletelyEmpty() const
{
    return m_language->importErrorCsvCompletelyEmpty();
}

QString CurrentAppLocalizations::importErrorCsvEmptyOrHeaderOnly() const
{
    return m_language->importErrorCsvEmptyOrHeaderOnly();
}

QString CurrentAppLocalizations::importErrorMissingRequiredColumns() const
{
    return m_language->importErrorMissingRequiredColumns();
}

QString CurrentAppLocalizations::importPasswordsTitle() const
{
    return m_language->importPasswordsTitle();
}

QString CurrentAppLocalizations::importUnexpectedError() const
{
    return m_language->importUnexpectedError();
}

QString CurrentAppLocalizations::invalidCloudDataError() const
{
    return m_language->invalidCloudDataError();
}

QString CurrentAppLocalizations::loginScreenTitle() const
{
    return m_language->loginScreenTitle();
}

QString CurrentAppLocalizations::mandatoryFieldMessage() const
{
    return m_language->mandatoryFieldMessage();
}

QString CurrentAppLocalizations::masterPasswordHint() const
{
    return m_language->masterPasswordHint();
}

QString CurrentAppLocalizations::masterPasswordLabel() const
{
    return m_language->masterPasswordLabel();
}

QString CurrentAppLocalizations::missingConfigData() const
{
    return m_language->missingConfigData();
}

QString CurrentAppLocalizations::modifiedText() const
{
    return m_language->modifiedText();
}

QString CurrentAppLocalizations::nameText() const
{
    return m_language->nameText();
}

QString CurrentAppLocalizations::never() const
{
    return m_language->never();
}

QString CurrentAppLocalizations::newCategory() const
{
    return m_language->newCategory();
}

QString CurrentAppLocalizations::newPassword() const
{
    return m_language->newPassword();
}

QString CurrentAppLocalizations::noCategoriesCreated() const
{
    return m_language->noCategoriesCreated();
}

QString CurrentAppLocalizations::noCategotyText() const
{
    return m_language->noCategotyText();
}

QString CurrentAppLocalizations::noPasswordsSaved() const
{
    return m_language->noPasswordsSaved();
}

QString CurrentAppLocalizations::noResultsFound() const
{
    return m_language->noResultsFound();
}

QString CurrentAppLocalizations::notesLabelText() const
{
    return m_language->notesLabelText();
}

QString CurrentAppLocalizations::notesText() const
{
    return m_language->notesText();
}

QString CurrentAppLocalizations::oneMinute() const
{
    return m_language->oneMinute();
}

QString CurrentAppLocalizations::passwordCopiedText() const
{
    return m_language->passwordCopiedText();
}

QString CurrentAppLocalizations::passwordEntryNoSite() const
{
    return m_language->passwordEntryNoSite();
}

QString CurrentAppLocalizations::passwordsDoNotMatchError() const
{
    return m_language->passwordsDoNotMatchError();
}

QString CurrentAppLocalizations::passwordText() const
{
    return m_language->passwordText();
}

QString CurrentAppLocalizations::pleaseFillAllFieldsError() const
{
    return m_language->pleaseFillAllFieldsError();
}

QString CurrentAppLocalizations::renameCategoryDialogTitle() const
{
    return m_language->renameCategoryDialogTitle();
}

QString CurrentAppLocalizations::renameTooltip() const
{
    return m_language->renameTooltip();
}

QString CurrentAppLocalizations::restoreAndSyncButton() const
{
    return m_language->restoreAndSyncButton();
}

QString CurrentAppLocalizations::restoreScreenDescription() const
{
    return m_language->restoreScreenDescription();
}

QString CurrentAppLocalizations::restoreScreenTitle() const
{
    return m_language->restoreScreenTitle();
}

QString CurrentAppLocalizations::restoreVaultButton() const
{
    return m_language->restoreVaultButton();
}

QString CurrentAppLocalizations::save() const
{
    return m_language->save();
}

QString CurrentAppLocalizations::saveAndContinueButton() const
{
    return m_language->saveAndContinueButton();
}

QString CurrentAppLocalizations::searchBySiteHint() const
{
    return m_language->searchBySiteHint();
}

QString CurrentAppLocalizations::selectCsvFileButton() const
{
    return m_language->selectCsvFileButton();
}

QString CurrentAppLocalizations::settingsAutoLock() const
{
    return m_language->settingsAutoLock();
}

QString CurrentAppLocalizations::settingsBiometricUnlock() const
{
    return m_language->settingsBiometricUnlock();
}

QString CurrentAppLocalizations::settingsBiometricUnlockSubtitle() const
{
    return m_language->settingsBiometricUnlockSubtitle();
}

QString CurrentAppLocalizations::settingsButtonTooltip() const
{
    return m_language->settingsButtonTooltip();
}

QString CurrentAppLocalizations::settingsCloseAndResetVault() const
{
    return m_language->settingsCloseAndResetVault();
}

QString CurrentAppLocalizations::settingsExportVault() const
{
    return m_language->settingsExportVault();
}

QString CurrentAppLocalizations::settingsExportVaultSubtitle() const
{
    return m_language->settingsExportVaultSubtitle();
}

QString CurrentAppLocalizations::settingsImportFromCsv() const
{
    return m_language->settingsImportFromCsv();
}

QString CurrentAppLocalizations::settingsImportFromCsvSubtitle() const
{
    return m_language->settingsImportFromCsvSubtitle();
}

QString CurrentAppLocalizations::settingsLockApp() const
{
    return m_language->settingsLockApp();
}

QString CurrentAppLocalizations::settingsLockAppSubtitle() const
{
    return m_language->settingsLockAppSubtitle();
}

QString CurrentAppLocalizations::settingsManageCategories() const
{
    return m_language->settingsManageCategories();
}

QString CurrentAppLocalizations::settingsManageCategoriesSubtitle() const
{
    return m_language->settingsManageCategoriesSubtitle();
}

QString CurrentAppLocalizations::settingsSyncToken() const
{
    return m_language->settingsSyncToken();
}

QString CurrentAppLocalizations::settingsSyncTokenSubtitleLoading() const
{
    return m_language->settingsSyncTokenSubtitleLoading();
}

QString CurrentAppLocalizations::settingsSyncTokenSubtitleNotConfigured() const
{
    return m_language->settingsSyncTokenSubtitleNotConfigured();
}

QString CurrentAppLocalizations::settingsSyncTokenSubtitleSaved() const
{
    return m_language->settingsSyncTokenSubtitleSaved();
}

QString CurrentAppLocalizations::setupScreenDescription() const
{
    return m_language->setupScreenDescription();
}

QString CurrentAppLocalizations::setupScreenTitle() const
{
    return m_language->setupScreenTitle();
}

QString CurrentAppLocalizations::strengthGood() const
{
    return m_language->strengthGood();
}

QString CurrentAppLocalizations::strengthStrong() const
{
    return m_language->strengthStrong();
}

QString CurrentAppLocalizations::strengthVeryWeak() const
{
    return m_language->strengthVeryWeak();
}

QString CurrentAppLocalizations::strengthWeak() const
{
    return m_language->strengthWeak();
}

QString CurrentAppLocalizations::syncButtonTooltip() const
{
    return m_language->syncButtonTooltip();
}

QString CurrentAppLocalizations::syncingMessage() const
{
    return m_language->syncingMessage();
}

QString CurrentAppLocalizations::tenMinute() const
{
    return m_language->tenMinute();
}

QString CurrentAppLocalizations::threeMinute() const
{
    return m_language->threeMinute();
}

QString CurrentAppLocalizations::unlockButton() const
{
    return m_language->unlockButton();
}

QString CurrentAppLocalizations::urlOptional() const
{
    return m_language->urlOptional();
}

QString CurrentAppLocalizations::urlText() const
{
    return m_language->urlText();
}

QString CurrentAppLocalizations::usernameOrEmail() const
{
    return m_language->usernameOrEmail();
}

QString CurrentAppLocalizations::userText() const
{
    return m_language->userText();
}

QString CurrentAppLocalizations::welcomeSubtitle() const
{
    return m_language->welcomeSubtitle();
}

QString CurrentAppLocalizations::welcomeTitle() const
{
    return m_language->welcomeTitle();
}

QString CurrentAppLocalizations::closeVaultErrorMessage(const QString &error) const
{
    return m_language->closeVaultErrorMessage(error);
}

QString CurrentAppLocalizations::cloudConnectErrorMessage(const QString &error) const
{
    return m_language->cloudConnectErrorMessage(error);
}

QString CurrentAppLocalizations::confirmDeletionText(const QString &site) const
{
    return m_language->confirmDeletionText(site);
}

QString CurrentAppLocalizations::deleteCategoryDialogContent(const QString &categoryName) const
{
    return m_language->deleteCategoryDialogContent(categoryName);
}

QString CurrentAppLocalizations::errorGeneric(const QString &error) const
{
    return m_language->errorGeneric(error);
}

QString CurrentAppLocalizations::errorLoadingCategories(const QString &error) const
{
    return m_language->errorLoadingCategories(error);
}

QString CurrentAppLocalizations::errorLoginFailed(const QString &error) const
{
    return m_language->errorLoginFailed(error);
}

QString CurrentAppLocalizations::exportErrorMessage(const QString &error) const
{
    return m_language->exportErrorMessage(error);
}

QString CurrentAppLocalizations::homePasswordsSubtitle(int shown, int total) const
{
    return m_language->homePasswordsSubtitle(shown, total);
}

QString CurrentAppLocalizations::importErrorCannotCreateCategory(int row, const QString &categoryName) const
{
    return m_language->importErrorCannotCreateCategory(row, categoryName);
}

QString CurrentAppLocalizations::importErrorGeneric(const QString &error) const
{
    return m_language->importErrorGeneric(error);
}

QString CurrentAppLocalizations::importErrorRowDbSave(int row, const QString &error) const
{
    return m_language->importErrorRowDbSave(row, error);
}

QString CurrentAppLocalizations::importErrorRowSkippedEmpty(int row) const
{
    return m_language->importErrorRowSkippedEmpty(row);
}

QString CurrentAppLocalizations::importErrorRowSkippedFormat(int row) const
{
    return m_language->importErrorRowSkippedFormat(row);
}

QString CurrentAppLocalizations::importErrorRowSkippedNotLogin(int row, const QString &itemType) const
{
    return m_language->importErrorRowSkippedNotLogin(row, itemType);
}

QString CurrentAppLocalizations::importProgress(int row, int total) const
{
    return m_language->importProgress(row, total);
}

QString CurrentAppLocalizations::importingFromFile(const QString &fileName) const
{
    return m_language->importingFromFile(fileName);
}

QString CurrentAppLocalizations::importSuccessSummary(int imported, int total) const
{
    return m_language->importSuccessSummary(imported, total);
}

QString CurrentAppLocalizations::restoredDeviceName(const QString &deviceName) const
{
    return m_language->restoredDeviceName(deviceName);
}

QString CurrentAppLocalizations::restoreError(const QString &error) const
{
    return m_language->restoreError(error);
}

QString CurrentAppLocalizations::saveError(const QString &error) const
{
    return m_language->saveError(error);
}

QString CurrentAppLocalizations::settingsAutoLockSubtitleAfter(int minutes) const
{
    return m_language->settingsAutoLockSubtitleAfter(minutes);
}

QString CurrentAppLocalizations::vaultCreationError(const QString &error) const
{
    return m_language->vaultCreationError(error);
}
