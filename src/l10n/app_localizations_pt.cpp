/*
 * Supplies the Portuguese texts of the catalogue by overriding the accessors of AppLocalizations.
 * Each accessor either returns one fixed QStringLiteral or joins fixed pieces with its arguments.
 * The constructor hands the language code "pt" to the base class and stores nothing else, so the
 * accessors hold no state and can be called in any order. Counts pick singular or plural wording
 * either through the file-local passwordCount helper or through the inherited usesOneForm check.
 * Two texts take the sync server's base URL from the QUARNEL_SYNC_BASE_URL macro at compile time.
 */
#include "l10n/app_localizations_pt.h"

namespace {

// The count phrase has texts of its own for exactly 0 and 1.
QString passwordCount(int count)
{
    // Only 0 and 1 get literals of their own, and the 0 case returns the same text the default
    // branch would build. Every other int, negatives included, falls to the default branch, so 7
    // gives "7 senhas" and -2 gives "-2 senhas".
    switch (count) {
    case 0:
        return QStringLiteral("0 senhas");
    case 1:
        return QStringLiteral("1 senha");
    default:
        return QString::number(count) + QStringLiteral(" senhas");
    }
}

} // namespace

// This is the constructor's only work: it passes the language code "pt" to AppLocalizations. The
// class has no fields, so the result of each accessor below depends only on its arguments.
AppLocalizationsPt::AppLocalizationsPt() : AppLocalizations(QStringLiteral("pt")) {}

QString AppLocalizationsPt::addButtonTooltip() const
{
    return QStringLiteral("Adicionar senha ➕");
}

QString AppLocalizationsPt::addPasswordDialogTitle() const
{
    return QStringLiteral("Adicionar Nova Senha");
}

QString AppLocalizationsPt::apiTokenLabel() const
{
    return QStringLiteral("Token de API 🔑");
}

QString AppLocalizationsPt::biometricPrompt() const
{
    return QStringLiteral("Desbloqueie para acessar suas senhas 🔐");
}

QString AppLocalizationsPt::biometricsDisabledMessage() const
{
    return QStringLiteral("Desbloqueio biométrico desativado. ✅");
}

QString AppLocalizationsPt::biometricsEnabledMessage() const
{
    return QStringLiteral("Desbloqueio biométrico ativado! ✅");
}

QString AppLocalizationsPt::biometricUnlockTooltip() const
{
    return QStringLiteral("Desbloquear com biometria 🔑");
}

// cancelButton and cancelText share the same word. The button form carries the ❌ mark and the Text
// form is bare, so callers choose by whether they want the decorated label.
QString AppLocalizationsPt::cancelButton() const
{
    return QStringLiteral("Cancelar ❌");
}

QString AppLocalizationsPt::cancelText() const
{
    return QStringLiteral("Cancelar");
}

QString AppLocalizationsPt::categoryFilterAll() const
{
    return QStringLiteral("Todas");
}

// The accessor keeps the spelling categotyText as declared. Renaming it in this file alone would
// break the match between this definition and its declaration; noCategotyText follows the same
// rule.
QString AppLocalizationsPt::categotyText() const
{
    return QStringLiteral("Categoria");
}

QString AppLocalizationsPt::clearSearchButtonTooltip() const
{
    return QStringLiteral("Limpar pesquisa ✖️");
}

QString AppLocalizationsPt::closeText() const
{
    return QStringLiteral("Fechar");
}

QString AppLocalizationsPt::cloudConnectSuccessMessage() const
{
    return QStringLiteral("Conectado à nuvem com sucesso! 🌐");
}

QString AppLocalizationsPt::confirmDeletionTitle() const
{
    return QStringLiteral("Confirmar Exclusão ❗");
}

QString AppLocalizationsPt::confirmMasterPassword() const
{
    return QStringLiteral("Confirme sua Senha Mestra");
}

QString AppLocalizationsPt::confirmPasswordLabel() const
{
    return QStringLiteral("Confirmar Senha 🔑");
}

QString AppLocalizationsPt::copyText() const
{
    return QStringLiteral("Copiar 📋");
}

QString AppLocalizationsPt::createdText() const
{
    return QStringLiteral("Criado");
}

QString AppLocalizationsPt::createNewVaultButton() const
{
    return QStringLiteral("Criar Novo Cofre 🗄️");
}

QString AppLocalizationsPt::deleteCategoryDialogTitle() const
{
    return QStringLiteral("Excluir Categoria");
}

QString AppLocalizationsPt::deleteText() const
{
    return QStringLiteral("Excluir 🗑️");
}

QString AppLocalizationsPt::detailsText() const
{
    return QStringLiteral("Detalhes");
}

QString AppLocalizationsPt::deviceUnlinkedNotice() const
{
    // This text says the local data has already been erased. remoteWipeMessage is the form used
    // while erasing is under way, and restoreDeviceUnlinked is the refusal shown when a restore is
    // tried.
    return QStringLiteral("O titular da conta desvinculou este dispositivo da conta de sincronização, e os dados locais foram apagados. ⚠️");
}

QString AppLocalizationsPt::dialogApiTokenHint() const
{
    return QStringLiteral("Cole seu token aqui");
}

QString AppLocalizationsPt::dialogApiTokenLabel() const
{
    return QStringLiteral("Token");
}

QString AppLocalizationsPt::dialogApiTokenTitle() const
{
    return QStringLiteral("Configurar Token de API");
}

QString AppLocalizationsPt::dialogAuthForBiometrics() const
{
    return QStringLiteral("Confirme sua identidade para ativar o desbloqueio biométrico 🔐");
}

QString AppLocalizationsPt::dialogCloseAndWipeButton() const
{
    return QStringLiteral("Fechar e Apagar Dados 🔥");
}

QString AppLocalizationsPt::dialogCloseVaultContent() const
{
    // The compiler joins the adjacent literals into one before QStringLiteral sees them. The \n\n
    // pairs therefore become paragraph breaks inside a single string, and nothing is concatenated
    // at runtime.
    return QStringLiteral("Esta ação excluirá permanentemente todos os dados deste cofre no seu dispositivo (senhas "
                          "e configurações).\n\n"
                          "Seus dados na nuvem não serão afetados.\n\n"
                          "Tem certeza de que deseja continuar? ❌");
}

QString AppLocalizationsPt::dialogCloseVaultTitle() const
{
    return QStringLiteral("Fechar Cofre? ❌");
}

QString AppLocalizationsPt::dialogConfirmButton() const
{
    return QStringLiteral("Confirmar ✅");
}

QString AppLocalizationsPt::dialogConnectAndSaveButton() const
{
    return QStringLiteral("Conectar e Salvar");
}

QString AppLocalizationsPt::dialogEnableButton() const
{
    return QStringLiteral("Ativar ▶️");
}

QString AppLocalizationsPt::dialogExportWarningContent() const
{
    // This uses the same adjacent-literal joining as dialogCloseVaultContent. The text warns that
    // the export is unencrypted, and dialogUnderstoodExportButton is the confirming label paired
    // with it.
    return QStringLiteral("Você está prestes a criar uma cópia não criptografada de todo o seu cofre.\n\n"
                          "Este arquivo poderá ser lido por qualquer pessoa. Guarde-o em um local seguro e exclua-o "
                          "quando não precisar mais dele. ⚠️");
}

QString AppLocalizationsPt::dialogExportWarningTitle() const
{
    return QStringLiteral("Aviso de Segurança ⚠️");
}

QString AppLocalizationsPt::dialogIncorrectMasterPassword() const
{
    // This text is close to errorIncorrectMasterPassword but not the same: this one omits the
    // leading article, so each keeps its own wording.
    return QStringLiteral("Senha mestra incorreta. ❌");
}

QString AppLocalizationsPt::dialogUnderstoodExportButton() const
{
    return QStringLiteral("Entendi, exportar ✅");
}

QString AppLocalizationsPt::editPasswordDialogTitle() const
{
    return QStringLiteral("Editar Senha");
}

QString AppLocalizationsPt::editText() const
{
    return QStringLiteral("Editar");
}

QString AppLocalizationsPt::enableBiometricsDialogContent() const
{
    return QStringLiteral("Gostaria de usar sua impressão digital ou rosto para acessar seu cofre mais rapidamente?");
}

QString AppLocalizationsPt::enableBiometricsDialogNotNow() const
{
    return QStringLiteral("Agora Não");
}

QString AppLocalizationsPt::enableBiometricsDialogTitle() const
{
    return QStringLiteral("Ativar Desbloqueio Biométrico?");
}

QString AppLocalizationsPt::enableBiometricsDialogYesEnable() const
{
    return QStringLiteral("Sim, Ativar");
}

QString AppLocalizationsPt::errorEmptyPassword() const
{
    return QStringLiteral("A senha não pode estar vazia. ❌");
}

QString AppLocalizationsPt::errorIncorrectMasterPassword() const
{
    return QStringLiteral("A senha mestra está incorreta. ❌");
}

QString AppLocalizationsPt::errorLoginConfigNotFound() const
{
    return QStringLiteral("Dados de configuração não encontrados. Por favor, configure o cofre primeiro. ❌");
}

QString AppLocalizationsPt::exportSuccessMessage() const
{
    return QStringLiteral("Cofre exportado com sucesso. ✅");
}

QString AppLocalizationsPt::exportVaultConfirm() const
{
    return QStringLiteral("Confirme sua identidade para exportar");
}

// The minute labels (oneMinute, threeMinute, fiveMinute, tenMinute) are fixed strings. Unlike
// settingsAutoLockSubtitleAfter they never consult usesOneForm, so the singular "Minuto" in
// oneMinute is written into the literal.
QString AppLocalizationsPt::fiveMinute() const
{
    return QStringLiteral("5 Minutos");
}

QString AppLocalizationsPt::generatePasswordText() const
{
    return QStringLiteral("Gerar Senha");
}

QString AppLocalizationsPt::goBackButton() const
{
    // The arrow is made of "<" followed by an em dash, not a single arrow character.
    return QStringLiteral("<— Voltar");
}

QString AppLocalizationsPt::hideShowText() const
{
    return QStringLiteral("Mostrar / Ocultar Senha");
}

QString AppLocalizationsPt::homeScreenTitle() const
{
    return QStringLiteral("Meu Cofre 🗄️");
}

QString AppLocalizationsPt::importAnotherFileButton() const
{
    return QStringLiteral("Importar outro arquivo");
}

QString AppLocalizationsPt::importBackToSettingsButton() const
{
    return QStringLiteral("Voltar às Configurações");
}

QString AppLocalizationsPt::importCompletedTitle() const
{
    return QStringLiteral("Importação Concluída");
}

QString AppLocalizationsPt::importCsvFormatInstructions() const
{
    // The column names stay in English, the same names importErrorMissingRequiredColumns quotes.
    // If the expected header names change, both texts need the same update.
    return QStringLiteral("O arquivo deve ter um cabeçalho com os seguintes nomes de coluna:\n"
                          "• site (obrigatório)\n"
                          "• username (obrigatório)\n"
                          "• password (obrigatório)\n"
                          "• url (opcional)\n"
                          "• notes (opcional)\n"
                          "• category (opcional)");
}

QString AppLocalizationsPt::importCsvFormatTitle() const
{
    return QStringLiteral("Formato do arquivo CSV");
}

// This is a fallback name for imported rows that lack a site. passwordEntryNoSite is a separate
// fallback with its own wording.
QString AppLocalizationsPt::importDefaultSiteName() const
{
    return QStringLiteral("Importado (sem site)");
}

QString AppLocalizationsPt::importDetailsAndErrors() const
{
    return QStringLiteral("Detalhes/Erros:");
}

QString AppLocalizationsPt::importErrorCsvCompletelyEmpty() const
{
    // Two distinct emptiness cases exist. This one is a file with no content at all;
    // importErrorCsvEmptyOrHeaderOnly covers a file that holds only the header line.
    return QStringLiteral("O arquivo CSV está completamente vazio. ❌");
}

QString AppLocalizationsPt::importErrorCsvEmptyOrHeaderOnly() const
{
    return QStringLiteral("O arquivo CSV está vazio ou contém apenas a linha de cabeçalho. ❌");
}

QString AppLocalizationsPt::importErrorMissingRequiredColumns() const
{
    return QStringLiteral("O arquivo CSV deve conter pelo menos as colunas: 'site', 'username', 'password'. ❌");
}

QString AppLocalizationsPt::importErrorNotText() const
{
    return QStringLiteral("O arquivo não é um arquivo de texto e não pode ser lido como CSV. ❌");
}

QString AppLocalizationsPt::importPasswordsTitle() const
{
    return QStringLiteral("Importar Senhas");
}

QString AppLocalizationsPt::importUnexpectedError() const
{
    return QStringLiteral("Ocorreu um erro inesperado.");
}

QString AppLocalizationsPt::invalidCloudDataError() const
{
    return QStringLiteral("Dados de configuração inválidos recebidos da nuvem. Por favor, tente novamente. ❌");
}

QString AppLocalizationsPt::linkSecondDeviceHint() const
{
    // The escaped quotes embed the exact text of restoreVaultButton. Changing that button's label
    // means updating this hint too, or the instruction will point at a button that no longer
    // exists.
    return QStringLiteral("Já usa esta conta em outra máquina? Uma segunda máquina entra nela por \"Restaurar Cofre (Nuvem) ☁️\" na tela de boas-vindas. Para manter as entradas deste cofre, exporte-as primeiro; depois feche este cofre nas Configurações, restaure e importe-as.");
}

QString AppLocalizationsPt::loginScreenTitle() const
{
    return QStringLiteral("Desbloquear Cofre 🔓");
}

QString AppLocalizationsPt::mandatoryFieldMessage() const
{
    // mandatoryFieldMessage asks only for the required fields, while pleaseFillAllFieldsError asks
    // for every field. The two are not interchangeable.
    return QStringLiteral("Por favor, preencha os campos obrigatórios. ❌");
}

QString AppLocalizationsPt::masterPasswordHint() const
{
    return QStringLiteral("Digite sua senha mestra ou use a biometria. 🔑");
}

QString AppLocalizationsPt::masterPasswordLabel() const
{
    return QStringLiteral("Senha Mestra 🔑");
}

QString AppLocalizationsPt::missingConfigData() const
{
    // This is a generic restart request with no details. missingLocalSetupData and
    // configurationDataNotFound name the missing data instead.
    return QStringLiteral("Ocorreu um erro, por favor reinicie o aplicativo ❌");
}

QString AppLocalizationsPt::modifiedText() const
{
    return QStringLiteral("Modificado");
}

QString AppLocalizationsPt::nameText() const
{
    return QStringLiteral("Nome / Site");
}

QString AppLocalizationsPt::never() const
{
    return QStringLiteral("Nunca");
}

QString AppLocalizationsPt::newCategory() const
{
    return QStringLiteral("Nova Categoria");
}

QString AppLocalizationsPt::newPassword() const
{
    return QStringLiteral("Nova Senha");
}

QString AppLocalizationsPt::noCategoriesCreated() const
{
    return QStringLiteral("Você ainda não criou nenhuma categoria. ❌");
}

QString AppLocalizationsPt::noCategotyText() const
{
    return QStringLiteral("Sem Categoria");
}

QString AppLocalizationsPt::noPasswordsSaved() const
{
    // The adjacent literals form two lines. The second line refers to the + button, whose tooltip
    // is addButtonTooltip.
    return QStringLiteral("Seu cofre está vazio.\n"
                          "Toque no botão + para adicionar uma senha. ➕");
}

QString AppLocalizationsPt::noResultsFound() const
{
    return QStringLiteral("Nenhuma senha encontrada 🔍");
}

QString AppLocalizationsPt::notesLabelText() const
{
    return QStringLiteral("Notas (opcional)");
}

QString AppLocalizationsPt::notesText() const
{
    return QStringLiteral("Notas");
}

QString AppLocalizationsPt::oneMinute() const
{
    return QStringLiteral("1 Minuto");
}

QString AppLocalizationsPt::passwordCopiedText() const
{
    return QStringLiteral("Senha copiada ✅");
}

QString AppLocalizationsPt::passwordEntryNoSite() const
{
    return QStringLiteral("Entrada sem título");
}

QString AppLocalizationsPt::passwordsDoNotMatchError() const
{
    return QStringLiteral("As senhas não coincidem. ❌");
}

QString AppLocalizationsPt::passwordText() const
{
    return QStringLiteral("Senha");
}

QString AppLocalizationsPt::pleaseFillAllFieldsError() const
{
    return QStringLiteral("Por favor, preencha todos os campos. ❌");
}

QString AppLocalizationsPt::renameCategoryDialogTitle() const
{
    return QStringLiteral("Renomear Categoria");
}

QString AppLocalizationsPt::renameTooltip() const
{
    return QStringLiteral("Renomear ✏️");
}

QString AppLocalizationsPt::restoreAndSyncButton() const
{
    return QStringLiteral("Restaurar e Sincronizar 🔄");
}

QString AppLocalizationsPt::restoreDeviceUnlinked() const
{
    // This differs from deviceUnlinkedNotice: it says the device cannot be added to the account
    // again, and it claims nothing about wiped data.
    return QStringLiteral("O titular da conta desvinculou este dispositivo, e ele não pode ser adicionado novamente a esta conta.");
}

QString AppLocalizationsPt::restoreScreenDescription() const
{
    // QUARNEL_SYNC_BASE_URL must expand to a string literal, because it is joined to the fixed
    // text by literal concatenation inside QStringLiteral. The result is the description, then a
    // space, a line break and a space, then the base URL followed by "/".
    return QStringLiteral("Digite seu token de API e sua senha mestra para sincronizar este dispositivo. 🔄 \n "
                          QUARNEL_SYNC_BASE_URL "/");
}

QString AppLocalizationsPt::restoreScreenTitle() const
{
    return QStringLiteral("Restaurar da Nuvem ☁️");
}

QString AppLocalizationsPt::restoreVaultButton() const
{
    return QStringLiteral("Restaurar Cofre (Nuvem) ☁️");
}

QString AppLocalizationsPt::save() const
{
    return QStringLiteral("Salvar ✅");
}

QString AppLocalizationsPt::saveAndContinueButton() const
{
    return QStringLiteral("Salvar e Continuar ✅");
}

QString AppLocalizationsPt::searchBySiteHint() const
{
    return QStringLiteral("Pesquisar senhas... 🔎");
}

QString AppLocalizationsPt::selectCsvFileButton() const
{
    return QStringLiteral("Selecionar arquivo .csv");
}

QString AppLocalizationsPt::settingsAutoLock() const
{
    return QStringLiteral("Bloqueio automático por inatividade ⏱️");
}

QString AppLocalizationsPt::settingsBiometricUnlock() const
{
    return QStringLiteral("Desbloqueio Biométrico 🔒");
}

QString AppLocalizationsPt::settingsBiometricUnlockSubtitle() const
{
    return QStringLiteral("Use sua impressão digital ou rosto para desbloquear");
}

QString AppLocalizationsPt::settingsButtonTooltip() const
{
    return QStringLiteral("Configurações ⚙️");
}

QString AppLocalizationsPt::settingsCloseAndResetVault() const
{
    return QStringLiteral("Fechar Cofre e Redefinir ❌");
}

QString AppLocalizationsPt::settingsExportVault() const
{
    return QStringLiteral("Exportar Cofre para CSV 📤");
}

QString AppLocalizationsPt::settingsExportVaultSubtitle() const
{
    return QStringLiteral("Criar um backup sem criptografia");
}

QString AppLocalizationsPt::settingsImportFromCsv() const
{
    return QStringLiteral("Importar de CSV 📥");
}

QString AppLocalizationsPt::settingsImportFromCsvSubtitle() const
{
    return QStringLiteral("Adicionar senhas de um arquivo .csv");
}

QString AppLocalizationsPt::settingsLockApp() const
{
    return QStringLiteral("Bloquear Aplicativo 🔒");
}

QString AppLocalizationsPt::settingsLockAppSubtitle() const
{
    return QStringLiteral("Voltar à tela de desbloqueio");
}

QString AppLocalizationsPt::settingsManageCategories() const
{
    return QStringLiteral("Gerenciar Categorias 🗂️");
}

QString AppLocalizationsPt::settingsManageCategoriesSubtitle() const
{
    return QStringLiteral("Renomeie e exclua suas categorias");
}

QString AppLocalizationsPt::settingsSyncToken() const
{
    return QStringLiteral("Token de Sincronização (API)");
}

QString AppLocalizationsPt::settingsSyncTokenSubtitleLoading() const
{
    // This is a placeholder shown while the token state is read. It is replaced by one of the
    // NotConfigured, Saved or SyncsWith subtitles.
    return QStringLiteral("Carregando...");
}

QString AppLocalizationsPt::settingsSyncTokenSubtitleNotConfigured() const
{
    // The same macro is pasted here without a trailing slash. This subtitle therefore shows the
    // bare base URL, whereas restoreScreenDescription appends "/".
    return QStringLiteral("Obtenha um Token em " QUARNEL_SYNC_BASE_URL);
}

QString AppLocalizationsPt::settingsSyncTokenSubtitleSaved() const
{
    return QStringLiteral("Token salvo ✅");
}

QString AppLocalizationsPt::setupScreenDescription() const
{
    return QStringLiteral("Crie uma senha mestra. Será a única que você precisará lembrar. 🔑");
}

QString AppLocalizationsPt::setupScreenTitle() const
{
    return QStringLiteral("Crie sua Senha Mestra 🔑");
}

// The four strength labels, from weakest to strongest, are Muito Fraca, Fraca, Boa and Forte. They
// are feminine to agree with "senha".
QString AppLocalizationsPt::strengthGood() const
{
    return QStringLiteral("Boa");
}

QString AppLocalizationsPt::strengthStrong() const
{
    return QStringLiteral("Forte");
}

QString AppLocalizationsPt::strengthVeryWeak() const
{
    return QStringLiteral("Muito Fraca");
}

QString AppLocalizationsPt::strengthWeak() const
{
    return QStringLiteral("Fraca");
}

QString AppLocalizationsPt::syncButtonTooltip() const
{
    return QStringLiteral("Sincronizar 🔄");
}

QString AppLocalizationsPt::syncingMessage() const
{
    return QStringLiteral("Sincronizando... 🔄");
}

QString AppLocalizationsPt::syncNeedsTokenTooltip() const
{
    // This tooltip explains why sync is unavailable rather than naming an action.
    // syncButtonTooltip is the one that names the action.
    return QStringLiteral("A sincronização fica disponível depois de adicionar um token de sincronização nas Configurações.");
}

QString AppLocalizationsPt::tenMinute() const
{
    return QStringLiteral("10 Minutos");
}

QString AppLocalizationsPt::threeMinute() const
{
    return QStringLiteral("3 Minutos");
}

QString AppLocalizationsPt::unlockButton() const
{
    return QStringLiteral("Desbloquear 🔓");
}

QString AppLocalizationsPt::urlOptional() const
{
    return QStringLiteral("URL (opcional)");
}

QString AppLocalizationsPt::urlText() const
{
    return QStringLiteral("URL");
}

QString AppLocalizationsPt::usernameOrEmail() const
{
    // usernameOrEmail is the form field label, and userText is the shorter label used when showing
    // an entry.
    return QStringLiteral("Usuário / E-mail");
}

QString AppLocalizationsPt::userText() const
{
    return QStringLiteral("Usuário");
}

QString AppLocalizationsPt::welcomeSubtitle() const
{
    return QStringLiteral("Seu gerenciador de senhas seguro e fácil de usar.");
}

QString AppLocalizationsPt::welcomeTitle() const
{
    // The result has three lines: the greeting, the name followed by a trailing space, and the
    // lock emoji alone on the last line.
    return QStringLiteral("Bem-vindo ao\n"
                          "Quarnel Vault \n"
                          "🔐");
}

QString AppLocalizationsPt::closeVaultErrorMessage(const QString &error) const
{
    // The error texts here share a pattern: a fixed prefix ending in "❌ " with the caller's error
    // appended unchanged. For example, closeVaultErrorMessage("timeout") gives "Erro ao fechar o
    // cofre: ❌ timeout". An empty error leaves the prefix ending in a space.
    return QStringLiteral("Erro ao fechar o cofre: ❌ ") + error;
}

QString AppLocalizationsPt::cloudConnectErrorMessage(const QString &error) const
{
    return QStringLiteral("Erro ao conectar: ❌ ") + error;
}

QString AppLocalizationsPt::confirmDeletionText(const QString &site) const
{
    // The site is inserted bare, without quotes, between the two fixed halves. For example, site
    // "Email" gives "Tem certeza de que deseja excluir a senha de Email? Esta ação não pode ser
    // desfeita. ⚠️".
    return QStringLiteral("Tem certeza de que deseja excluir a senha de ") + site
           + QStringLiteral("? Esta ação não pode ser desfeita. ⚠️");
}

QString AppLocalizationsPt::deleteCategoryDialogContent(const QString &categoryName) const
{
    // Unlike confirmDeletionText, this wraps the category name in straight double quotes. The text
    // also says the linked passwords will be left without a category.
    return QStringLiteral("Tem certeza de que deseja excluir a categoria \"") + categoryName
           + QStringLiteral("\"? As senhas associadas ficarão sem categoria. ❌");
}

QString AppLocalizationsPt::errorGeneric(const QString &error) const
{
    return QStringLiteral("Erro: ❌ ") + error;
}

QString AppLocalizationsPt::errorLoadingCategories(const QString &error) const
{
    return QStringLiteral("Erro ao carregar as categorias: ❌ ") + error;
}

QString AppLocalizationsPt::errorLoginFailed(const QString &error) const
{
    return QStringLiteral("Falha no login: ❌ ") + error;
}

QString AppLocalizationsPt::exportErrorMessage(const QString &error) const
{
    return QStringLiteral("Erro ao exportar o cofre: ❌ ") + error;
}

QString AppLocalizationsPt::homePasswordsSubtitle(int shown, int total) const
{
    // Only total goes through passwordCount, so the noun agrees with total and not with shown. For
    // example, (3, 10) gives "3 de 10 senhas", (1, 1) gives "1 de 1 senha" and (0, 0) gives "0 de
    // 0 senhas". shown is never checked against total.
    return QString::number(shown) + QStringLiteral(" de ") + passwordCount(total);
}

QString AppLocalizationsPt::importDuplicatesSkipped(int count) const
{
    // The choice rests only on usesOneForm(count) from the base class. When it is true, the noun
    // and both verbs take the singular ("linha … estava … ignorada"); otherwise all three are
    // plural. In both cases count is printed as given.
    if (usesOneForm(count))
        return QString::number(count) + QStringLiteral(" linha já estava no seu cofre e foi ignorada.");
    return QString::number(count) + QStringLiteral(" linhas já estavam no seu cofre e foram ignoradas.");
}

QString AppLocalizationsPt::importErrorCannotCreateCategory(int row, const QString &categoryName) const
{
    // row is printed exactly as received, with no offset. Whether rows count from 0 or 1, or
    // include the header line, is decided by the caller. This holds for every Linha text below.
    return QStringLiteral("Linha ") + QString::number(row) + QStringLiteral(": Não foi possível criar a categoria '")
           + categoryName + QStringLiteral("'. ⚠️");
}

QString AppLocalizationsPt::importErrorGeneric(const QString &error) const
{
    return QStringLiteral("Ocorreu um erro inesperado ao processar o arquivo: ❌ ") + error;
}

QString AppLocalizationsPt::importErrorRowDbSave(int row, const QString &error) const
{
    // This has the same shape as the other row texts: "Linha", the number, a colon, then the
    // reason. The error is appended last, after the ❌ mark.
    return QStringLiteral("Linha ") + QString::number(row) + QStringLiteral(": Erro ao salvar no banco de dados: ❌ ")
           + error;
}

QString AppLocalizationsPt::importErrorRowSkippedEmpty(int row) const
{
    return QStringLiteral("Linha ") + QString::number(row)
           + QStringLiteral(": Ignorada por estar completamente vazia. ⚠️");
}

QString AppLocalizationsPt::importErrorRowSkippedFormat(int row) const
{
    return QStringLiteral("Linha ") + QString::number(row)
           + QStringLiteral(": Ignorada por formato incorreto ou colunas ausentes. ⚠️");
}

QString AppLocalizationsPt::importErrorRowSkippedNotLogin(int row, const QString &itemType) const
{
    // itemType is quoted in straight single quotes. For example, (4, "note") gives "Linha 4:
    // Ignorada porque não é um login (tipo 'note'). ⚠️".
    return QStringLiteral("Linha ") + QString::number(row) + QStringLiteral(": Ignorada porque não é um login (tipo '") + itemType + QStringLiteral("'). ⚠️");
}

QString AppLocalizationsPt::importProgress(int row, int total) const
{
    // For example, (3, 20) gives "Linha 3 de 20". Neither number is checked, so row may exceed
    // total.
    return QStringLiteral("Linha ") + QString::number(row) + QStringLiteral(" de ") + QString::number(total);
}

QString AppLocalizationsPt::importingFromFile(const QString &fileName) const
{
    return QStringLiteral("Importando de \"") + fileName + QStringLiteral("\"...");
}

QString AppLocalizationsPt::importSuccessSummary(int imported, int total) const
{
    // For example, (5, 10) gives "5 de 10 senhas importadas com sucesso.". The closing participle
    // is fixed as feminine plural whatever form passwordCount chose for total.
    return QString::number(imported) + QStringLiteral(" de ") + passwordCount(total)
           + QStringLiteral(" importadas com sucesso.");
}

QString AppLocalizationsPt::restoredDeviceName(const QString &deviceName) const
{
    // This text and primaryDeviceName both wrap their argument in parentheses after a fixed label.
    // An empty argument leaves "()" in the result.
    return QStringLiteral("Dispositivo Restaurado (") + deviceName + QStringLiteral(") 📱");
}

QString AppLocalizationsPt::restoreError(const QString &error) const
{
    return QStringLiteral("Erro durante a restauração: ❌ ") + error;
}

QString AppLocalizationsPt::saveError(const QString &error) const
{
    return QStringLiteral("Não foi possível salvar as alterações: ❌ ") + error;
}

QString AppLocalizationsPt::settingsAutoLockSubtitleAfter(int minutes) const
{
    // The unit starts with a space so it sits after the number. For example, if usesOneForm(1) is
    // true, 1 gives "Após 1 minuto ⏱️"; if usesOneForm(5) is false, 5 gives "Após 5 minutos ⏱️".
    // importDuplicatesSkipped relies on the same check.
    const QString unit = usesOneForm(minutes) ? QStringLiteral(" minuto") : QStringLiteral(" minutos");
    return QStringLiteral("Após ") + QString::number(minutes) + unit + QStringLiteral(" ⏱️");
}

QString AppLocalizationsPt::vaultCreationError(const QString &error) const
{
    return QStringLiteral("Não foi possível criar o cofre: ❌ ") + error;
}

QString AppLocalizationsPt::syncPinMismatchError() const
{
    // This text tells the user that nothing was sent to the server, and to ask whoever runs the
    // server for a new sync link.
    return QStringLiteral("O certificado do servidor não corresponde ao pin do link de sincronização. Nada foi enviado. Peça ao responsável pelo servidor um novo link de sincronização.");
}

QString AppLocalizationsPt::syncLinkInvalidError() const
{
    return QStringLiteral("Este link de sincronização está incompleto ou danificado. Copie a linha inteira que o servidor mostrou.");
}

QString AppLocalizationsPt::dialogUnlinkButton() const
{
    return QStringLiteral("Desvincular");
}

QString AppLocalizationsPt::unlinkSuccessMessage() const
{
    // This text confirms that the entries stay on this computer. It pairs with dialogUnlinkButton.
    return QStringLiteral("Este cofre não é mais sincronizado. Suas entradas continuam neste computador.");
}

QString AppLocalizationsPt::settingsSyncTokenSubtitleSyncsWith(const QString &origin) const
{
    // The prefix repeats settingsSyncTokenSubtitleSaved exactly, then adds a middle dot and the
    // origin. If one subtitle changes, the other should change too so the two stay consistent.
    return QStringLiteral("Token salvo ✅ · sincroniza com ") + origin;
}

QString AppLocalizationsPt::apiCommunicationError() const
{
    return QStringLiteral("Erro de comunicação com o servidor.");
}

QString AppLocalizationsPt::exportSaveDialogTitle() const
{
    return QStringLiteral("Salvar exportação de senhas");
}

QString AppLocalizationsPt::missingLocalSetupData() const
{
    return QStringLiteral("Nenhum dado de configuração local encontrado.");
}

QString AppLocalizationsPt::remoteWipeMessage() const
{
    return QStringLiteral("Este dispositivo foi desvinculado. Apagando os dados locais...");
}

QString AppLocalizationsPt::settingsVersionLoading() const
{
    return QStringLiteral("Carregando versão...");
}

QString AppLocalizationsPt::settingsVersionUnavailable() const
{
    return QStringLiteral("Não foi possível obter a versão");
}

QString AppLocalizationsPt::syncCompletedMessage() const
{
    return QStringLiteral("Sincronização concluída.");
}

QString AppLocalizationsPt::syncMissingTokenMessage() const
{
    return QStringLiteral("Falta o token ou o ID do dispositivo.");
}

QString AppLocalizationsPt::updateLaterButton() const
{
    // updateLaterButton and updateNowButton are written in capitals inside the literals
    // themselves.
    return QStringLiteral("MAIS TARDE");
}

QString AppLocalizationsPt::updateNowButton() const
{
    return QStringLiteral("ATUALIZAR");
}

QString AppLocalizationsPt::autoTypeErrorMessage(const QString &error) const
{
    // The texts from here to syncErrorMessage use a plain prefix without the ❌ mark used by the
    // earlier error texts. The argument is still appended unchanged.
    return QStringLiteral("Erro de Auto-Type: ") + error;
}

QString AppLocalizationsPt::autoTypeStartErrorMessage(const QString &error) const
{
    return QStringLiteral("Não foi possível iniciar o programa auxiliar de Auto-Type: ") + error;
}

QString AppLocalizationsPt::loadDataErrorMessage(const QString &error) const
{
    return QStringLiteral("Erro ao carregar os dados: ") + error;
}

QString AppLocalizationsPt::primaryDeviceName(const QString &operatingSystem) const
{
    return QStringLiteral("Dispositivo Principal (") + operatingSystem + QStringLiteral(")");
}

QString AppLocalizationsPt::settingsVersionText(const QString &version, const QString &buildNumber) const
{
    // For example, ("2.1", "40") gives "Versão 2.1 (Build 40)". The word "Build" is left in
    // English.
    return QStringLiteral("Versão ") + version + QStringLiteral(" (Build ") + buildNumber + QStringLiteral(")");
}

QString AppLocalizationsPt::syncErrorMessage(const QString &error) const
{
    return QStringLiteral("Erro de sincronização: ") + error;
}

QString AppLocalizationsPt::updateAvailableMessage(const QString &version) const
{
    // The version is inserted bare between the two fixed parts of the sentence.
    return QStringLiteral("Nova versão ") + version + QStringLiteral(" disponível! Recomenda-se atualizar.");
}

// rare failure texts

QString AppLocalizationsPt::decryptFailedText() const
{
    return QStringLiteral("Erro: não foi possível descriptografar");
}

QString AppLocalizationsPt::failureEntryMissingCredentials() const
{
    // Most failure texts in this group begin in lower case, so they read as the tail of a
    // sentence. For example, errorGeneric(failureUnknown()) gives "Erro: ❌ erro desconhecido".
    return QStringLiteral("faltam o usuário ou a senha da entrada");
}

QString AppLocalizationsPt::failureScreenClosed() const
{
    return QStringLiteral("a tela não está mais aberta");
}

QString AppLocalizationsPt::failureRandomUnavailable() const
{
    return QStringLiteral("O gerador seguro de números aleatórios não está disponível");
}

QString AppLocalizationsPt::failureDigestFailed() const
{
    return QStringLiteral("Erro do OpenSSL ao calcular o SHA-256");
}

QString AppLocalizationsPt::failureEncryptFailed() const
{
    return QStringLiteral("Erro do OpenSSL ao criptografar");
}

QString AppLocalizationsPt::failureTextTooLong() const
{
    // The text carries no limit or length. Any figure has to come from the caller's surrounding
    // message.
    return QStringLiteral("Texto longo demais para criptografar");
}

QString AppLocalizationsPt::failureInvalidKeyLength() const
{
    return QStringLiteral("Comprimento de chave inválido");
}

QString AppLocalizationsPt::failureSettingsNotSaved() const
{
    return QStringLiteral("Não foi possível salvar as configurações.");
}

QString AppLocalizationsPt::failureSyncLinkNotSaved() const
{
    return QStringLiteral("Não foi possível salvar o link de sincronização.");
}

QString AppLocalizationsPt::failureApiTokenNotSaved() const
{
    return QStringLiteral("Não foi possível salvar o token de API.");
}

QString AppLocalizationsPt::failureSyncMarkNotSaved() const
{
    return QStringLiteral("Não foi possível salvar a marca de sincronização.");
}

QString AppLocalizationsPt::failureServiceSaltNotBase64() const
{
    // Base64 and salt are left in English, as is NULL in failureNullField.
    return QStringLiteral("O salt do cofre recebido do serviço não está em Base64.");
}

QString AppLocalizationsPt::failureDatabaseNotOpen() const
{
    return QStringLiteral("o banco de dados não está aberto");
}

QString AppLocalizationsPt::failureCategoryWithoutName() const
{
    return QStringLiteral("uma categoria não tem nome");
}

QString AppLocalizationsPt::failureUnknown() const
{
    return QStringLiteral("erro desconhecido");
}

QString AppLocalizationsPt::failureNullField(const QString &field, const QString &entryId) const
{
    // The field name is quoted and the entry id is bare. For example, ("password", "42") gives "o
    // campo 'password' da entrada 42 é NULL".
    return QStringLiteral("o campo '") + field + QStringLiteral("' da entrada ") + entryId + QStringLiteral(" é NULL");
}

QString AppLocalizationsPt::failureStoredValueNotBase64(const QString &key) const
{
    // The key is inserted without quotes between the two fixed parts.
    return QStringLiteral("O valor armazenado ") + key + QStringLiteral(" não é Base64 válido.");
}

QString AppLocalizationsPt::failureSettingsNotCleared(const QString &path) const
{
    return QStringLiteral("Não foi possível limpar o arquivo de configurações: ") + path;
}

QString AppLocalizationsPt::apiErrorRequestNotProcessed() const
{
    // The API error texts put their emoji first, unlike the texts above, which end with one.
    return QStringLiteral("⚠️ Não foi possível processar a solicitação. Tente novamente mais tarde.");
}

QString AppLocalizationsPt::apiErrorIdentityNotVerified() const
{
    return QStringLiteral("🔒 Não foi possível verificar sua identidade. Verifique se suas credenciais estão corretas e tente novamente.");
}

QString AppLocalizationsPt::apiErrorNoPermission() const
{
    return QStringLiteral("🚫 Você não tem permissão para realizar esta ação.");
}

QString AppLocalizationsPt::apiErrorDataConflict() const
{
    return QStringLiteral("🔄 Foi detectado um conflito de dados. Sincronize novamente para resolvê-lo.");
}

QString AppLocalizationsPt::apiErrorDeviceNotAdded() const
{
    return QStringLiteral("🤔 Este dispositivo não pode ser adicionado. Ele pode já estar associado a uma conta.");
}

QString AppLocalizationsPt::apiErrorServerProblem() const
{
    return QStringLiteral("☁️ Encontramos um problema do nosso lado ao processar sua solicitação. Tente novamente em alguns instantes.");
}

QString AppLocalizationsPt::apiErrorUnexpected() const
{
    return QStringLiteral("🌐 Ocorreu um erro de comunicação inesperado. Verifique sua conexão e tente novamente.");
}

QString AppLocalizationsPt::configurationDataNotFound() const
{
    // This is a shorter form of errorLoginConfigNotFound, without the setup instruction or the ❌
    // mark.
    return QStringLiteral("Dados de configuração não encontrados.");
}

QString AppLocalizationsPt::loginFailedPlain(const QString &error) const
{
    // This has the same prefix as errorLoginFailed but without the ❌ mark, so use it where the
    // mark is not wanted.
    return QStringLiteral("Falha no login: ") + error;
}

// one-time codes

QString AppLocalizationsPt::oneTimeCodeLabel() const
{
    return QStringLiteral("Código de uso único");
}

QString AppLocalizationsPt::oneTimeCodeSecretLabel() const
{
    return QStringLiteral("Segredo do código de uso único (opcional)");
}

QString AppLocalizationsPt::oneTimeCodeInvalidSecret() const
{
    return QStringLiteral("O segredo do código de uso único não é válido. Insira a chave Base32 ou um link otpauth://totp/. ❌");
}

QString AppLocalizationsPt::oneTimeCodeReadQrTooltip() const
{
    return QStringLiteral("Ler código QR de uma imagem");
}

QString AppLocalizationsPt::oneTimeCodeQrNotFound() const
{
    return QStringLiteral("Nenhum código QR de código de uso único foi encontrado nesta imagem. ❌");
}

QString AppLocalizationsPt::oneTimeCodeMarkText() const
{
    // This short marker is for entries that hold a one-time code. It is separate from
    // oneTimeCodeLabel, which labels the code itself.
    return QStringLiteral("Com código de uso único");
}

// command line

QString AppLocalizationsPt::cliMasterPasswordPrompt() const
{
    // The command-line prompts end with a colon and a space so the typed input follows on the same
    // line.
    return QStringLiteral("Senha mestra: ");
}

QString AppLocalizationsPt::cliRepeatMasterPasswordPrompt() const
{
    return QStringLiteral("Repita a senha mestra: ");
}

QString AppLocalizationsPt::cliEntryPasswordPrompt() const
{
    return QStringLiteral("Senha da entrada: ");
}

QString AppLocalizationsPt::cliNoTerminal() const
{
    // The option name --password-stdin is literal text. If the command-line option is renamed,
    // this message must be changed to match.
    return QStringLiteral("Não há terminal onde pedir a senha. Use --password-stdin. ❌");
}

QString AppLocalizationsPt::cliNoPasswordOnStdin() const
{
    return QStringLiteral("Nenhuma senha foi recebida pela entrada padrão. ❌");
}

QString AppLocalizationsPt::cliNoVault() const
{
    // The command name is embedded in typographic quotes, like the entry and category names in the
    // cli texts below.
    return QStringLiteral("Ainda não há nenhum cofre neste computador. Crie um com “quarnel-vault-cli init”. ❌");
}

QString AppLocalizationsPt::cliVaultExists() const
{
    return QStringLiteral("Já existe um cofre neste computador. Nada foi alterado. ❌");
}

QString AppLocalizationsPt::cliVaultCreated() const
{
    return QStringLiteral("Cofre criado. ✅");
}

QString AppLocalizationsPt::cliEntrySaved() const
{
    return QStringLiteral("Entrada salva. ✅");
}

QString AppLocalizationsPt::cliEntryDeleted() const
{
    return QStringLiteral("Entrada excluída. ✅");
}

QString AppLocalizationsPt::cliNothingToChange() const
{
    return QStringLiteral("Nada para alterar: indique pelo menos um campo a editar. ❌");
}

QString AppLocalizationsPt::cliEntryNotFound(const QString &entry) const
{
    // The entry text is inserted between typographic quotes exactly as the caller gives it.
    // cliEntryHasNoOneTimeCode and cliCategoryNotFound follow the same pattern.
    return QStringLiteral("Nenhuma entrada corresponde a “") + entry + QStringLiteral("”. ❌");
}

QString AppLocalizationsPt::cliEntryAmbiguous(const QString &entry) const
{
    // This ends with a colon and no ❌ mark, so it reads as a heading for the list of matching
    // entries, picked by uuid, that is printed after it.
    return QStringLiteral("Várias entradas correspondem a “") + entry + QStringLiteral("”. Indique uma destas pelo seu uuid:");
}

QString AppLocalizationsPt::cliEntryHasNoOneTimeCode(const QString &entry) const
{
    return QStringLiteral("A entrada “") + entry + QStringLiteral("” não tem código de uso único. ❌");
}

QString AppLocalizationsPt::cliCategoryNotFound(const QString &categoryName) const
{
    return QStringLiteral("Não há nenhuma categoria chamada “") + categoryName + QStringLiteral("”. ❌");
}

QString AppLocalizationsPt::cliSettingsDamaged(const QString &path) const
{
    // path is where the unreadable settings file was set aside. The text says the vault cannot be
    // opened until that file is repaired.
    return QStringLiteral("Não foi possível ler o arquivo de configurações, que foi guardado à parte como ") + path + QStringLiteral(". O cofre não pode ser aberto até que ele seja reparado. ❌");
}

QString AppLocalizationsPt::cliFileExists(const QString &path) const
{
    // The path opens the sentence with no quotes around it. For example, "/tmp/a.csv" gives
    // "/tmp/a.csv já existe. Escolha outro arquivo ou remova-o primeiro. ❌".
    return path + QStringLiteral(" já existe. Escolha outro arquivo ou remova-o primeiro. ❌");
}
