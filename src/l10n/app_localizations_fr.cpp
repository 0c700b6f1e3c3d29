/*
 * Supplies the French texts of the localisation catalogue by overriding the AppLocalizations
 * getters. Most overrides return one fixed QStringLiteral. Those that take arguments join
 * caller-supplied values (error messages, names, paths, row numbers, counts) into fixed French
 * phrases by plain concatenation, with no trimming, escaping or validation. Texts that depend on a
 * count choose between singular and plural wording in one of three ways: the inherited usesOneForm
 * test, a direct comparison with 1, or the file-local passwordCount helper. Two texts embed the
 * QUARNEL_SYNC_BASE_URL macro through compile-time literal concatenation. No method keeps state
 * between calls, so they can be called in any order and repeatedly.
 */
#include "l10n/app_localizations_fr.h"

namespace {

// The count phrase has texts of its own for exactly 0 and 1.
QString passwordCount(int count)
{
    // Only 0 and 1 have cases, so negative counts and every count of 2 or more take the default
    // branch. QString::number formats without locale grouping, so 1500 becomes "1500 mots de
    // passe" with no thousands separator.
    switch (count) {
    case 0:
        // For 0 this returns the same text the default branch would build. Only case 1 actually
        // changes the wording, to the singular noun.
        return QStringLiteral("0 mots de passe");
    case 1:
        return QStringLiteral("1 mot de passe");
    default:
        // Example: 3 gives "3 mots de passe" and -2 gives "-2 mots de passe". The number is
        // followed by a plain ASCII space.
        return QString::number(count) + QStringLiteral(" mots de passe");
    }
}

} // namespace

// The base class receives the language tag "fr". The texts in this file only make sense for that
// tag, so the tag and the texts must be changed together.
AppLocalizationsFr::AppLocalizationsFr() : AppLocalizations(QStringLiteral("fr")) {}

// The trailing emoji belongs to the translated text itself. A caller that shows this tooltip gets
// the emoji with it; nothing adds or strips it elsewhere in this file.
QString AppLocalizationsFr::addButtonTooltip() const
{
    return QStringLiteral("Ajouter un mot de passe ➕");
}

QString AppLocalizationsFr::addPasswordDialogTitle() const
{
    return QStringLiteral("Ajouter un nouveau mot de passe");
}

QString AppLocalizationsFr::apiTokenLabel() const
{
    return QStringLiteral("Jeton d'API 🔑");
}

QString AppLocalizationsFr::biometricPrompt() const
{
    return QStringLiteral("Déverrouillez pour accéder à vos mots de passe 🔐");
}

QString AppLocalizationsFr::biometricsDisabledMessage() const
{
    return QStringLiteral("Déverrouillage biométrique désactivé. ✅");
}

QString AppLocalizationsFr::biometricsEnabledMessage() const
{
    return QStringLiteral("Déverrouillage biométrique activé ! ✅");
}

QString AppLocalizationsFr::biometricUnlockTooltip() const
{
    return QStringLiteral("Déverrouiller par biométrie 🔑");
}

// This variant carries the ❌ mark, and cancelText below does not. They are separate catalogue
// entries, so changing one leaves the other as it is.
QString AppLocalizationsFr::cancelButton() const
{
    return QStringLiteral("Annuler ❌");
}

QString AppLocalizationsFr::cancelText() const
{
    return QStringLiteral("Annuler");
}

// This is a bare feminine plural word, with no emoji, so it reads as "all" when shown in a
// category filter. It is independent of noCategotyText.
QString AppLocalizationsFr::categoryFilterAll() const
{
    return QStringLiteral("Toutes");
}

QString AppLocalizationsFr::categotyText() const
{
    return QStringLiteral("Catégorie");
}

QString AppLocalizationsFr::clearSearchButtonTooltip() const
{
    return QStringLiteral("Effacer la recherche ✖️");
}

QString AppLocalizationsFr::closeText() const
{
    return QStringLiteral("Fermer");
}

QString AppLocalizationsFr::cloudConnectSuccessMessage() const
{
    return QStringLiteral("Connexion au cloud réussie ! 🌐");
}

QString AppLocalizationsFr::confirmDeletionTitle() const
{
    return QStringLiteral("Confirmer la suppression ❗");
}

QString AppLocalizationsFr::confirmMasterPassword() const
{
    return QStringLiteral("Confirmez votre mot de passe maître");
}

QString AppLocalizationsFr::confirmPasswordLabel() const
{
    return QStringLiteral("Confirmer le mot de passe 🔑");
}

QString AppLocalizationsFr::copyText() const
{
    return QStringLiteral("Copier 📋");
}

QString AppLocalizationsFr::createdText() const
{
    return QStringLiteral("Créé");
}

QString AppLocalizationsFr::createNewVaultButton() const
{
    return QStringLiteral("Créer un nouveau coffre-fort 🗄️");
}

QString AppLocalizationsFr::deleteCategoryDialogTitle() const
{
    return QStringLiteral("Supprimer la catégorie");
}

QString AppLocalizationsFr::deleteText() const
{
    return QStringLiteral("Supprimer 🗑️");
}

QString AppLocalizationsFr::detailsText() const
{
    return QStringLiteral("Détails");
}

// This notice is longer than restoreDeviceUnlinked and remoteWipeMessage and says something
// different. The three are separate entries, and each one is edited on its own.
QString AppLocalizationsFr::deviceUnlinkedNotice() const
{
    return QStringLiteral("Le titulaire du compte a dissocié cet appareil du compte de synchronisation, et ses données locales ont été effacées. ⚠️");
}

QString AppLocalizationsFr::dialogApiTokenHint() const
{
    return QStringLiteral("Collez votre jeton ici");
}

QString AppLocalizationsFr::dialogApiTokenLabel() const
{
    return QStringLiteral("Jeton");
}

QString AppLocalizationsFr::dialogApiTokenTitle() const
{
    return QStringLiteral("Configurer le jeton d'API");
}

QString AppLocalizationsFr::dialogAuthForBiometrics() const
{
    return QStringLiteral("Confirmez votre identité pour activer le déverrouillage biométrique 🔐");
}

QString AppLocalizationsFr::dialogCloseAndWipeButton() const
{
    return QStringLiteral("Fermer et effacer les données 🔥");
}

QString AppLocalizationsFr::dialogCloseVaultContent() const
{
    // The adjacent string literals are joined at compile time into one QStringLiteral. Each "\n\n"
    // leaves a blank line between paragraphs, so the dialog shows three blocks of text with the
    // question and ❌ last.
    return QStringLiteral("Cette action supprimera définitivement toutes les données de ce coffre-fort sur votre "
                          "appareil (mots de passe et paramètres).\n\n"
                          "Vos données dans le cloud ne seront pas affectées.\n\n"
                          "Voulez-vous vraiment continuer ? ❌");
}

QString AppLocalizationsFr::dialogCloseVaultTitle() const
{
    return QStringLiteral("Fermer le coffre-fort ? ❌");
}

QString AppLocalizationsFr::dialogConfirmButton() const
{
    return QStringLiteral("Confirmer ✅");
}

QString AppLocalizationsFr::dialogConnectAndSaveButton() const
{
    return QStringLiteral("Connecter et enregistrer");
}

QString AppLocalizationsFr::dialogEnableButton() const
{
    return QStringLiteral("Activer ▶️");
}

QString AppLocalizationsFr::dialogExportWarningContent() const
{
    // This text is built the same way as the close-vault text: compile-time concatenation, with
    // "\n\n" as the paragraph break. The warning emoji ends the last paragraph and is not on a
    // line of its own.
    return QStringLiteral("Vous êtes sur le point de créer une copie non chiffrée de l'ensemble de votre "
                          "coffre-fort.\n\n"
                          "Ce fichier pourra être lu par n'importe qui. Veillez à le conserver en lieu sûr et à le "
                          "supprimer lorsque vous n'en aurez plus besoin. ⚠️");
}

QString AppLocalizationsFr::dialogExportWarningTitle() const
{
    return QStringLiteral("Avertissement de sécurité ⚠️");
}

// dialogIncorrectMasterPassword and errorIncorrectMasterPassword return different wording for the
// same situation. Each caller picks one of them, so rewording one does not affect the other.
QString AppLocalizationsFr::dialogIncorrectMasterPassword() const
{
    return QStringLiteral("Mot de passe maître incorrect. ❌");
}

QString AppLocalizationsFr::dialogUnderstoodExportButton() const
{
    return QStringLiteral("Compris, exporter ✅");
}

QString AppLocalizationsFr::editPasswordDialogTitle() const
{
    return QStringLiteral("Modifier le mot de passe");
}

QString AppLocalizationsFr::editText() const
{
    return QStringLiteral("Modifier");
}

QString AppLocalizationsFr::enableBiometricsDialogContent() const
{
    return QStringLiteral("Voulez-vous utiliser votre empreinte digitale ou votre visage pour accéder plus "
                          "rapidement à votre coffre-fort ?");
}

QString AppLocalizationsFr::enableBiometricsDialogNotNow() const
{
    return QStringLiteral("Pas maintenant");
}

QString AppLocalizationsFr::enableBiometricsDialogTitle() const
{
    return QStringLiteral("Activer le déverrouillage biométrique ?");
}

QString AppLocalizationsFr::enableBiometricsDialogYesEnable() const
{
    return QStringLiteral("Oui, activer");
}

QString AppLocalizationsFr::errorEmptyPassword() const
{
    return QStringLiteral("Le mot de passe ne peut pas être vide. ❌");
}

QString AppLocalizationsFr::errorIncorrectMasterPassword() const
{
    return QStringLiteral("Le mot de passe maître est incorrect. ❌");
}

QString AppLocalizationsFr::errorLoginConfigNotFound() const
{
    return QStringLiteral("Données de configuration introuvables. Veuillez d'abord configurer le coffre-fort. ❌");
}

QString AppLocalizationsFr::exportSuccessMessage() const
{
    return QStringLiteral("Coffre-fort exporté avec succès. ✅");
}

QString AppLocalizationsFr::exportVaultConfirm() const
{
    return QStringLiteral("Confirmez votre identité pour exporter");
}

// fiveMinute, oneMinute, threeMinute and tenMinute are fixed labels. They are independent of
// settingsAutoLockSubtitleAfter, which builds its text from a number, so the two can drift apart
// if only one is edited.
QString AppLocalizationsFr::fiveMinute() const
{
    return QStringLiteral("5 minutes");
}

QString AppLocalizationsFr::generatePasswordText() const
{
    return QStringLiteral("Générer un mot de passe");
}

QString AppLocalizationsFr::goBackButton() const
{
    // The arrow is made of ordinary characters inside the label text. It is not an icon, so it is
    // translated and shown along with the word.
    return QStringLiteral("<— Retour");
}

QString AppLocalizationsFr::hideShowText() const
{
    return QStringLiteral("Afficher / masquer le mot de passe");
}

QString AppLocalizationsFr::homeScreenTitle() const
{
    return QStringLiteral("Mon coffre-fort 🗄️");
}

QString AppLocalizationsFr::importAnotherFileButton() const
{
    return QStringLiteral("Importer un autre fichier");
}

QString AppLocalizationsFr::importBackToSettingsButton() const
{
    return QStringLiteral("Retour aux paramètres");
}

QString AppLocalizationsFr::importCompletedTitle() const
{
    return QStringLiteral("Importation terminée");
}

QString AppLocalizationsFr::importCsvFormatInstructions() const
{
    // The column names stay in English because the text names the literal header names the file
    // must carry. Each line starts with a bullet character, and the lines are separated by "\n"
    // within a single compile-time string.
    return QStringLiteral("Le fichier doit comporter un en-tête avec les noms de colonnes suivants :\n"
                          "• site (obligatoire)\n"
                          "• username (obligatoire)\n"
                          "• password (obligatoire)\n"
                          "• url (facultatif)\n"
                          "• notes (facultatif)\n"
                          "• category (facultatif)");
}

QString AppLocalizationsFr::importCsvFormatTitle() const
{
    return QStringLiteral("Format du fichier CSV");
}

QString AppLocalizationsFr::importDefaultSiteName() const
{
    return QStringLiteral("Importé (sans site)");
}

QString AppLocalizationsFr::importDetailsAndErrors() const
{
    return QStringLiteral("Détails/Erreurs :");
}

QString AppLocalizationsFr::importErrorCsvCompletelyEmpty() const
{
    return QStringLiteral("Le fichier CSV est entièrement vide. ❌");
}

QString AppLocalizationsFr::importErrorCsvEmptyOrHeaderOnly() const
{
    return QStringLiteral("Le fichier CSV est vide ou ne contient que la ligne d'en-tête. ❌");
}

QString AppLocalizationsFr::importErrorMissingRequiredColumns() const
{
    // This message repeats the three required names from importCsvFormatInstructions, so both
    // texts have to list the same columns.
    return QStringLiteral("Le fichier CSV doit contenir au moins les colonnes : 'site', 'username', 'password'. ❌");
}

QString AppLocalizationsFr::importErrorNotText() const
{
    return QStringLiteral("Le fichier n'est pas un fichier texte et ne peut pas être lu comme CSV. ❌");
}

QString AppLocalizationsFr::importPasswordsTitle() const
{
    return QStringLiteral("Importer des mots de passe");
}

QString AppLocalizationsFr::importUnexpectedError() const
{
    return QStringLiteral("Une erreur inattendue s'est produite.");
}

QString AppLocalizationsFr::invalidCloudDataError() const
{
    return QStringLiteral("Données de configuration non valides reçues du cloud. Veuillez réessayer. ❌");
}

QString AppLocalizationsFr::linkSecondDeviceHint() const
{
    // The quoted button label must match restoreVaultButton's text character for character, emoji
    // included. Otherwise the hint points to a button that reads differently.
    return QStringLiteral("Ce compte est déjà utilisé sur une autre machine ? Une deuxième machine le rejoint par « Restaurer le coffre-fort (cloud) ☁️ » sur l'écran d'accueil. Pour garder les entrées de ce coffre-fort, exportez-les d'abord, puis fermez ce coffre-fort dans les paramètres, lancez la restauration et importez-les.");
}

QString AppLocalizationsFr::loginScreenTitle() const
{
    return QStringLiteral("Déverrouiller le coffre-fort 🔓");
}

QString AppLocalizationsFr::mandatoryFieldMessage() const
{
    return QStringLiteral("Veuillez remplir les champs obligatoires. ❌");
}

QString AppLocalizationsFr::masterPasswordHint() const
{
    return QStringLiteral("Saisissez votre mot de passe maître ou utilisez la biométrie. 🔑");
}

QString AppLocalizationsFr::masterPasswordLabel() const
{
    return QStringLiteral("Mot de passe maître 🔑");
}

QString AppLocalizationsFr::missingConfigData() const
{
    return QStringLiteral("Une erreur s'est produite, veuillez redémarrer l'application ❌");
}

QString AppLocalizationsFr::modifiedText() const
{
    return QStringLiteral("Modifié");
}

QString AppLocalizationsFr::nameText() const
{
    return QStringLiteral("Nom / Site");
}

QString AppLocalizationsFr::never() const
{
    return QStringLiteral("Jamais");
}

QString AppLocalizationsFr::newCategory() const
{
    return QStringLiteral("Nouvelle catégorie");
}

QString AppLocalizationsFr::newPassword() const
{
    return QStringLiteral("Nouveau mot de passe");
}

QString AppLocalizationsFr::noCategoriesCreated() const
{
    return QStringLiteral("Vous n'avez encore créé aucune catégorie. ❌");
}

QString AppLocalizationsFr::noCategotyText() const
{
    return QStringLiteral("Sans catégorie");
}

QString AppLocalizationsFr::noPasswordsSaved() const
{
    // The two lines are joined at compile time, with a "\n" between the empty-vault sentence and
    // the instruction. The ➕ at the end matches the one in addButtonTooltip.
    return QStringLiteral("Votre coffre-fort est vide.\n"
                          "Appuyez sur le bouton + pour ajouter un mot de passe. ➕");
}

QString AppLocalizationsFr::noResultsFound() const
{
    return QStringLiteral("Aucun mot de passe trouvé 🔍");
}

QString AppLocalizationsFr::notesLabelText() const
{
    return QStringLiteral("Notes (facultatif)");
}

QString AppLocalizationsFr::notesText() const
{
    return QStringLiteral("Notes");
}

QString AppLocalizationsFr::oneMinute() const
{
    return QStringLiteral("1 minute");
}

QString AppLocalizationsFr::passwordCopiedText() const
{
    return QStringLiteral("Mot de passe copié ✅");
}

QString AppLocalizationsFr::passwordEntryNoSite() const
{
    return QStringLiteral("Entrée sans titre");
}

QString AppLocalizationsFr::passwordsDoNotMatchError() const
{
    return QStringLiteral("Les mots de passe ne correspondent pas. ❌");
}

QString AppLocalizationsFr::passwordText() const
{
    return QStringLiteral("Mot de passe");
}

QString AppLocalizationsFr::pleaseFillAllFieldsError() const
{
    return QStringLiteral("Veuillez remplir tous les champs. ❌");
}

QString AppLocalizationsFr::renameCategoryDialogTitle() const
{
    return QStringLiteral("Renommer la catégorie");
}

QString AppLocalizationsFr::renameTooltip() const
{
    return QStringLiteral("Renommer ✏️");
}

QString AppLocalizationsFr::restoreAndSyncButton() const
{
    return QStringLiteral("Restaurer et synchroniser 🔄");
}

QString AppLocalizationsFr::restoreDeviceUnlinked() const
{
    return QStringLiteral("Le titulaire du compte a dissocié cet appareil ; il ne peut plus être ajouté à ce compte.");
}

QString AppLocalizationsFr::restoreScreenDescription() const
{
    // Adjacent literals join the description, "🔄 \n ", the expanded macro and "/". For this to
    // compile, QUARNEL_SYNC_BASE_URL must expand to a plain string literal. The second line starts
    // with a space and ends with a slash.
    return QStringLiteral("Saisissez votre jeton d'API et votre mot de passe maître pour synchroniser cet appareil. 🔄 \n "
                          QUARNEL_SYNC_BASE_URL "/");
}

QString AppLocalizationsFr::restoreScreenTitle() const
{
    return QStringLiteral("Restaurer depuis le cloud ☁️");
}

QString AppLocalizationsFr::restoreVaultButton() const
{
    // linkSecondDeviceHint quotes this exact label, so changing it here means changing the hint as
    // well.
    return QStringLiteral("Restaurer le coffre-fort (cloud) ☁️");
}

QString AppLocalizationsFr::save() const
{
    return QStringLiteral("Enregistrer ✅");
}

QString AppLocalizationsFr::saveAndContinueButton() const
{
    return QStringLiteral("Enregistrer et continuer ✅");
}

QString AppLocalizationsFr::searchBySiteHint() const
{
    return QStringLiteral("Rechercher des mots de passe... 🔎");
}

QString AppLocalizationsFr::selectCsvFileButton() const
{
    return QStringLiteral("Sélectionner un fichier .csv");
}

QString AppLocalizationsFr::settingsAutoLock() const
{
    return QStringLiteral("Verrouillage automatique après inactivité ⏱️");
}

QString AppLocalizationsFr::settingsBiometricUnlock() const
{
    return QStringLiteral("Déverrouillage biométrique 🔒");
}

QString AppLocalizationsFr::settingsBiometricUnlockSubtitle() const
{
    return QStringLiteral("Utilisez votre empreinte digitale ou votre visage pour déverrouiller");
}

QString AppLocalizationsFr::settingsButtonTooltip() const
{
    return QStringLiteral("Paramètres ⚙️");
}

QString AppLocalizationsFr::settingsCloseAndResetVault() const
{
    return QStringLiteral("Fermer le coffre-fort et réinitialiser ❌");
}

QString AppLocalizationsFr::settingsExportVault() const
{
    return QStringLiteral("Exporter le coffre-fort en CSV 📤");
}

QString AppLocalizationsFr::settingsExportVaultSubtitle() const
{
    return QStringLiteral("Créer une sauvegarde non chiffrée");
}

QString AppLocalizationsFr::settingsImportFromCsv() const
{
    return QStringLiteral("Importer depuis un CSV 📥");
}

QString AppLocalizationsFr::settingsImportFromCsvSubtitle() const
{
    return QStringLiteral("Ajouter des mots de passe depuis un fichier .csv");
}

QString AppLocalizationsFr::settingsLockApp() const
{
    return QStringLiteral("Verrouiller l'application 🔒");
}

QString AppLocalizationsFr::settingsLockAppSubtitle() const
{
    return QStringLiteral("Revenir à l'écran de déverrouillage");
}

QString AppLocalizationsFr::settingsManageCategories() const
{
    return QStringLiteral("Gérer les catégories 🗂️");
}

QString AppLocalizationsFr::settingsManageCategoriesSubtitle() const
{
    return QStringLiteral("Renommez et supprimez vos catégories");
}

QString AppLocalizationsFr::settingsSyncToken() const
{
    return QStringLiteral("Jeton de synchronisation (API)");
}

QString AppLocalizationsFr::settingsSyncTokenSubtitleLoading() const
{
    return QStringLiteral("Chargement...");
}

QString AppLocalizationsFr::settingsSyncTokenSubtitleNotConfigured() const
{
    // The same macro is appended here with no trailing slash, unlike restoreScreenDescription. The
    // two texts therefore show the base URL differently.
    return QStringLiteral("Obtenez un jeton sur " QUARNEL_SYNC_BASE_URL);
}

QString AppLocalizationsFr::settingsSyncTokenSubtitleSaved() const
{
    return QStringLiteral("Jeton enregistré ✅");
}

QString AppLocalizationsFr::setupScreenDescription() const
{
    return QStringLiteral("Créez un mot de passe maître. Ce sera le seul dont vous devrez vous souvenir. 🔑");
}

QString AppLocalizationsFr::setupScreenTitle() const
{
    return QStringLiteral("Créez votre mot de passe maître 🔑");
}

// The four strength labels come without emoji or punctuation. From weakest to strongest they are
// strengthVeryWeak, strengthWeak, strengthGood and strengthStrong; which score maps to which label
// is decided outside this file.
QString AppLocalizationsFr::strengthGood() const
{
    return QStringLiteral("Bon");
}

QString AppLocalizationsFr::strengthStrong() const
{
    return QStringLiteral("Fort");
}

QString AppLocalizationsFr::strengthVeryWeak() const
{
    return QStringLiteral("Très faible");
}

QString AppLocalizationsFr::strengthWeak() const
{
    return QStringLiteral("Faible");
}

QString AppLocalizationsFr::syncButtonTooltip() const
{
    return QStringLiteral("Synchroniser 🔄");
}

QString AppLocalizationsFr::syncingMessage() const
{
    return QStringLiteral("Synchronisation... 🔄");
}

QString AppLocalizationsFr::syncNeedsTokenTooltip() const
{
    return QStringLiteral("La synchronisation sera possible une fois un jeton de synchronisation ajouté dans les Paramètres.");
}

QString AppLocalizationsFr::tenMinute() const
{
    return QStringLiteral("10 minutes");
}

QString AppLocalizationsFr::threeMinute() const
{
    return QStringLiteral("3 minutes");
}

QString AppLocalizationsFr::unlockButton() const
{
    return QStringLiteral("Déverrouiller 🔓");
}

QString AppLocalizationsFr::urlOptional() const
{
    return QStringLiteral("URL (facultatif)");
}

QString AppLocalizationsFr::urlText() const
{
    return QStringLiteral("URL");
}

QString AppLocalizationsFr::usernameOrEmail() const
{
    return QStringLiteral("Nom d'utilisateur / E-mail");
}

QString AppLocalizationsFr::userText() const
{
    return QStringLiteral("Nom d'utilisateur");
}

QString AppLocalizationsFr::welcomeSubtitle() const
{
    return QStringLiteral("Votre gestionnaire de mots de passe sûr et facile à utiliser.");
}

QString AppLocalizationsFr::welcomeTitle() const
{
    // This title spans three lines: the greeting, the product name with a trailing space before
    // its line break, and the lock emoji on its own line.
    return QStringLiteral("Bienvenue dans\n"
                          "Quarnel Vault \n"
                          "🔐");
}

QString AppLocalizationsFr::closeVaultErrorMessage(const QString &error) const
{
    // The caller's error text is appended verbatim after "❌ ". An empty error leaves the message
    // ending in that mark and a space. The same prefix-plus-error pattern is used by every error
    // wrapper below that ends in "❌ ".
    return QStringLiteral("Erreur lors de la fermeture du coffre-fort : ❌ ") + error;
}

QString AppLocalizationsFr::cloudConnectErrorMessage(const QString &error) const
{
    // Example: the error "délai dépassé" gives "Erreur de connexion : ❌ délai dépassé". The space
    // before the colon follows French typography and is part of the fixed text.
    return QStringLiteral("Erreur de connexion : ❌ ") + error;
}

QString AppLocalizationsFr::confirmDeletionText(const QString &site) const
{
    // The site name sits between two fixed parts, and the second part begins with a space before
    // "?". The site "Mail" gives "…le mot de passe de Mail ? Cette action est irréversible. ⚠️".
    // An empty site leaves two spaces before the question mark.
    return QStringLiteral("Voulez-vous vraiment supprimer le mot de passe de ") + site
           + QStringLiteral(" ? Cette action est irréversible. ⚠️");
}

QString AppLocalizationsFr::deleteCategoryDialogContent(const QString &categoryName) const
{
    // The category name is wrapped in straight double quotes with no escaping. A name that itself
    // contains a double quote appears unchanged inside them.
    return QStringLiteral("Voulez-vous vraiment supprimer la catégorie \"") + categoryName
           + QStringLiteral("\" ? Les mots de passe associés n'auront plus de catégorie. ❌");
}

QString AppLocalizationsFr::errorGeneric(const QString &error) const
{
    // This is the shortest wrapper: "Erreur : ❌ " followed by the error. For example, "disque
    // plein" gives "Erreur : ❌ disque plein".
    return QStringLiteral("Erreur : ❌ ") + error;
}

QString AppLocalizationsFr::errorLoadingCategories(const QString &error) const
{
    return QStringLiteral("Erreur lors du chargement des catégories : ❌ ") + error;
}

QString AppLocalizationsFr::errorLoginFailed(const QString &error) const
{
    return QStringLiteral("Échec de la connexion : ❌ ") + error;
}

QString AppLocalizationsFr::exportErrorMessage(const QString &error) const
{
    return QStringLiteral("Erreur lors de l'exportation du coffre-fort : ❌ ") + error;
}

QString AppLocalizationsFr::homePasswordsSubtitle(int shown, int total) const
{
    // shown is printed as a bare number, and total goes through passwordCount, so only total picks
    // the noun. (2, 5) gives "2 sur 5 mots de passe", (1, 1) gives "1 sur 1 mot de passe", and (0,
    // 0) gives "0 sur 0 mots de passe".
    return QString::number(shown) + QStringLiteral(" sur ") + passwordCount(total);
}

QString AppLocalizationsFr::importDuplicatesSkipped(int count) const
{
    // When usesOneForm accepts the count, both the noun and the verbs switch to the singular
    // together ("ligne figurait … a été ignorée"). Otherwise the plural phrase is used. The number
    // comes first in both forms.
    if (usesOneForm(count))
        return QString::number(count) + QStringLiteral(" ligne figurait déjà dans votre coffre-fort et a été ignorée.");
    return QString::number(count) + QStringLiteral(" lignes figuraient déjà dans votre coffre-fort et ont été ignorées.");
}

QString AppLocalizationsFr::importErrorCannotCreateCategory(int row, const QString &categoryName) const
{
    // The row number is printed exactly as passed, so whether rows count from 0, from 1 or from
    // the header is up to the caller. Row 7 with "Travail" gives "Ligne 7 : impossible de créer la
    // catégorie 'Travail'. ⚠️".
    return QStringLiteral("Ligne ") + QString::number(row) + QStringLiteral(" : impossible de créer la catégorie '")
           + categoryName + QStringLiteral("'. ⚠️");
}

QString AppLocalizationsFr::importErrorGeneric(const QString &error) const
{
    return QStringLiteral("Une erreur inattendue s'est produite lors du traitement du fichier : ❌ ") + error;
}

QString AppLocalizationsFr::importErrorRowDbSave(int row, const QString &error) const
{
    // This follows the same "Ligne N : " prefix as the other row messages, so import error lists
    // line up. The database error text is appended after "❌ ".
    return QStringLiteral("Ligne ") + QString::number(row)
           + QStringLiteral(" : erreur lors de l'enregistrement dans la base de données : ❌ ") + error;
}

QString AppLocalizationsFr::importErrorRowSkippedEmpty(int row) const
{
    // This row message takes no extra text. It ends in the warning sign rather than ❌, as the
    // other skipped-row texts do.
    return QStringLiteral("Ligne ") + QString::number(row) + QStringLiteral(" : ignorée car entièrement vide. ⚠️");
}

QString AppLocalizationsFr::importErrorRowSkippedFormat(int row) const
{
    return QStringLiteral("Ligne ") + QString::number(row)
           + QStringLiteral(" : ignorée en raison d'un format incorrect ou de colonnes manquantes. ⚠️");
}

QString AppLocalizationsFr::importErrorRowSkippedNotLogin(int row, const QString &itemType) const
{
    // The item type is placed inside single quotes without escaping. Row 4 with type "note" gives
    // "Ligne 4 : ignorée car ce n'est pas un identifiant (type 'note'). ⚠️".
    return QStringLiteral("Ligne ") + QString::number(row) + QStringLiteral(" : ignorée car ce n'est pas un identifiant (type '") + itemType + QStringLiteral("'). ⚠️");
}

QString AppLocalizationsFr::importProgress(int row, int total) const
{
    // Both numbers are printed as bare integers with no check that row is at most total. (3, 10)
    // gives "Ligne 3 sur 10".
    return QStringLiteral("Ligne ") + QString::number(row) + QStringLiteral(" sur ") + QString::number(total);
}

QString AppLocalizationsFr::importingFromFile(const QString &fileName) const
{
    // The file name is wrapped in straight double quotes and followed by three ASCII dots.
    // "export.csv" gives "Importation depuis "export.csv"...".
    return QStringLiteral("Importation depuis \"") + fileName + QStringLiteral("\"...");
}

QString AppLocalizationsFr::importSuccessSummary(int imported, int total) const
{
    // The noun follows total, not imported, and uses a direct comparison with 1 rather than
    // usesOneForm.
    const QString noun = total == 1 ? QStringLiteral(" mot de passe") : QStringLiteral(" mots de passe");
    // (2, 5) gives "2 mots de passe sur 5 importés avec succès." and (1, 1) gives "1 mot de passe
    // sur 1 importés avec succès.". The participle is fixed text and does not change with either
    // number.
    return QString::number(imported) + noun + QStringLiteral(" sur ") + QString::number(total)
           + QStringLiteral(" importés avec succès.");
}

QString AppLocalizationsFr::restoredDeviceName(const QString &deviceName) const
{
    // The device name goes between parentheses, and the phone emoji follows after a space.
    return QStringLiteral("Appareil restauré (") + deviceName + QStringLiteral(") 📱");
}

QString AppLocalizationsFr::restoreError(const QString &error) const
{
    return QStringLiteral("Erreur lors de la restauration : ❌ ") + error;
}

QString AppLocalizationsFr::saveError(const QString &error) const
{
    return QStringLiteral("Impossible d'enregistrer les modifications : ❌ ") + error;
}

QString AppLocalizationsFr::settingsAutoLockSubtitleAfter(int minutes) const
{
    // usesOneForm chooses between " minute" and " minutes", and both begin with a space. When the
    // plural unit is chosen, 5 gives "Après 5 minutes ⏱️".
    const QString unit = usesOneForm(minutes) ? QStringLiteral(" minute") : QStringLiteral(" minutes");
    return QStringLiteral("Après ") + QString::number(minutes) + unit + QStringLiteral(" ⏱️");
}

QString AppLocalizationsFr::vaultCreationError(const QString &error) const
{
    return QStringLiteral("Impossible de créer le coffre-fort : ❌ ") + error;
}

QString AppLocalizationsFr::syncPinMismatchError() const
{
    // This text and syncLinkInvalidError take no arguments, so they never show which link or
    // fingerprint failed. The wording alone tells the user what to do next.
    return QStringLiteral("Le certificat du serveur ne correspond pas à l'empreinte du lien de synchronisation. Rien n'a été envoyé. Demandez un nouveau lien de synchronisation au responsable du serveur.");
}

QString AppLocalizationsFr::syncLinkInvalidError() const
{
    return QStringLiteral("Ce lien de synchronisation est incomplet ou endommagé. Copiez la ligne entière affichée par le serveur.");
}

QString AppLocalizationsFr::dialogUnlinkButton() const
{
    return QStringLiteral("Dissocier");
}

QString AppLocalizationsFr::unlinkSuccessMessage() const
{
    return QStringLiteral("Ce coffre-fort n'est plus synchronisé. Ses entrées restent sur cet ordinateur.");
}

QString AppLocalizationsFr::settingsSyncTokenSubtitleSyncsWith(const QString &origin) const
{
    // The origin is appended after "synchronisé avec " with nothing added after it. The text
    // begins with the same words as settingsSyncTokenSubtitleSaved, so the two should be reworded
    // together.
    return QStringLiteral("Jeton enregistré ✅ · synchronisé avec ") + origin;
}

QString AppLocalizationsFr::apiCommunicationError() const
{
    return QStringLiteral("Erreur de communication avec le serveur.");
}

QString AppLocalizationsFr::exportSaveDialogTitle() const
{
    return QStringLiteral("Enregistrer l'exportation des mots de passe");
}

QString AppLocalizationsFr::missingLocalSetupData() const
{
    return QStringLiteral("Aucune donnée de configuration locale trouvée.");
}

QString AppLocalizationsFr::remoteWipeMessage() const
{
    return QStringLiteral("Cet appareil a été dissocié. Suppression des données locales...");
}

QString AppLocalizationsFr::settingsVersionLoading() const
{
    return QStringLiteral("Chargement de la version...");
}

QString AppLocalizationsFr::settingsVersionUnavailable() const
{
    return QStringLiteral("Impossible d'obtenir la version");
}

QString AppLocalizationsFr::syncCompletedMessage() const
{
    return QStringLiteral("Synchronisation terminée.");
}

QString AppLocalizationsFr::syncMissingTokenMessage() const
{
    return QStringLiteral("Le jeton ou l'identifiant de l'appareil est manquant.");
}

QString AppLocalizationsFr::updateLaterButton() const
{
    // Both update buttons are written in capitals inside the string itself, so they appear that
    // way whatever style the widget uses.
    return QStringLiteral("PLUS TARD");
}

QString AppLocalizationsFr::updateNowButton() const
{
    return QStringLiteral("METTRE À JOUR");
}

QString AppLocalizationsFr::autoTypeErrorMessage(const QString &error) const
{
    // Unlike the earlier wrappers, this one and the other wrappers down to updateAvailableMessage
    // have no ❌ before the appended error.
    return QStringLiteral("Erreur d'Auto-Type : ") + error;
}

QString AppLocalizationsFr::autoTypeStartErrorMessage(const QString &error) const
{
    return QStringLiteral("Impossible de démarrer le programme d'aide Auto-Type : ") + error;
}

QString AppLocalizationsFr::loadDataErrorMessage(const QString &error) const
{
    return QStringLiteral("Erreur lors du chargement des données : ") + error;
}

QString AppLocalizationsFr::primaryDeviceName(const QString &operatingSystem) const
{
    // The operating-system name goes between parentheses with no other decoration, unlike
    // restoredDeviceName, which adds an emoji.
    return QStringLiteral("Appareil principal (") + operatingSystem + QStringLiteral(")");
}

QString AppLocalizationsFr::settingsVersionText(const QString &version, const QString &buildNumber) const
{
    // The version and build number are inserted verbatim in that order, in the form "Version
    // <version> (build <buildNumber>)". "build" is left untranslated in the fixed text.
    return QStringLiteral("Version ") + version + QStringLiteral(" (build ") + buildNumber + QStringLiteral(")");
}

QString AppLocalizationsFr::syncErrorMessage(const QString &error) const
{
    return QStringLiteral("Erreur de synchronisation : ") + error;
}

QString AppLocalizationsFr::updateAvailableMessage(const QString &version) const
{
    // The version string is placed between "Nouvelle version " and " disponible !". An empty
    // version leaves two spaces together.
    return QStringLiteral("Nouvelle version ") + version + QStringLiteral(" disponible ! Une mise à jour est recommandée.");
}

// rare failure texts

QString AppLocalizationsFr::decryptFailedText() const
{
    return QStringLiteral("Erreur : impossible de déchiffrer");
}

QString AppLocalizationsFr::failureEntryMissingCredentials() const
{
    // Several failure texts in this group start in lower case and have no final period, unlike the
    // full-sentence messages around them. Their case and punctuation are part of the stored text.
    return QStringLiteral("le nom d'utilisateur ou le mot de passe de l'entrée manque");
}

QString AppLocalizationsFr::failureScreenClosed() const
{
    return QStringLiteral("l'écran n'est plus ouvert");
}

QString AppLocalizationsFr::failureRandomUnavailable() const
{
    return QStringLiteral("Le générateur de nombres aléatoires sécurisé n'est pas disponible");
}

QString AppLocalizationsFr::failureDigestFailed() const
{
    // The algorithm and library names are kept literally inside the French text.
    return QStringLiteral("Erreur OpenSSL lors du calcul de SHA-256");
}

QString AppLocalizationsFr::failureEncryptFailed() const
{
    return QStringLiteral("Erreur OpenSSL lors du chiffrement");
}

QString AppLocalizationsFr::failureTextTooLong() const
{
    return QStringLiteral("Texte trop long pour être chiffré");
}

QString AppLocalizationsFr::failureInvalidKeyLength() const
{
    return QStringLiteral("Longueur de clé non valide");
}

QString AppLocalizationsFr::failureSettingsNotSaved() const
{
    return QStringLiteral("Les paramètres n'ont pas pu être enregistrés.");
}

QString AppLocalizationsFr::failureSyncLinkNotSaved() const
{
    return QStringLiteral("Le lien de synchronisation n'a pas pu être enregistré.");
}

QString AppLocalizationsFr::failureApiTokenNotSaved() const
{
    return QStringLiteral("Le jeton d'API n'a pas pu être enregistré.");
}

QString AppLocalizationsFr::failureSyncMarkNotSaved() const
{
    return QStringLiteral("La marque de synchronisation n'a pas pu être enregistrée.");
}

QString AppLocalizationsFr::failureServiceSaltNotBase64() const
{
    return QStringLiteral("Le sel du coffre-fort reçu du service n'est pas en Base64.");
}

QString AppLocalizationsFr::failureDatabaseNotOpen() const
{
    return QStringLiteral("la base de données n'est pas ouverte");
}

QString AppLocalizationsFr::failureCategoryWithoutName() const
{
    return QStringLiteral("une catégorie n'a pas de nom");
}

QString AppLocalizationsFr::failureUnknown() const
{
    return QStringLiteral("erreur inconnue");
}

QString AppLocalizationsFr::failureNullField(const QString &field, const QString &entryId) const
{
    // The field name goes in single quotes, and the entry id is placed bare. ("password", "42")
    // gives "le champ 'password' de l'entrée 42 est NULL".
    return QStringLiteral("le champ '") + field + QStringLiteral("' de l'entrée ") + entryId + QStringLiteral(" est NULL");
}

QString AppLocalizationsFr::failureStoredValueNotBase64(const QString &key) const
{
    // The key is inserted without quotes between two fixed phrases, so a key containing spaces
    // blends into the sentence.
    return QStringLiteral("La valeur enregistrée ") + key + QStringLiteral(" n'est pas un Base64 valide.");
}

QString AppLocalizationsFr::failureSettingsNotCleared(const QString &path) const
{
    // The path comes last, after a colon and space, so long paths do not break up the sentence.
    return QStringLiteral("Le fichier des paramètres n'a pas pu être vidé : ") + path;
}

QString AppLocalizationsFr::apiErrorRequestNotProcessed() const
{
    // The API error texts put their emoji first, while most other messages in this file put the
    // mark at the end.
    return QStringLiteral("⚠️ Impossible de traiter la demande. Veuillez réessayer plus tard.");
}

QString AppLocalizationsFr::apiErrorIdentityNotVerified() const
{
    return QStringLiteral("🔒 Impossible de vérifier votre identité. Vérifiez que vos identifiants sont corrects et réessayez.");
}

QString AppLocalizationsFr::apiErrorNoPermission() const
{
    return QStringLiteral("🚫 Vous n'avez pas les autorisations nécessaires pour effectuer cette action.");
}

QString AppLocalizationsFr::apiErrorDataConflict() const
{
    return QStringLiteral("🔄 Un conflit de données a été détecté. Veuillez synchroniser à nouveau pour le résoudre.");
}

QString AppLocalizationsFr::apiErrorDeviceNotAdded() const
{
    return QStringLiteral("🤔 Cet appareil ne peut pas être ajouté. Il est peut-être déjà associé à un compte.");
}

QString AppLocalizationsFr::apiErrorServerProblem() const
{
    return QStringLiteral("☁️ Nous avons rencontré un problème lors du traitement de votre demande. Veuillez réessayer dans quelques instants.");
}

QString AppLocalizationsFr::apiErrorUnexpected() const
{
    return QStringLiteral("🌐 Une erreur de communication inattendue s'est produite. Vérifiez votre connexion et réessayez.");
}

QString AppLocalizationsFr::configurationDataNotFound() const
{
    return QStringLiteral("Données de configuration introuvables.");
}

QString AppLocalizationsFr::loginFailedPlain(const QString &error) const
{
    // This has the same wording as errorLoginFailed but without the ❌ mark. The two stay separate
    // so each caller gets the form it asks for.
    return QStringLiteral("Échec de la connexion : ") + error;
}

// one-time codes

QString AppLocalizationsFr::oneTimeCodeLabel() const
{
    return QStringLiteral("Code à usage unique");
}

QString AppLocalizationsFr::oneTimeCodeSecretLabel() const
{
    return QStringLiteral("Secret du code à usage unique (facultatif)");
}

QString AppLocalizationsFr::oneTimeCodeInvalidSecret() const
{
    // The two accepted input forms are named literally in the message, so it must be reworded if
    // the accepted formats change.
    return QStringLiteral("Le secret du code à usage unique n'est pas valide. Saisissez la clé Base32 ou un lien otpauth://totp/. ❌");
}

QString AppLocalizationsFr::oneTimeCodeReadQrTooltip() const
{
    return QStringLiteral("Lire un code QR depuis une image");
}

QString AppLocalizationsFr::oneTimeCodeQrNotFound() const
{
    return QStringLiteral("Aucun code QR de code à usage unique n'a été trouvé dans cette image. ❌");
}

QString AppLocalizationsFr::oneTimeCodeMarkText() const
{
    // This short label is separate from oneTimeCodeLabel, so the two can be worded differently.
    return QStringLiteral("Avec code à usage unique");
}

// command line

QString AppLocalizationsFr::cliMasterPasswordPrompt() const
{
    // The command-line prompts end with a colon and a space and no line break, so the typed input
    // follows on the same line.
    return QStringLiteral("Mot de passe maître : ");
}

QString AppLocalizationsFr::cliRepeatMasterPasswordPrompt() const
{
    // This text is worded to match cliMasterPasswordPrompt so the repeat prompt reads as the
    // second step of the same entry.
    return QStringLiteral("Répétez le mot de passe maître : ");
}

QString AppLocalizationsFr::cliEntryPasswordPrompt() const
{
    return QStringLiteral("Mot de passe de l'entrée : ");
}

QString AppLocalizationsFr::cliNoTerminal() const
{
    // The option name is quoted literally. Users copy it, so it must match the option the command
    // line accepts.
    return QStringLiteral("Aucun terminal où demander le mot de passe. Utilisez --password-stdin. ❌");
}

QString AppLocalizationsFr::cliNoPasswordOnStdin() const
{
    return QStringLiteral("Aucun mot de passe n'a été donné sur l'entrée standard. ❌");
}

QString AppLocalizationsFr::cliNoVault() const
{
    // The command to run is written out inside French guillemets, so renaming the command means
    // editing this text too.
    return QStringLiteral("Il n'y a pas encore de coffre-fort sur cet ordinateur. Créez-en un avec « quarnel-vault-cli init ». ❌");
}

QString AppLocalizationsFr::cliVaultExists() const
{
    return QStringLiteral("Un coffre-fort existe déjà sur cet ordinateur. Rien n'a été modifié. ❌");
}

QString AppLocalizationsFr::cliVaultCreated() const
{
    return QStringLiteral("Coffre-fort créé. ✅");
}

QString AppLocalizationsFr::cliEntrySaved() const
{
    return QStringLiteral("Entrée enregistrée. ✅");
}

QString AppLocalizationsFr::cliEntryDeleted() const
{
    return QStringLiteral("Entrée supprimée. ✅");
}

QString AppLocalizationsFr::cliNothingToChange() const
{
    return QStringLiteral("Rien à modifier : indiquez au moins un champ à modifier. ❌");
}

QString AppLocalizationsFr::cliEntryNotFound(const QString &entry) const
{
    // The entry text goes inside guillemets with a space on each side, following French
    // typography. "banque" gives "Aucune entrée ne correspond à « banque ». ❌".
    return QStringLiteral("Aucune entrée ne correspond à « ") + entry + QStringLiteral(" ». ❌");
}

QString AppLocalizationsFr::cliEntryAmbiguous(const QString &entry) const
{
    // This text ends with a colon instead of ❌, so whatever is printed after it follows directly.
    return QStringLiteral("Plusieurs entrées correspondent à « ") + entry + QStringLiteral(" ». Désignez l'une d'elles par son uuid :");
}

QString AppLocalizationsFr::cliEntryHasNoOneTimeCode(const QString &entry) const
{
    return QStringLiteral("L'entrée « ") + entry + QStringLiteral(" » n'a pas de code à usage unique. ❌");
}

QString AppLocalizationsFr::cliCategoryNotFound(const QString &categoryName) const
{
    return QStringLiteral("Aucune catégorie ne s'appelle « ") + categoryName + QStringLiteral(" ». ❌");
}

QString AppLocalizationsFr::cliSettingsDamaged(const QString &path) const
{
    // The path sits in the middle of the sentence, followed by a period and the rest of the
    // message.
    return QStringLiteral("Le fichier des paramètres n'a pas pu être lu et a été mis de côté sous le nom ") + path + QStringLiteral(". Le coffre-fort ne peut pas être ouvert avant sa réparation. ❌");
}

QString AppLocalizationsFr::cliFileExists(const QString &path) const
{
    // The path is the subject and comes first, so the message begins with the caller's text.
    // "export.csv" gives "export.csv existe déjà. Choisissez un autre fichier ou supprimez-le
    // d'abord. ❌".
    return path + QStringLiteral(" existe déjà. Choisissez un autre fichier ou supprimez-le d'abord. ❌");
}
