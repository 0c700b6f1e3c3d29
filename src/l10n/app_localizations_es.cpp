/*
 * Supplies the Spanish texts of the catalogue as members of AppLocalizationsEs, one const method
 * per text. Most methods return a fixed QStringLiteral, built at compile time. Methods that take
 * arguments build their sentence at call time by joining fixed pieces with the caller's strings
 * and with numbers formatted by QString::number. Counted nouns go through the local passwordCount
 * helper or the usesOneForm check, which choose between singular and plural wording. No method
 * keeps or changes state, so they can be called in any order.
 */
#include "l10n/app_localizations_es.h"

namespace {

// The count phrase has texts of its own for exactly 0 and 1.
QString passwordCount(int count)
{
    // Picks the Spanish phrase for a number of passwords and is used as the tail of
    // homePasswordsSubtitle and importSuccessSummary. Exactly 0 and 1 get fixed literals, and 1
    // takes the singular 'contraseña'. Every other value, negatives included, falls to the default
    // branch. For example, 0 gives '0 contraseñas', 1 gives '1 contraseña' and 7 gives '7
    // contraseñas'.
    switch (count) {
    case 0:
        return QStringLiteral("0 contraseñas");
    case 1:
        return QStringLiteral("1 contraseña");
    default:
        // QString::number writes the count in plain decimal with no digit grouping, so 1500 gives
        // '1500 contraseñas' and -2 gives '-2 contraseñas'.
        return QString::number(count) + QStringLiteral(" contraseñas");
    }
}

} // namespace

// Hands the language tag es to the AppLocalizations constructor. The body is empty, so every text
// below comes only from the literals inside its method.
AppLocalizationsEs::AppLocalizationsEs() : AppLocalizations(QStringLiteral("es")) {}

QString AppLocalizationsEs::addButtonTooltip() const
{
    // The emoji is part of the literal itself, so it appears wherever this text is shown; the same
    // holds for every text below that carries one.
    return QStringLiteral("Añadir contraseña ➕");
}

QString AppLocalizationsEs::addPasswordDialogTitle() const
{
    return QStringLiteral("Añadir Nueva Contraseña");
}

QString AppLocalizationsEs::apiTokenLabel() const
{
    return QStringLiteral("Token de API 🔑");
}

QString AppLocalizationsEs::biometricPrompt() const
{
    return QStringLiteral("Desbloquea para acceder a tus contraseñas 🔐");
}

QString AppLocalizationsEs::biometricsDisabledMessage() const
{
    return QStringLiteral("Desbloqueo biométrico desactivado. ✅");
}

QString AppLocalizationsEs::biometricsEnabledMessage() const
{
    return QStringLiteral("¡Desbloqueo biométrico activado! ✅");
}

QString AppLocalizationsEs::biometricUnlockTooltip() const
{
    return QStringLiteral("Desbloquear con biometría 🔑");
}

QString AppLocalizationsEs::cancelButton() const
{
    // The button text carries an emoji, while cancelText returns the bare word. They are separate
    // entries, so editing one leaves the other unchanged.
    return QStringLiteral("Cancelar ❌");
}

QString AppLocalizationsEs::cancelText() const
{
    return QStringLiteral("Cancelar");
}

QString AppLocalizationsEs::categoryFilterAll() const
{
    // Written in the feminine plural so that it agrees with the categorías being filtered.
    return QStringLiteral("Todas");
}

QString AppLocalizationsEs::categotyText() const
{
    return QStringLiteral("Categoría");
}

QString AppLocalizationsEs::clearSearchButtonTooltip() const
{
    return QStringLiteral("Limpiar búsqueda ✖️");
}

QString AppLocalizationsEs::closeText() const
{
    return QStringLiteral("Cerrar");
}

QString AppLocalizationsEs::cloudConnectSuccessMessage() const
{
    return QStringLiteral("¡Conectado a la nube con éxito! 🌐");
}

QString AppLocalizationsEs::confirmDeletionTitle() const
{
    return QStringLiteral("Confirmar Eliminación ❗");
}

QString AppLocalizationsEs::confirmMasterPassword() const
{
    return QStringLiteral("Confirma tu Contraseña Maestra");
}

QString AppLocalizationsEs::confirmPasswordLabel() const
{
    return QStringLiteral("Confirmar Contraseña 🔑");
}

QString AppLocalizationsEs::copyText() const
{
    return QStringLiteral("Copiar 📋");
}

QString AppLocalizationsEs::createdText() const
{
    return QStringLiteral("Creado");
}

QString AppLocalizationsEs::createNewVaultButton() const
{
    return QStringLiteral("Crear Nueva Bóveda 🗄️");
}

QString AppLocalizationsEs::deleteCategoryDialogTitle() const
{
    return QStringLiteral("Eliminar Categoría");
}

QString AppLocalizationsEs::deleteText() const
{
    return QStringLiteral("Eliminar 🗑️");
}

QString AppLocalizationsEs::detailsText() const
{
    return QStringLiteral("Detalles");
}

QString AppLocalizationsEs::deviceUnlinkedNotice() const
{
    return QStringLiteral("El propietario de la cuenta desvinculó este dispositivo de la cuenta de sincronización y sus datos locales se han borrado. ⚠️");
}

QString AppLocalizationsEs::dialogApiTokenHint() const
{
    return QStringLiteral("Pega tu token aquí");
}

QString AppLocalizationsEs::dialogApiTokenLabel() const
{
    return QStringLiteral("Token");
}

QString AppLocalizationsEs::dialogApiTokenTitle() const
{
    return QStringLiteral("Configurar Token de API");
}

QString AppLocalizationsEs::dialogAuthForBiometrics() const
{
    return QStringLiteral("Confirma tu identidad para habilitar el desbloqueo biométrico 🔐");
}

QString AppLocalizationsEs::dialogCloseAndWipeButton() const
{
    return QStringLiteral("Cerrar y Borrar Datos 🔥");
}

QString AppLocalizationsEs::dialogCloseVaultContent() const
{
    // Adjacent string literals inside QStringLiteral join into one string at compile time. The
    // three newlines after the first sentence leave two blank lines before the cloud note. The two
    // newlines after the cloud note leave one blank line before the closing question.
    return QStringLiteral("Esta acción eliminará permanentemente todos los datos de esta bóveda en tu dispositivo "
                          "(contraseñas y ajustes).\n\n\n"
                          "Tus datos en la nube no se verán afectados.\n\n"
                          "¿Estás seguro de que quieres continuar? ❌");
}

QString AppLocalizationsEs::dialogCloseVaultTitle() const
{
    return QStringLiteral("¿Cerrar Bóveda? ❌");
}

QString AppLocalizationsEs::dialogConfirmButton() const
{
    return QStringLiteral("Confirmar ✅");
}

QString AppLocalizationsEs::dialogConnectAndSaveButton() const
{
    return QStringLiteral("Conectar y Guardar");
}

QString AppLocalizationsEs::dialogEnableButton() const
{
    return QStringLiteral("Activar ▶️");
}

QString AppLocalizationsEs::dialogExportWarningContent() const
{
    // The double newline puts the warning about who can read the file in a paragraph of its own,
    // below the first sentence.
    return QStringLiteral("Estás a punto de crear una copia sin cifrar de toda tu bóveda.\n\n"
                          "Este archivo podrá ser leído por cualquiera. Asegúrate de guardarlo en un lugar seguro y "
                          "eliminarlo cuando ya no lo necesites. ⚠️");
}

QString AppLocalizationsEs::dialogExportWarningTitle() const
{
    return QStringLiteral("Aviso de Seguridad ⚠️");
}

QString AppLocalizationsEs::dialogIncorrectMasterPassword() const
{
    return QStringLiteral("Contraseña maestra incorrecta. ❌");
}

QString AppLocalizationsEs::dialogUnderstoodExportButton() const
{
    return QStringLiteral("Entendido, exportar ✅");
}

QString AppLocalizationsEs::editPasswordDialogTitle() const
{
    return QStringLiteral("Editar Contraseña");
}

QString AppLocalizationsEs::editText() const
{
    return QStringLiteral("Editar");
}

QString AppLocalizationsEs::enableBiometricsDialogContent() const
{
    return QStringLiteral("¿Te gustaría usar tu huella o rostro para acceder más rápido a tu bóveda?");
}

QString AppLocalizationsEs::enableBiometricsDialogNotNow() const
{
    return QStringLiteral("Ahora No");
}

QString AppLocalizationsEs::enableBiometricsDialogTitle() const
{
    return QStringLiteral("¿Habilitar Desbloqueo Biométrico?");
}

QString AppLocalizationsEs::enableBiometricsDialogYesEnable() const
{
    return QStringLiteral("Sí, Habilitar");
}

QString AppLocalizationsEs::errorEmptyPassword() const
{
    return QStringLiteral("La contraseña no puede estar vacía. ❌");
}

QString AppLocalizationsEs::errorIncorrectMasterPassword() const
{
    return QStringLiteral("La contraseña maestra es incorrecta. ❌");
}

QString AppLocalizationsEs::errorLoginConfigNotFound() const
{
    return QStringLiteral("Datos de configuración no encontrados. Por favor, configura la bóveda primero. ❌");
}

QString AppLocalizationsEs::exportSuccessMessage() const
{
    return QStringLiteral("Bóveda exportada con éxito. ✅");
}

QString AppLocalizationsEs::exportVaultConfirm() const
{
    return QStringLiteral("Confirma tu identidad para exportar");
}

QString AppLocalizationsEs::fiveMinute() const
{
    // The four auto-lock choices write their number as a digit. Only oneMinute uses the singular
    // noun.
    return QStringLiteral("5 Minutos");
}

QString AppLocalizationsEs::generatePasswordText() const
{
    return QStringLiteral("Generar Contraseña");
}

QString AppLocalizationsEs::goBackButton() const
{
    return QStringLiteral("<— Volver");
}

QString AppLocalizationsEs::hideShowText() const
{
    return QStringLiteral("Mostrar / Ocultar Contraseña");
}

QString AppLocalizationsEs::homeScreenTitle() const
{
    return QStringLiteral("Mi Bóveda 🗄️");
}

QString AppLocalizationsEs::importAnotherFileButton() const
{
    return QStringLiteral("Importar otro archivo");
}

QString AppLocalizationsEs::importBackToSettingsButton() const
{
    return QStringLiteral("Volver a Ajustes");
}

QString AppLocalizationsEs::importCompletedTitle() const
{
    return QStringLiteral("Importación Completada");
}

QString AppLocalizationsEs::importCsvFormatInstructions() const
{
    // The column names stay in English and match the three required names quoted in
    // importErrorMissingRequiredColumns. This way the instructions and that error name the same
    // header fields. Each column sits on its own line, with a bullet and a marker for required or
    // optional.
    return QStringLiteral("El archivo debe tener una cabecera con los siguientes nombres de columna:\n"
                          "• site (obligatorio)\n"
                          "• username (obligatorio)\n"
                          "• password (obligatorio)\n"
                          "• url (opcional)\n"
                          "• notes (opcional)\n"
                          "• category (opcional)");
}

QString AppLocalizationsEs::importCsvFormatTitle() const
{
    return QStringLiteral("Formato del archivo CSV");
}

QString AppLocalizationsEs::importDefaultSiteName() const
{
    return QStringLiteral("Importado (sin sitio)");
}

QString AppLocalizationsEs::importDetailsAndErrors() const
{
    return QStringLiteral("Detalles/Errores:");
}

QString AppLocalizationsEs::importErrorCsvCompletelyEmpty() const
{
    return QStringLiteral("El archivo CSV está completamente vacío. ❌");
}

QString AppLocalizationsEs::importErrorCsvEmptyOrHeaderOnly() const
{
    return QStringLiteral("El archivo CSV está vacío o solo contiene la fila de encabezado. ❌");
}

QString AppLocalizationsEs::importErrorMissingRequiredColumns() const
{
    // Lists the same three required columns as importCsvFormatInstructions, each one in single
    // quotes.
    return QStringLiteral("El archivo CSV debe contener al menos las columnas: 'site', 'username', 'password'. ❌");
}

QString AppLocalizationsEs::importErrorNotText() const
{
    return QStringLiteral("El archivo no es un archivo de texto y no se puede leer como CSV. ❌");
}

QString AppLocalizationsEs::importPasswordsTitle() const
{
    return QStringLiteral("Importar Contraseñas");
}

QString AppLocalizationsEs::importUnexpectedError() const
{
    return QStringLiteral("Ocurrió un error inesperado.");
}

QString AppLocalizationsEs::invalidCloudDataError() const
{
    return QStringLiteral("Datos de configuración no válidos recibidos de la nube. Por favor, inténtalo de nuevo. ❌");
}

QString AppLocalizationsEs::linkSecondDeviceHint() const
{
    // The quoted button label repeats the exact text of restoreVaultButton, emoji included. An
    // edit to that button's text has to be repeated here for the hint to keep naming the right
    // button.
    return QStringLiteral("¿Ya usas esta cuenta en otra máquina? Una segunda máquina se une a ella con \"Restaurar Bóveda (Nube) ☁️\" en la pantalla de bienvenida. Para conservar las entradas de esta bóveda, expórtalas primero; después cierra esta bóveda en Ajustes, restaura e impórtalas.");
}

QString AppLocalizationsEs::loginScreenTitle() const
{
    return QStringLiteral("Desbloquear Bóveda 🔓");
}

QString AppLocalizationsEs::mandatoryFieldMessage() const
{
    return QStringLiteral("Por favor, rellena los campos obligatorios. ❌");
}

QString AppLocalizationsEs::masterPasswordHint() const
{
    return QStringLiteral("Introduce tu contraseña maestra o usa la biometría. 🔑");
}

QString AppLocalizationsEs::masterPasswordLabel() const
{
    return QStringLiteral("Contraseña Maestra 🔑");
}

QString AppLocalizationsEs::missingConfigData() const
{
    return QStringLiteral("Ha ocurrido un error, por favor reinicia la aplicación ❌");
}

QString AppLocalizationsEs::modifiedText() const
{
    return QStringLiteral("Modificado");
}

QString AppLocalizationsEs::nameText() const
{
    return QStringLiteral("Nombre / Sitio");
}

QString AppLocalizationsEs::never() const
{
    return QStringLiteral("Nunca");
}

QString AppLocalizationsEs::newCategory() const
{
    return QStringLiteral("Nueva Categoría");
}

QString AppLocalizationsEs::newPassword() const
{
    return QStringLiteral("Nueva Contraseña");
}

QString AppLocalizationsEs::noCategoriesCreated() const
{
    return QStringLiteral("Aún no has creado ninguna categoría. ❌");
}

QString AppLocalizationsEs::noCategotyText() const
{
    return QStringLiteral("Sin Categoría");
}

QString AppLocalizationsEs::noPasswordsSaved() const
{
    // The newline splits the empty-vault message into two lines: first the state, then what to do
    // about it.
    return QStringLiteral("Tu bóveda está vacía.\n"
                          "Toca el botón + para añadir una contraseña. ➕");
}

QString AppLocalizationsEs::noResultsFound() const
{
    return QStringLiteral("No se encontraron contraseñas 🔍");
}

QString AppLocalizationsEs::notesLabelText() const
{
    return QStringLiteral("Notas (opcional)");
}

QString AppLocalizationsEs::notesText() const
{
    return QStringLiteral("Notas");
}

QString AppLocalizationsEs::oneMinute() const
{
    return QStringLiteral("1 Minuto");
}

QString AppLocalizationsEs::passwordCopiedText() const
{
    return QStringLiteral("Contraseña copiada ✅");
}

QString AppLocalizationsEs::passwordEntryNoSite() const
{
    return QStringLiteral("Entrada sin título");
}

QString AppLocalizationsEs::passwordsDoNotMatchError() const
{
    return QStringLiteral("Las contraseñas no coinciden. ❌");
}

QString AppLocalizationsEs::passwordText() const
{
    return QStringLiteral("Contraseña");
}

QString AppLocalizationsEs::pleaseFillAllFieldsError() const
{
    return QStringLiteral("Por favor, rellena todos los campos. ❌");
}

QString AppLocalizationsEs::renameCategoryDialogTitle() const
{
    return QStringLiteral("Renombrar Categoría");
}

QString AppLocalizationsEs::renameTooltip() const
{
    return QStringLiteral("Renombrar ✏️");
}

QString AppLocalizationsEs::restoreAndSyncButton() const
{
    return QStringLiteral("Restaurar y Sincronizar 🔄");
}

QString AppLocalizationsEs::restoreDeviceUnlinked() const
{
    return QStringLiteral("El propietario de la cuenta desvinculó este dispositivo y no se puede volver a añadir a esta cuenta.");
}

QString AppLocalizationsEs::restoreScreenDescription() const
{
    // QUARNEL_SYNC_BASE_URL sits between string literals with no operator, which compiles only if
    // the macro expands to a string literal. The pieces then join at compile time into one text
    // ending in the URL followed by '/'. The spaces on both sides of the newline stay in the text.
    return QStringLiteral("Introduce tu token de API y tu contraseña maestra para sincronizar este dispositivo. 🔄 \n "
                          QUARNEL_SYNC_BASE_URL "/");
}

QString AppLocalizationsEs::restoreScreenTitle() const
{
    return QStringLiteral("Restaurar desde la Nube ☁️");
}

QString AppLocalizationsEs::restoreVaultButton() const
{
    return QStringLiteral("Restaurar Bóveda (Nube) ☁️");
}

QString AppLocalizationsEs::save() const
{
    return QStringLiteral("Guardar ✅");
}

QString AppLocalizationsEs::saveAndContinueButton() const
{
    return QStringLiteral("Guardar y Continuar ✅");
}

QString AppLocalizationsEs::searchBySiteHint() const
{
    return QStringLiteral("Buscar contraseñas... 🔎");
}

QString AppLocalizationsEs::selectCsvFileButton() const
{
    return QStringLiteral("Seleccionar archivo .csv");
}

QString AppLocalizationsEs::settingsAutoLock() const
{
    return QStringLiteral("Autobloqueo por inactividad ⏱️");
}

QString AppLocalizationsEs::settingsBiometricUnlock() const
{
    return QStringLiteral("Desbloqueo Biométrico 🔒");
}

QString AppLocalizationsEs::settingsBiometricUnlockSubtitle() const
{
    return QStringLiteral("Usa tu huella o rostro para desbloquear");
}

QString AppLocalizationsEs::settingsButtonTooltip() const
{
    return QStringLiteral("Ajustes ⚙️");
}

QString AppLocalizationsEs::settingsCloseAndResetVault() const
{
    return QStringLiteral("Cerrar Bóveda y Reiniciar ❌");
}

QString AppLocalizationsEs::settingsExportVault() const
{
    return QStringLiteral("Exportar Bóveda a CSV 📤");
}

QString AppLocalizationsEs::settingsExportVaultSubtitle() const
{
    return QStringLiteral("Crear una copia de seguridad sin cifrar");
}

QString AppLocalizationsEs::settingsImportFromCsv() const
{
    return QStringLiteral("Importar desde CSV 📥");
}

QString AppLocalizationsEs::settingsImportFromCsvSubtitle() const
{
    return QStringLiteral("Añadir contraseñas desde un archivo .csv");
}

QString AppLocalizationsEs::settingsLockApp() const
{
    return QStringLiteral("Bloquear Aplicación 🔒");
}

QString AppLocalizationsEs::settingsLockAppSubtitle() const
{
    return QStringLiteral("Volver a la pantalla de desbloqueo");
}

QString AppLocalizationsEs::settingsManageCategories() const
{
    return QStringLiteral("Gestionar Categorías 🗂️");
}

QString AppLocalizationsEs::settingsManageCategoriesSubtitle() const
{
    return QStringLiteral("Renombra y elimina tus categorías");
}

QString AppLocalizationsEs::settingsSyncToken() const
{
    return QStringLiteral("Token de Sincronización (API)");
}

QString AppLocalizationsEs::settingsSyncTokenSubtitleLoading() const
{
    return QStringLiteral("Cargando...");
}

QString AppLocalizationsEs::settingsSyncTokenSubtitleNotConfigured() const
{
    // Uses the same literal splicing as restoreScreenDescription, but here the URL ends the text
    // with no trailing slash.
    return QStringLiteral("Obtén un Token en " QUARNEL_SYNC_BASE_URL);
}

QString AppLocalizationsEs::settingsSyncTokenSubtitleSaved() const
{
    return QStringLiteral("Token guardado ✅");
}

QString AppLocalizationsEs::setupScreenDescription() const
{
    return QStringLiteral("Crea una contraseña maestra. Será la única que necesitarás recordar. 🔑");
}

QString AppLocalizationsEs::setupScreenTitle() const
{
    return QStringLiteral("Crea tu Contraseña Maestra 🔑");
}

QString AppLocalizationsEs::strengthGood() const
{
    return QStringLiteral("Buena");
}

QString AppLocalizationsEs::strengthStrong() const
{
    return QStringLiteral("Fuerte");
}

QString AppLocalizationsEs::strengthVeryWeak() const
{
    return QStringLiteral("Muy Débil");
}

QString AppLocalizationsEs::strengthWeak() const
{
    return QStringLiteral("Débil");
}

QString AppLocalizationsEs::syncButtonTooltip() const
{
    return QStringLiteral("Sincronizar 🔄");
}

QString AppLocalizationsEs::syncingMessage() const
{
    return QStringLiteral("Sincronizando... 🔄");
}

QString AppLocalizationsEs::syncNeedsTokenTooltip() const
{
    return QStringLiteral("La sincronización estará disponible cuando añadas un token de sincronización en Ajustes.");
}

QString AppLocalizationsEs::tenMinute() const
{
    return QStringLiteral("10 Minutos");
}

QString AppLocalizationsEs::threeMinute() const
{
    return QStringLiteral("3 Minutos");
}

QString AppLocalizationsEs::unlockButton() const
{
    return QStringLiteral("Desbloquear 🔓");
}

QString AppLocalizationsEs::urlOptional() const
{
    return QStringLiteral("URL (opcional)");
}

QString AppLocalizationsEs::urlText() const
{
    return QStringLiteral("URL");
}

QString AppLocalizationsEs::usernameOrEmail() const
{
    return QStringLiteral("Usuario / Email");
}

QString AppLocalizationsEs::userText() const
{
    return QStringLiteral("Usuario");
}

QString AppLocalizationsEs::welcomeSubtitle() const
{
    return QStringLiteral("Tu gestor de contraseñas seguro y fácil de usar.");
}

QString AppLocalizationsEs::welcomeTitle() const
{
    // Builds three lines: the greeting, the product name and an emoji. The space before the second
    // newline is part of the text.
    return QStringLiteral("Bienvenido a\n"
                          "Quarnel Vault \n"
                          "🔐");
}

QString AppLocalizationsEs::closeVaultErrorMessage(const QString &error) const
{
    // The caller's error is appended unchanged after the emoji and its space, so an empty error
    // leaves the text ending in '❌ '. The other one-argument error texts below use the same
    // prefix-plus-error pattern.
    return QStringLiteral("Error al cerrar la bóveda: ❌ ") + error;
}

QString AppLocalizationsEs::cloudConnectErrorMessage(const QString &error) const
{
    return QStringLiteral("Error al conectar: ❌ ") + error;
}

QString AppLocalizationsEs::confirmDeletionText(const QString &site) const
{
    // The site name goes between the start of the question and its closing '?'. For a site
    // 'Correo' the text reads '...eliminar la contraseña para Correo? Esta acción no se puede
    // deshacer. ⚠️'. The name is inserted as given, with no quotes added.
    return QStringLiteral("¿Estás seguro de que quieres eliminar la contraseña para ") + site
           + QStringLiteral("? Esta acción no se puede deshacer. ⚠️");
}

QString AppLocalizationsEs::deleteCategoryDialogContent(const QString &categoryName) const
{
    // Unlike confirmDeletionText, this wraps the category name in escaped double quotes, so
    // 'Trabajo' appears as "Trabajo" inside the question.
    return QStringLiteral("¿Estás seguro de que quieres eliminar la categoría \"") + categoryName
           + QStringLiteral("\"? Las contraseñas asociadas quedarán sin categoría. ❌");
}

QString AppLocalizationsEs::errorGeneric(const QString &error) const
{
    return QStringLiteral("Error: ❌ ") + error;
}

QString AppLocalizationsEs::errorLoadingCategories(const QString &error) const
{
    return QStringLiteral("Error al cargar las categorías: ❌ ") + error;
}

QString AppLocalizationsEs::errorLoginFailed(const QString &error) const
{
    return QStringLiteral("Fallo al iniciar sesión: ❌ ") + error;
}

QString AppLocalizationsEs::exportErrorMessage(const QString &error) const
{
    return QStringLiteral("Error al exportar la bóveda: ❌ ") + error;
}

QString AppLocalizationsEs::homePasswordsSubtitle(int shown, int total) const
{
    // Joins the shown count, ' de ' and the passwordCount phrase for the total, so the noun agrees
    // with the total and not with the shown count. Shown 3 and total 12 give '3 de 12
    // contraseñas'. Shown 1 and total 1 give '1 de 1 contraseña'.
    return QString::number(shown) + QStringLiteral(" de ") + passwordCount(total);
}

QString AppLocalizationsEs::importDuplicatesSkipped(int count) const
{
    // When usesOneForm(count) holds, the singular sentence is returned as written, with the digit
    // 1 fixed in the literal rather than taken from count.
    if (usesOneForm(count))
        return QStringLiteral("1 fila ya estaba en tu bóveda y se omitió.");
    // Any other count builds the plural sentence around the number, so 4 gives '4 filas ya estaban
    // en tu bóveda y se omitieron.'
    return QString::number(count) + QStringLiteral(" filas ya estaban en tu bóveda y se omitieron.");
}

QString AppLocalizationsEs::importErrorCannotCreateCategory(int row, const QString &categoryName) const
{
    // Row and category name are joined into one line with the name in single quotes. Row 5 and
    // 'Banco' give "Fila 5: No se pudo crear la categoría 'Banco'. ⚠️". The row number is printed
    // as passed and is not shifted here.
    return QStringLiteral("Fila ") + QString::number(row) + QStringLiteral(": No se pudo crear la categoría '")
           + categoryName + QStringLiteral("'. ⚠️");
}

QString AppLocalizationsEs::importErrorGeneric(const QString &error) const
{
    return QStringLiteral("Ocurrió un error inesperado al procesar el archivo: ❌ ") + error;
}

QString AppLocalizationsEs::importErrorRowDbSave(int row, const QString &error) const
{
    // Uses the same 'Fila N: ' prefix as the other per-row import messages, so all of them begin
    // the same way. The database error follows the emoji unchanged.
    return QStringLiteral("Fila ") + QString::number(row)
           + QStringLiteral(": Error al guardar en la base de datos: ❌ ") + error;
}

QString AppLocalizationsEs::importErrorRowSkippedEmpty(int row) const
{
    return QStringLiteral("Fila ") + QString::number(row)
           + QStringLiteral(": Omitida por estar completamente vacía. ⚠️");
}

QString AppLocalizationsEs::importErrorRowSkippedFormat(int row) const
{
    return QStringLiteral("Fila ") + QString::number(row)
           + QStringLiteral(": Omitida por formato incorrecto o columnas faltantes. ⚠️");
}

QString AppLocalizationsEs::importErrorRowSkippedNotLogin(int row, const QString &itemType) const
{
    // The itemType string is quoted inside the parentheses exactly as passed. Row 9 with type
    // 'note' gives "Fila 9: Omitida porque no es un inicio de sesión (tipo 'note'). ⚠️".
    return QStringLiteral("Fila ") + QString::number(row) + QStringLiteral(": Omitida porque no es un inicio de sesión (tipo '") + itemType + QStringLiteral("'). ⚠️");
}

QString AppLocalizationsEs::importProgress(int row, int total) const
{
    // Both numbers are printed as passed, so row 3 of 12 reads 'Fila 3 de 12'. Nothing here checks
    // that row lies within total.
    return QStringLiteral("Fila ") + QString::number(row) + QStringLiteral(" de ") + QString::number(total);
}

QString AppLocalizationsEs::importingFromFile(const QString &fileName) const
{
    // Places the file name inside escaped double quotes, followed by an ellipsis, for example
    // 'Importando desde "datos.csv"...'.
    return QStringLiteral("Importando desde \"") + fileName + QStringLiteral("\"...");
}

QString AppLocalizationsEs::importSuccessSummary(int imported, int total) const
{
    // The total goes through passwordCount while the imported count stays a bare number. So 4
    // imported out of 10 reads '4 de 10 contraseñas importadas con éxito.'
    return QString::number(imported) + QStringLiteral(" de ") + passwordCount(total)
           + QStringLiteral(" importadas con éxito.");
}

QString AppLocalizationsEs::restoredDeviceName(const QString &deviceName) const
{
    // The device name sits in parentheses before a phone emoji, so 'Portátil' yields 'Dispositivo
    // Restaurado (Portátil) 📱'.
    return QStringLiteral("Dispositivo Restaurado (") + deviceName + QStringLiteral(") 📱");
}

QString AppLocalizationsEs::restoreError(const QString &error) const
{
    return QStringLiteral("Error durante la restauración: ❌ ") + error;
}

QString AppLocalizationsEs::saveError(const QString &error) const
{
    return QStringLiteral("No se pudieron guardar los cambios: ❌ ") + error;
}

QString AppLocalizationsEs::settingsAutoLockSubtitleAfter(int minutes) const
{
    // usesOneForm decides the unit word: the singular ' minuto' when it holds, otherwise '
    // minutos'. Both pieces begin with the space that separates them from the number.
    const QString unit = usesOneForm(minutes) ? QStringLiteral(" minuto") : QStringLiteral(" minutos");
    // The number is always taken from minutes, so 5 gives 'Después de 5 minutos ⏱️'.
    return QStringLiteral("Después de ") + QString::number(minutes) + unit + QStringLiteral(" ⏱️");
}

QString AppLocalizationsEs::vaultCreationError(const QString &error) const
{
    return QStringLiteral("No se pudo crear la bóveda: ❌ ") + error;
}

QString AppLocalizationsEs::syncPinMismatchError() const
{
    return QStringLiteral("El certificado del servidor no coincide con el pin del enlace de sincronización. No se ha enviado nada. Pide al responsable del servidor un enlace de sincronización nuevo.");
}

QString AppLocalizationsEs::syncLinkInvalidError() const
{
    return QStringLiteral("Este enlace de sincronización está incompleto o dañado. Copia la línea entera que mostró el servidor.");
}

QString AppLocalizationsEs::dialogUnlinkButton() const
{
    return QStringLiteral("Desvincular");
}

QString AppLocalizationsEs::unlinkSuccessMessage() const
{
    return QStringLiteral("Esta bóveda ya no se sincroniza. Sus entradas se quedan en este equipo.");
}

QString AppLocalizationsEs::settingsSyncTokenSubtitleSyncsWith(const QString &origin) const
{
    // Extends the plain settingsSyncTokenSubtitleSaved wording with a middle dot and the origin.
    // An origin 'mi-servidor' gives 'Token guardado ✅ · se sincroniza con mi-servidor'.
    return QStringLiteral("Token guardado ✅ · se sincroniza con ") + origin;
}

QString AppLocalizationsEs::apiCommunicationError() const
{
    return QStringLiteral("Error de comunicación con el servidor.");
}

QString AppLocalizationsEs::exportSaveDialogTitle() const
{
    return QStringLiteral("Guardar exportación de contraseñas");
}

QString AppLocalizationsEs::missingLocalSetupData() const
{
    return QStringLiteral("No se encontraron datos de configuración locales.");
}

QString AppLocalizationsEs::remoteWipeMessage() const
{
    return QStringLiteral("Este dispositivo ha sido desvinculado. Borrando datos locales...");
}

QString AppLocalizationsEs::settingsVersionLoading() const
{
    return QStringLiteral("Cargando versión...");
}

QString AppLocalizationsEs::settingsVersionUnavailable() const
{
    return QStringLiteral("No se pudo obtener la versión");
}

QString AppLocalizationsEs::syncCompletedMessage() const
{
    return QStringLiteral("Sincronización completada.");
}

QString AppLocalizationsEs::syncMissingTokenMessage() const
{
    return QStringLiteral("Falta el token o el ID del dispositivo.");
}

QString AppLocalizationsEs::updateLaterButton() const
{
    // Both update buttons are written entirely in capitals in the literal itself.
    return QStringLiteral("MÁS TARDE");
}

QString AppLocalizationsEs::updateNowButton() const
{
    return QStringLiteral("ACTUALIZAR");
}

QString AppLocalizationsEs::autoTypeErrorMessage(const QString &error) const
{
    // 'Auto-Type' stays as a fixed name in both Auto-Type messages, and the error follows the
    // colon and space unchanged.
    return QStringLiteral("Error de Auto-Type: ") + error;
}

QString AppLocalizationsEs::autoTypeStartErrorMessage(const QString &error) const
{
    return QStringLiteral("No se pudo iniciar el programa ayudante de Auto-Type: ") + error;
}

QString AppLocalizationsEs::loadDataErrorMessage(const QString &error) const
{
    return QStringLiteral("Error al cargar datos: ") + error;
}

QString AppLocalizationsEs::primaryDeviceName(const QString &operatingSystem) const
{
    // Inserts the operating system name in parentheses and, unlike restoredDeviceName, adds no
    // emoji. 'Linux' gives 'Dispositivo Principal (Linux)'.
    return QStringLiteral("Dispositivo Principal (") + operatingSystem + QStringLiteral(")");
}

QString AppLocalizationsEs::settingsVersionText(const QString &version, const QString &buildNumber) const
{
    // Inserts version and build as given, so version x and build y give 'Versión x (Build y)'.
    return QStringLiteral("Versión ") + version + QStringLiteral(" (Build ") + buildNumber + QStringLiteral(")");
}

QString AppLocalizationsEs::syncErrorMessage(const QString &error) const
{
    return QStringLiteral("Error de sincronización: ") + error;
}

QString AppLocalizationsEs::updateAvailableMessage(const QString &version) const
{
    // Places the version string as passed between the opening '¡Nueva versión ' and '
    // disponible!'.
    return QStringLiteral("¡Nueva versión ") + version + QStringLiteral(" disponible! Se recomienda actualizar.");
}

// rare failure texts

QString AppLocalizationsEs::decryptFailedText() const
{
    // Starts with 'Error:' but, unlike errorGeneric, takes no detail and has no emoji.
    return QStringLiteral("Error: no se pudo descifrar");
}

QString AppLocalizationsEs::failureEntryMissingCredentials() const
{
    return QStringLiteral("faltan el usuario o la contraseña de la entrada");
}

QString AppLocalizationsEs::failureScreenClosed() const
{
    return QStringLiteral("la pantalla ya no está abierta");
}

QString AppLocalizationsEs::failureRandomUnavailable() const
{
    return QStringLiteral("El generador de números aleatorios seguro no está disponible");
}

QString AppLocalizationsEs::failureDigestFailed() const
{
    return QStringLiteral("Error de OpenSSL al calcular SHA-256");
}

QString AppLocalizationsEs::failureEncryptFailed() const
{
    return QStringLiteral("Error de OpenSSL al cifrar");
}

QString AppLocalizationsEs::failureTextTooLong() const
{
    return QStringLiteral("Texto demasiado largo para cifrar");
}

QString AppLocalizationsEs::failureInvalidKeyLength() const
{
    return QStringLiteral("Longitud de clave no válida");
}

QString AppLocalizationsEs::failureSettingsNotSaved() const
{
    return QStringLiteral("No se pudieron guardar los ajustes.");
}

QString AppLocalizationsEs::failureSyncLinkNotSaved() const
{
    return QStringLiteral("No se pudo guardar el enlace de sincronización.");
}

QString AppLocalizationsEs::failureApiTokenNotSaved() const
{
    return QStringLiteral("No se pudo guardar el token de API.");
}

QString AppLocalizationsEs::failureSyncMarkNotSaved() const
{
    return QStringLiteral("No se pudo guardar la marca de sincronización.");
}

QString AppLocalizationsEs::failureServiceSaltNotBase64() const
{
    return QStringLiteral("La sal de la bóveda recibida del servicio no está en Base64.");
}

QString AppLocalizationsEs::failureDatabaseNotOpen() const
{
    return QStringLiteral("la base de datos no está abierta");
}

QString AppLocalizationsEs::failureCategoryWithoutName() const
{
    return QStringLiteral("una categoría no tiene nombre");
}

QString AppLocalizationsEs::failureUnknown() const
{
    return QStringLiteral("error desconocido");
}

QString AppLocalizationsEs::failureNullField(const QString &field, const QString &entryId) const
{
    // Field name and entry id are inserted as passed, so field 'usuario' and id 'abc' give "el
    // campo 'usuario' de la entrada abc es NULL". It starts in lowercase, like
    // failureEntryMissingCredentials and failureDatabaseNotOpen.
    return QStringLiteral("el campo '") + field + QStringLiteral("' de la entrada ") + entryId + QStringLiteral(" es NULL");
}

QString AppLocalizationsEs::failureStoredValueNotBase64(const QString &key) const
{
    // Inserts the key name bare, without quotes, between the two fixed parts of the sentence.
    return QStringLiteral("El valor guardado ") + key + QStringLiteral(" no es Base64 válido.");
}

QString AppLocalizationsEs::failureSettingsNotCleared(const QString &path) const
{
    // Appends the path after a colon and space, as the last thing in the sentence.
    return QStringLiteral("No se pudo vaciar el archivo de ajustes: ") + path;
}

QString AppLocalizationsEs::apiErrorRequestNotProcessed() const
{
    return QStringLiteral("⚠️ No se pudo procesar la solicitud. Por favor, inténtalo de nuevo más tarde.");
}

QString AppLocalizationsEs::apiErrorIdentityNotVerified() const
{
    return QStringLiteral("🔒 No se pudo verificar tu identidad. Asegúrate de que tus credenciales son correctas e inténtalo de nuevo.");
}

QString AppLocalizationsEs::apiErrorNoPermission() const
{
    return QStringLiteral("🚫 No tienes permisos para realizar esta acción.");
}

QString AppLocalizationsEs::apiErrorDataConflict() const
{
    return QStringLiteral("🔄 Se ha detectado un conflicto de datos. Por favor, vuelve a sincronizar para resolverlo.");
}

QString AppLocalizationsEs::apiErrorDeviceNotAdded() const
{
    return QStringLiteral("🤔 Este dispositivo no se puede añadir. Puede que ya esté asociado a una cuenta.");
}

QString AppLocalizationsEs::apiErrorServerProblem() const
{
    return QStringLiteral("☁️ Hemos tenido un problema al procesar tu solicitud. Por favor, inténtalo de nuevo en unos momentos.");
}

QString AppLocalizationsEs::apiErrorUnexpected() const
{
    return QStringLiteral("🌐 Ocurrió un error de comunicación inesperado. Por favor, comprueba tu conexión e inténtalo de nuevo.");
}

QString AppLocalizationsEs::configurationDataNotFound() const
{
    // Has the same opening sentence as errorLoginConfigNotFound, but without the request to set up
    // the vault and without the emoji.
    return QStringLiteral("Datos de configuración no encontrados.");
}

QString AppLocalizationsEs::loginFailedPlain(const QString &error) const
{
    // Has the same prefix as errorLoginFailed, minus the '❌' mark.
    return QStringLiteral("Fallo al iniciar sesión: ") + error;
}

// one-time codes

QString AppLocalizationsEs::oneTimeCodeLabel() const
{
    return QStringLiteral("Código de un solo uso");
}

QString AppLocalizationsEs::oneTimeCodeSecretLabel() const
{
    return QStringLiteral("Secreto del código de un solo uso (opcional)");
}

QString AppLocalizationsEs::oneTimeCodeInvalidSecret() const
{
    return QStringLiteral("El secreto del código de un solo uso no es válido. Introduce la clave Base32 o un enlace otpauth://totp/. ❌");
}

QString AppLocalizationsEs::oneTimeCodeReadQrTooltip() const
{
    return QStringLiteral("Leer código QR de una imagen");
}

QString AppLocalizationsEs::oneTimeCodeQrNotFound() const
{
    return QStringLiteral("No se encontró ningún código QR de un solo uso en esta imagen. ❌");
}

QString AppLocalizationsEs::oneTimeCodeMarkText() const
{
    return QStringLiteral("Tiene código de un solo uso");
}

// command line

QString AppLocalizationsEs::cliMasterPasswordPrompt() const
{
    return QStringLiteral("Contraseña maestra: ");
}

QString AppLocalizationsEs::cliRepeatMasterPasswordPrompt() const
{
    return QStringLiteral("Repite la contraseña maestra: ");
}

QString AppLocalizationsEs::cliEntryPasswordPrompt() const
{
    return QStringLiteral("Contraseña de la entrada: ");
}

QString AppLocalizationsEs::cliNoTerminal() const
{
    // The option name --password-stdin stays untranslated because it is typed exactly as written
    // on the command line.
    return QStringLiteral("No hay ningún terminal donde pedir la contraseña. Usa --password-stdin. ❌");
}

QString AppLocalizationsEs::cliNoPasswordOnStdin() const
{
    return QStringLiteral("No se recibió ninguna contraseña por la entrada estándar. ❌");
}

QString AppLocalizationsEs::cliNoVault() const
{
    // The command inside the guillemets is left in its literal form so that the user can type it
    // as shown.
    return QStringLiteral("Todavía no hay ninguna bóveda en este ordenador. Crea una con «quarnel-vault-cli init». ❌");
}

QString AppLocalizationsEs::cliVaultExists() const
{
    return QStringLiteral("Ya existe una bóveda en este ordenador. No se ha cambiado nada. ❌");
}

QString AppLocalizationsEs::cliVaultCreated() const
{
    return QStringLiteral("Bóveda creada. ✅");
}

QString AppLocalizationsEs::cliEntrySaved() const
{
    return QStringLiteral("Entrada guardada. ✅");
}

QString AppLocalizationsEs::cliEntryDeleted() const
{
    return QStringLiteral("Entrada eliminada. ✅");
}

QString AppLocalizationsEs::cliNothingToChange() const
{
    return QStringLiteral("Nada que cambiar: indica al menos un campo que editar. ❌");
}

QString AppLocalizationsEs::cliEntryNotFound(const QString &entry) const
{
    // Spanish guillemets «» surround the user's text here. cliEntryHasNoOneTimeCode uses curly
    // quotes “” instead, so the quoting differs between these messages.
    return QStringLiteral("Ninguna entrada coincide con «") + entry + QStringLiteral("». ❌");
}

QString AppLocalizationsEs::cliEntryAmbiguous(const QString &entry) const
{
    // Ends with a colon instead of an error mark, as the lead-in to a list of uuids.
    return QStringLiteral("Varias entradas coinciden con «") + entry + QStringLiteral("». Indica una de estas por su uuid:");
}

QString AppLocalizationsEs::cliEntryHasNoOneTimeCode(const QString &entry) const
{
    return QStringLiteral("La entrada “") + entry + QStringLiteral("” no tiene código de un solo uso. ❌");
}

QString AppLocalizationsEs::cliCategoryNotFound(const QString &categoryName) const
{
    return QStringLiteral("No hay ninguna categoría llamada «") + categoryName + QStringLiteral("». ❌");
}

QString AppLocalizationsEs::cliSettingsDamaged(const QString &path) const
{
    // The path is that of the set-aside file, placed mid-sentence between two fixed parts.
    return QStringLiteral("No se pudo leer el archivo de ajustes y se ha apartado como ") + path + QStringLiteral(". La bóveda no se puede abrir hasta repararlo. ❌");
}

QString AppLocalizationsEs::cliFileExists(const QString &path) const
{
    // Starts with the path, so the sentence opens with whatever the caller passes, for example
    // 'copia.csv ya existe. Elige otro archivo o elimínalo primero. ❌'.
    return path + QStringLiteral(" ya existe. Elige otro archivo o elimínalo primero. ❌");
}
