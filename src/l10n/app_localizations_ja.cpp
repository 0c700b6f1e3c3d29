/*
 * Supplies the Japanese texts of the localization catalogue as overrides of AppLocalizations. The
 * constructor hands the code "ja" to the base class. Every text method after it is const and reads
 * no member, so its result depends only on its arguments and the methods may be called in any
 * order. Fixed texts return a QStringLiteral. Parameterised ones join literals and caller values
 * with operator+, placing each value where Japanese word order needs it, which often differs from
 * the parameter order. The file-local passwordCount helper is used only by homePasswordsSubtitle.
 */
#include "l10n/app_localizations_ja.h"

namespace {

// Japanese has no plural forms: the same phrase for every count.
QString passwordCount(int count)
{
    // QString::number writes the count in base 10, with a minus sign for negatives, and the
    // counter word follows with no space: passwordCount(3) gives "3件のパスワード". The anonymous
    // namespace keeps this helper out of every other translation unit.
    return QString::number(count) + QStringLiteral("件のパスワード");
}

} // namespace

// Only the locale code "ja" is passed on to the base constructor. No other state is set, which is
// why the methods below can be called at any time after construction.
AppLocalizationsJa::AppLocalizationsJa() : AppLocalizations(QStringLiteral("ja")) {}

QString AppLocalizationsJa::addButtonTooltip() const
{
    // QStringLiteral builds the UTF-16 data at compile time, so returning a fixed text allocates
    // nothing at runtime. The kana, kanji and emoji reach it through the compiler's reading of
    // this source file, so the file's encoding has to be kept as it is.
    return QStringLiteral("パスワードを追加 ➕");
}

QString AppLocalizationsJa::addPasswordDialogTitle() const
{
    return QStringLiteral("新しいパスワードを追加");
}

QString AppLocalizationsJa::apiTokenLabel() const
{
    return QStringLiteral("APIトークン 🔑");
}

QString AppLocalizationsJa::biometricPrompt() const
{
    return QStringLiteral("ロックを解除してパスワードにアクセス 🔐");
}

QString AppLocalizationsJa::biometricsDisabledMessage() const
{
    return QStringLiteral("生体認証によるロック解除を無効にしました。 ✅");
}

QString AppLocalizationsJa::biometricsEnabledMessage() const
{
    return QStringLiteral("生体認証によるロック解除を有効にしました！ ✅");
}

QString AppLocalizationsJa::biometricUnlockTooltip() const
{
    return QStringLiteral("生体認証でロック解除 🔑");
}

QString AppLocalizationsJa::cancelButton() const
{
    // cancelButton and cancelText give the same word, the first followed by a space and ❌ and the
    // second bare. Editing one does not change the other.
    return QStringLiteral("キャンセル ❌");
}

QString AppLocalizationsJa::cancelText() const
{
    return QStringLiteral("キャンセル");
}

QString AppLocalizationsJa::categoryFilterAll() const
{
    return QStringLiteral("すべて");
}

// noCategotyText below is the same noun followed by なし, so the two texts stay consistent only if
// both are edited together.
QString AppLocalizationsJa::categotyText() const
{
    return QStringLiteral("カテゴリ");
}

QString AppLocalizationsJa::clearSearchButtonTooltip() const
{
    return QStringLiteral("検索をクリア ✖️");
}

QString AppLocalizationsJa::closeText() const
{
    return QStringLiteral("閉じる");
}

QString AppLocalizationsJa::cloudConnectSuccessMessage() const
{
    return QStringLiteral("クラウドに正常に接続しました！ 🌐");
}

QString AppLocalizationsJa::confirmDeletionTitle() const
{
    return QStringLiteral("削除の確認 ❗");
}

QString AppLocalizationsJa::confirmMasterPassword() const
{
    return QStringLiteral("マスターパスワードを確認してください");
}

QString AppLocalizationsJa::confirmPasswordLabel() const
{
    return QStringLiteral("パスワードの確認 🔑");
}

QString AppLocalizationsJa::copyText() const
{
    return QStringLiteral("コピー 📋");
}

QString AppLocalizationsJa::createdText() const
{
    return QStringLiteral("作成日時");
}

QString AppLocalizationsJa::createNewVaultButton() const
{
    return QStringLiteral("新しい保管庫を作成 🗄️");
}

QString AppLocalizationsJa::deleteCategoryDialogTitle() const
{
    return QStringLiteral("カテゴリを削除");
}

QString AppLocalizationsJa::deleteText() const
{
    return QStringLiteral("削除 🗑️");
}

QString AppLocalizationsJa::detailsText() const
{
    return QStringLiteral("詳細");
}

QString AppLocalizationsJa::deviceUnlinkedNotice() const
{
    return QStringLiteral("アカウントの所有者がこのデバイスと同期アカウントのリンクを解除したため、ローカルデータは消去されました。⚠️");
}

QString AppLocalizationsJa::dialogApiTokenHint() const
{
    return QStringLiteral("ここにトークンを貼り付けてください");
}

QString AppLocalizationsJa::dialogApiTokenLabel() const
{
    return QStringLiteral("トークン");
}

QString AppLocalizationsJa::dialogApiTokenTitle() const
{
    return QStringLiteral("APIトークンの設定");
}

QString AppLocalizationsJa::dialogAuthForBiometrics() const
{
    return QStringLiteral("生体認証によるロック解除を有効にするため、本人確認を行ってください 🔐");
}

QString AppLocalizationsJa::dialogCloseAndWipeButton() const
{
    return QStringLiteral("閉じてデータを消去 🔥");
}

QString AppLocalizationsJa::dialogCloseVaultContent() const
{
    // The compiler joins adjacent string literals inside one QStringLiteral, so the three
    // sentences form a single string. Each doubled \n leaves a blank line between sentences, and
    // only the last sentence carries the ❌ mark.
    return QStringLiteral("この操作により、このデバイス上の保管庫のすべてのデータ（パスワードと設定）が完全に削除されます。\n\n"
                          "クラウド上のデータには影響しません。\n\n"
                          "続行してもよろしいですか？ ❌");
}

QString AppLocalizationsJa::dialogCloseVaultTitle() const
{
    return QStringLiteral("保管庫を閉じますか？ ❌");
}

QString AppLocalizationsJa::dialogConfirmButton() const
{
    return QStringLiteral("確認 ✅");
}

QString AppLocalizationsJa::dialogConnectAndSaveButton() const
{
    return QStringLiteral("接続して保存");
}

QString AppLocalizationsJa::dialogEnableButton() const
{
    return QStringLiteral("有効にする ▶️");
}

QString AppLocalizationsJa::dialogExportWarningContent() const
{
    // Two literals become one string with a blank line between the two paragraphs. The ⚠️ mark
    // closes the second paragraph rather than the title; dialogExportWarningTitle carries its own
    // mark.
    return QStringLiteral("保管庫全体の暗号化されていないコピーを作成しようとしています。\n\n"
                          "このファイルは誰でも読むことができます。安全な場所に保管し、不要になったら削除してください。 ⚠️");
}

QString AppLocalizationsJa::dialogExportWarningTitle() const
{
    return QStringLiteral("セキュリティ警告 ⚠️");
}

QString AppLocalizationsJa::dialogIncorrectMasterPassword() const
{
    // dialogIncorrectMasterPassword and errorIncorrectMasterPassword report the same failure with
    // different wording. Each is a separate literal, so changing one leaves the other as it was.
    return QStringLiteral("マスターパスワードが正しくありません。 ❌");
}

QString AppLocalizationsJa::dialogUnderstoodExportButton() const
{
    return QStringLiteral("了解、エクスポートする ✅");
}

QString AppLocalizationsJa::editPasswordDialogTitle() const
{
    return QStringLiteral("パスワードを編集");
}

QString AppLocalizationsJa::editText() const
{
    return QStringLiteral("編集");
}

QString AppLocalizationsJa::enableBiometricsDialogContent() const
{
    return QStringLiteral("指紋または顔認証を使って、保管庫にすばやくアクセスしますか？");
}

QString AppLocalizationsJa::enableBiometricsDialogNotNow() const
{
    return QStringLiteral("今はしない");
}

QString AppLocalizationsJa::enableBiometricsDialogTitle() const
{
    return QStringLiteral("生体認証によるロック解除を有効にしますか？");
}

QString AppLocalizationsJa::enableBiometricsDialogYesEnable() const
{
    return QStringLiteral("はい、有効にする");
}

QString AppLocalizationsJa::errorEmptyPassword() const
{
    return QStringLiteral("パスワードを空にすることはできません。 ❌");
}

QString AppLocalizationsJa::errorIncorrectMasterPassword() const
{
    return QStringLiteral("マスターパスワードが間違っています。 ❌");
}

QString AppLocalizationsJa::errorLoginConfigNotFound() const
{
    return QStringLiteral("設定データが見つかりません。先に保管庫を設定してください。 ❌");
}

QString AppLocalizationsJa::exportSuccessMessage() const
{
    return QStringLiteral("保管庫を正常にエクスポートしました。 ✅");
}

QString AppLocalizationsJa::exportVaultConfirm() const
{
    return QStringLiteral("エクスポートするには本人確認を行ってください");
}

QString AppLocalizationsJa::fiveMinute() const
{
    // The fixed durations oneMinute, threeMinute, fiveMinute and tenMinute are literals with the
    // number written in. By contrast, settingsAutoLockSubtitleAfter formats whatever minute count
    // it is given.
    return QStringLiteral("5分");
}

QString AppLocalizationsJa::generatePasswordText() const
{
    return QStringLiteral("パスワードを生成");
}

QString AppLocalizationsJa::goBackButton() const
{
    // The arrow is part of the translated text, so the label needs no icon added around it.
    return QStringLiteral("<— 戻る");
}

QString AppLocalizationsJa::hideShowText() const
{
    return QStringLiteral("パスワードの表示 / 非表示");
}

QString AppLocalizationsJa::homeScreenTitle() const
{
    return QStringLiteral("マイ保管庫 🗄️");
}

QString AppLocalizationsJa::importAnotherFileButton() const
{
    return QStringLiteral("別のファイルをインポート");
}

QString AppLocalizationsJa::importBackToSettingsButton() const
{
    return QStringLiteral("設定に戻る");
}

QString AppLocalizationsJa::importCompletedTitle() const
{
    return QStringLiteral("インポート完了");
}

QString AppLocalizationsJa::importCsvFormatInstructions() const
{
    // The column names are left in English, matching the names quoted in
    // importErrorMissingRequiredColumns. Three are marked 必須 (required) and three 任意 (optional).
    // Every line but the last ends in \n, giving seven lines with no trailing newline.
    return QStringLiteral("ファイルには、次の列名を含むヘッダー行が必要です：\n"
                          "• site（必須）\n"
                          "• username（必須）\n"
                          "• password（必須）\n"
                          "• url（任意）\n"
                          "• notes（任意）\n"
                          "• category（任意）");
}

QString AppLocalizationsJa::importCsvFormatTitle() const
{
    return QStringLiteral("CSVファイルの形式");
}

QString AppLocalizationsJa::importDefaultSiteName() const
{
    return QStringLiteral("インポート済み（サイトなし）");
}

QString AppLocalizationsJa::importDetailsAndErrors() const
{
    return QStringLiteral("詳細/エラー：");
}

QString AppLocalizationsJa::importErrorCsvCompletelyEmpty() const
{
    return QStringLiteral("CSVファイルが完全に空です。 ❌");
}

QString AppLocalizationsJa::importErrorCsvEmptyOrHeaderOnly() const
{
    return QStringLiteral("CSVファイルが空か、ヘッダー行しか含まれていません。 ❌");
}

QString AppLocalizationsJa::importErrorMissingRequiredColumns() const
{
    // The three quoted column names must match the three required lines in
    // importCsvFormatInstructions for the two texts to agree.
    return QStringLiteral("CSVファイルには少なくとも次の列が必要です：'site'、'username'、'password'。 ❌");
}

QString AppLocalizationsJa::importErrorNotText() const
{
    return QStringLiteral("このファイルはテキストファイルではないため、CSVとして読み込めません。❌");
}

QString AppLocalizationsJa::importPasswordsTitle() const
{
    return QStringLiteral("パスワードのインポート");
}

QString AppLocalizationsJa::importUnexpectedError() const
{
    return QStringLiteral("予期しないエラーが発生しました。");
}

QString AppLocalizationsJa::invalidCloudDataError() const
{
    return QStringLiteral("クラウドから無効な設定データを受信しました。もう一度お試しください。 ❌");
}

QString AppLocalizationsJa::linkSecondDeviceHint() const
{
    // The hint quotes the restoreVaultButton label character for character inside 「」, including
    // its full-width parentheses and emoji. If that label changes, this quotation no longer
    // matches it.
    return QStringLiteral("このアカウントを別のマシンですでに使っていますか？2台目のマシンは、ようこそ画面の「保管庫を復元（クラウド） ☁️」から参加します。この保管庫のエントリーを残すには、先にエクスポートしてから設定でこの保管庫を閉じ、復元したあとでインポートしてください。");
}

QString AppLocalizationsJa::loginScreenTitle() const
{
    return QStringLiteral("保管庫のロック解除 🔓");
}

QString AppLocalizationsJa::mandatoryFieldMessage() const
{
    return QStringLiteral("必須項目を入力してください。 ❌");
}

QString AppLocalizationsJa::masterPasswordHint() const
{
    return QStringLiteral("マスターパスワードを入力するか、生体認証を使用してください。 🔑");
}

QString AppLocalizationsJa::masterPasswordLabel() const
{
    return QStringLiteral("マスターパスワード 🔑");
}

QString AppLocalizationsJa::missingConfigData() const
{
    return QStringLiteral("エラーが発生しました。アプリケーションを再起動してください ❌");
}

QString AppLocalizationsJa::modifiedText() const
{
    return QStringLiteral("更新日時");
}

QString AppLocalizationsJa::nameText() const
{
    return QStringLiteral("名前 / サイト");
}

QString AppLocalizationsJa::never() const
{
    return QStringLiteral("しない");
}

QString AppLocalizationsJa::newCategory() const
{
    return QStringLiteral("新しいカテゴリ");
}

QString AppLocalizationsJa::newPassword() const
{
    return QStringLiteral("新しいパスワード");
}

QString AppLocalizationsJa::noCategoriesCreated() const
{
    return QStringLiteral("まだカテゴリが作成されていません。 ❌");
}

QString AppLocalizationsJa::noCategotyText() const
{
    return QStringLiteral("カテゴリなし");
}

QString AppLocalizationsJa::noPasswordsSaved() const
{
    // The first \n puts the instruction on its own line. The + it mentions is plain text, not the
    // ➕ mark that ends the line.
    return QStringLiteral("保管庫は空です。\n"
                          "+ ボタンをタップしてパスワードを追加してください。 ➕");
}

QString AppLocalizationsJa::noResultsFound() const
{
    return QStringLiteral("パスワードが見つかりません 🔍");
}

QString AppLocalizationsJa::notesLabelText() const
{
    return QStringLiteral("メモ（任意）");
}

QString AppLocalizationsJa::notesText() const
{
    return QStringLiteral("メモ");
}

QString AppLocalizationsJa::oneMinute() const
{
    return QStringLiteral("1分");
}

QString AppLocalizationsJa::passwordCopiedText() const
{
    return QStringLiteral("パスワードをコピーしました ✅");
}

QString AppLocalizationsJa::passwordEntryNoSite() const
{
    return QStringLiteral("無題のエントリ");
}

QString AppLocalizationsJa::passwordsDoNotMatchError() const
{
    return QStringLiteral("パスワードが一致しません。 ❌");
}

QString AppLocalizationsJa::passwordText() const
{
    return QStringLiteral("パスワード");
}

QString AppLocalizationsJa::pleaseFillAllFieldsError() const
{
    return QStringLiteral("すべての項目を入力してください。 ❌");
}

QString AppLocalizationsJa::renameCategoryDialogTitle() const
{
    return QStringLiteral("カテゴリ名を変更");
}

QString AppLocalizationsJa::renameTooltip() const
{
    return QStringLiteral("名前を変更 ✏️");
}

QString AppLocalizationsJa::restoreAndSyncButton() const
{
    return QStringLiteral("復元して同期 🔄");
}

QString AppLocalizationsJa::restoreDeviceUnlinked() const
{
    return QStringLiteral("アカウントの所有者がこのデバイスのリンクを解除したため、このアカウントに再度追加することはできません。");
}

QString AppLocalizationsJa::restoreScreenDescription() const
{
    // QUARNEL_SYNC_BASE_URL sits between two literals inside QStringLiteral, so it must expand to
    // a string literal that the compiler can join with its neighbours. The result is the sentence,
    // a newline, a space, the URL and a trailing slash.
    return QStringLiteral("このデバイスを同期するには、APIトークンとマスターパスワードを入力してください。 🔄 \n "
                          QUARNEL_SYNC_BASE_URL "/");
}

QString AppLocalizationsJa::restoreScreenTitle() const
{
    return QStringLiteral("クラウドから復元 ☁️");
}

QString AppLocalizationsJa::restoreVaultButton() const
{
    return QStringLiteral("保管庫を復元（クラウド） ☁️");
}

QString AppLocalizationsJa::save() const
{
    return QStringLiteral("保存 ✅");
}

QString AppLocalizationsJa::saveAndContinueButton() const
{
    return QStringLiteral("保存して続行 ✅");
}

QString AppLocalizationsJa::searchBySiteHint() const
{
    return QStringLiteral("パスワードを検索... 🔎");
}

QString AppLocalizationsJa::selectCsvFileButton() const
{
    return QStringLiteral(".csvファイルを選択");
}

QString AppLocalizationsJa::settingsAutoLock() const
{
    return QStringLiteral("非アクティブ時の自動ロック ⏱️");
}

QString AppLocalizationsJa::settingsBiometricUnlock() const
{
    return QStringLiteral("生体認証によるロック解除 🔒");
}

QString AppLocalizationsJa::settingsBiometricUnlockSubtitle() const
{
    return QStringLiteral("指紋または顔認証でロックを解除します");
}

QString AppLocalizationsJa::settingsButtonTooltip() const
{
    return QStringLiteral("設定 ⚙️");
}

QString AppLocalizationsJa::settingsCloseAndResetVault() const
{
    return QStringLiteral("保管庫を閉じてリセット ❌");
}

QString AppLocalizationsJa::settingsExportVault() const
{
    return QStringLiteral("保管庫をCSVにエクスポート 📤");
}

QString AppLocalizationsJa::settingsExportVaultSubtitle() const
{
    return QStringLiteral("暗号化されていないバックアップを作成");
}

QString AppLocalizationsJa::settingsImportFromCsv() const
{
    return QStringLiteral("CSVからインポート 📥");
}

QString AppLocalizationsJa::settingsImportFromCsvSubtitle() const
{
    return QStringLiteral(".csvファイルからパスワードを追加");
}

QString AppLocalizationsJa::settingsLockApp() const
{
    return QStringLiteral("アプリケーションをロック 🔒");
}

QString AppLocalizationsJa::settingsLockAppSubtitle() const
{
    return QStringLiteral("ロック解除画面に戻ります");
}

QString AppLocalizationsJa::settingsManageCategories() const
{
    return QStringLiteral("カテゴリの管理 🗂️");
}

QString AppLocalizationsJa::settingsManageCategoriesSubtitle() const
{
    return QStringLiteral("カテゴリの名前変更と削除");
}

QString AppLocalizationsJa::settingsSyncToken() const
{
    return QStringLiteral("同期トークン（API）");
}

QString AppLocalizationsJa::settingsSyncTokenSubtitleLoading() const
{
    return QStringLiteral("読み込み中...");
}

QString AppLocalizationsJa::settingsSyncTokenSubtitleNotConfigured() const
{
    // The same macro leads this text, so the URL comes first and the instruction follows it after
    // a space.
    return QStringLiteral(QUARNEL_SYNC_BASE_URL " からトークンを取得してください");
}

QString AppLocalizationsJa::settingsSyncTokenSubtitleSaved() const
{
    return QStringLiteral("トークンを保存しました ✅");
}

QString AppLocalizationsJa::setupScreenDescription() const
{
    return QStringLiteral("マスターパスワードを作成してください。覚えておく必要があるのはこのパスワードだけです。 🔑");
}

QString AppLocalizationsJa::setupScreenTitle() const
{
    return QStringLiteral("マスターパスワードの作成 🔑");
}

QString AppLocalizationsJa::strengthGood() const
{
    // The four strength labels are independent literals. Which one is shown is decided outside
    // this class.
    return QStringLiteral("良い");
}

QString AppLocalizationsJa::strengthStrong() const
{
    return QStringLiteral("強い");
}

QString AppLocalizationsJa::strengthVeryWeak() const
{
    return QStringLiteral("非常に弱い");
}

QString AppLocalizationsJa::strengthWeak() const
{
    return QStringLiteral("弱い");
}

QString AppLocalizationsJa::syncButtonTooltip() const
{
    return QStringLiteral("同期 🔄");
}

QString AppLocalizationsJa::syncingMessage() const
{
    return QStringLiteral("同期中... 🔄");
}

QString AppLocalizationsJa::syncNeedsTokenTooltip() const
{
    return QStringLiteral("設定で同期トークンを登録すると同期できます。");
}

QString AppLocalizationsJa::tenMinute() const
{
    return QStringLiteral("10分");
}

QString AppLocalizationsJa::threeMinute() const
{
    return QStringLiteral("3分");
}

QString AppLocalizationsJa::unlockButton() const
{
    return QStringLiteral("ロック解除 🔓");
}

QString AppLocalizationsJa::urlOptional() const
{
    return QStringLiteral("URL（任意）");
}

QString AppLocalizationsJa::urlText() const
{
    return QStringLiteral("URL");
}

QString AppLocalizationsJa::usernameOrEmail() const
{
    return QStringLiteral("ユーザー名 / メール");
}

QString AppLocalizationsJa::userText() const
{
    return QStringLiteral("ユーザー名");
}

QString AppLocalizationsJa::welcomeSubtitle() const
{
    return QStringLiteral("安全で使いやすいパスワードマネージャー。");
}

QString AppLocalizationsJa::welcomeTitle() const
{
    // Two \n split the title into three lines. The middle line keeps a trailing space before its
    // newline.
    return QStringLiteral("ようこそ\n"
                          "Quarnel Vault \n"
                          "🔐");
}

QString AppLocalizationsJa::closeVaultErrorMessage(const QString &error) const
{
    // Parameterised error texts append the caller's string after a fixed prefix ending in ❌ and a
    // space, with no trimming or escaping. closeVaultErrorMessage("disk full") gives
    // "保管庫を閉じる際のエラー： ❌ disk full".
    return QStringLiteral("保管庫を閉じる際のエラー： ❌ ") + error;
}

QString AppLocalizationsJa::cloudConnectErrorMessage(const QString &error) const
{
    return QStringLiteral("接続エラー： ❌ ") + error;
}

QString AppLocalizationsJa::confirmDeletionText(const QString &site) const
{
    // The site name comes first and is followed by a space, as Japanese puts the object before the
    // verb: confirmDeletionText("mail") gives "mail のパスワードを本当に削除しますか？…".
    return site + QStringLiteral(" のパスワードを本当に削除しますか？この操作は元に戻せません。 ⚠️");
}

QString AppLocalizationsJa::deleteCategoryDialogContent(const QString &categoryName) const
{
    // The category name is wrapped in ASCII double quotes here, while the cli texts further down
    // use 「」 brackets.
    return QStringLiteral("カテゴリ \"") + categoryName + QStringLiteral("\" を本当に削除しますか？関連するパスワードはカテゴリなしになります。 ❌");
}

QString AppLocalizationsJa::errorGeneric(const QString &error) const
{
    return QStringLiteral("エラー： ❌ ") + error;
}

QString AppLocalizationsJa::errorLoadingCategories(const QString &error) const
{
    return QStringLiteral("カテゴリの読み込みエラー： ❌ ") + error;
}

QString AppLocalizationsJa::errorLoginFailed(const QString &error) const
{
    return QStringLiteral("ログインに失敗しました： ❌ ") + error;
}

QString AppLocalizationsJa::exportErrorMessage(const QString &error) const
{
    return QStringLiteral("保管庫のエクスポートエラー： ❌ ") + error;
}

QString AppLocalizationsJa::homePasswordsSubtitle(int shown, int total) const
{
    // The total, although it is the second parameter, comes first. homePasswordsSubtitle(3, 10)
    // builds passwordCount(10) = "10件のパスワード", then " のうち ", then "3", then "件", giving "10件のパスワード
    // のうち 3件".
    return passwordCount(total) + QStringLiteral(" のうち ") + QString::number(shown) + QStringLiteral("件");
}

QString AppLocalizationsJa::importDuplicatesSkipped(int count) const
{
    // The count is followed by a space before 行, so importDuplicatesSkipped(3) gives "3
    // 行はすでに保管庫にあったため、スキップしました。".
    return QString::number(count) + QStringLiteral(" 行はすでに保管庫にあったため、スキップしました。");
}

QString AppLocalizationsJa::importErrorCannotCreateCategory(int row, const QString &categoryName) const
{
    // The row number leads the text with no space before 行目. importErrorCannotCreateCategory(7,
    // "Work") gives "7行目：カテゴリ 'Work' を作成できませんでした。 ⚠️".
    return QString::number(row) + QStringLiteral("行目：カテゴリ '") + categoryName + QStringLiteral("' を作成できませんでした。 ⚠️");
}

QString AppLocalizationsJa::importErrorGeneric(const QString &error) const
{
    return QStringLiteral("ファイルの処理中に予期しないエラーが発生しました： ❌ ") + error;
}

QString AppLocalizationsJa::importErrorRowDbSave(int row, const QString &error) const
{
    return QString::number(row) + QStringLiteral("行目：データベースへの保存エラー： ❌ ") + error;
}

QString AppLocalizationsJa::importErrorRowSkippedEmpty(int row) const
{
    return QString::number(row) + QStringLiteral("行目：完全に空のためスキップしました。 ⚠️");
}

QString AppLocalizationsJa::importErrorRowSkippedFormat(int row) const
{
    return QString::number(row) + QStringLiteral("行目：形式が正しくないか、列が不足しているためスキップしました。 ⚠️");
}

QString AppLocalizationsJa::importErrorRowSkippedNotLogin(int row, const QString &itemType) const
{
    // The item type is placed inside the full-width parentheses near the end, after the row
    // prefix, in single ASCII quotes.
    return QString::number(row) + QStringLiteral("行目：ログインではないためスキップしました（種類 '") + itemType + QStringLiteral("'）。 ⚠️");
}

QString AppLocalizationsJa::importProgress(int row, int total) const
{
    // The total is printed before the row, the reverse of the parameter order. importProgress(4,
    // 20) gives "20 行中 4 行目".
    return QString::number(total) + QStringLiteral(" 行中 ") + QString::number(row) + QStringLiteral(" 行目");
}

QString AppLocalizationsJa::importingFromFile(const QString &fileName) const
{
    return QStringLiteral("\"") + fileName + QStringLiteral("\" からインポートしています...");
}

QString AppLocalizationsJa::importSuccessSummary(int imported, int total) const
{
    // Unlike homePasswordsSubtitle, no spaces surround the numbers. importSuccessSummary(8, 10)
    // gives "10件のパスワードのうち8件が正常にインポートされました。".
    return QString::number(total) + QStringLiteral("件のパスワードのうち") + QString::number(imported)
           + QStringLiteral("件が正常にインポートされました。");
}

QString AppLocalizationsJa::restoredDeviceName(const QString &deviceName) const
{
    // ASCII parentheses around the name are followed by an emoji. primaryDeviceName below uses
    // full-width parentheses and no emoji.
    return QStringLiteral("復元されたデバイス (") + deviceName + QStringLiteral(") 📱");
}

QString AppLocalizationsJa::restoreError(const QString &error) const
{
    return QStringLiteral("復元中のエラー： ❌ ") + error;
}

QString AppLocalizationsJa::saveError(const QString &error) const
{
    return QStringLiteral("変更を保存できませんでした： ❌ ") + error;
}

QString AppLocalizationsJa::settingsAutoLockSubtitleAfter(int minutes) const
{
    // The minute count is formatted straight from the argument. settingsAutoLockSubtitleAfter(5)
    // gives "5分後 ⏱️".
    return QString::number(minutes) + QStringLiteral("分後 ⏱️");
}

QString AppLocalizationsJa::vaultCreationError(const QString &error) const
{
    return QStringLiteral("保管庫を作成できませんでした： ❌ ") + error;
}

QString AppLocalizationsJa::syncPinMismatchError() const
{
    return QStringLiteral("サーバーの証明書が同期リンクのピンと一致しません。何も送信されていません。サーバーの管理者に新しい同期リンクを依頼してください。");
}

QString AppLocalizationsJa::syncLinkInvalidError() const
{
    return QStringLiteral("この同期リンクは不完全か、壊れています。サーバーが表示した行を丸ごとコピーしてください。");
}

QString AppLocalizationsJa::dialogUnlinkButton() const
{
    return QStringLiteral("リンクを解除");
}

QString AppLocalizationsJa::unlinkSuccessMessage() const
{
    return QStringLiteral("この保管庫は同期されなくなりました。エントリはこのコンピューターに残ります。");
}

QString AppLocalizationsJa::settingsSyncTokenSubtitleSyncsWith(const QString &origin) const
{
    // The text starts with exactly the settingsSyncTokenSubtitleSaved text, then adds " · 同期先 "
    // and the origin. The two only stay aligned if both literals are edited together.
    return QStringLiteral("トークンを保存しました ✅ · 同期先 ") + origin;
}

QString AppLocalizationsJa::apiCommunicationError() const
{
    return QStringLiteral("サーバーとの通信エラーです。");
}

QString AppLocalizationsJa::exportSaveDialogTitle() const
{
    return QStringLiteral("パスワードのエクスポートを保存");
}

QString AppLocalizationsJa::missingLocalSetupData() const
{
    return QStringLiteral("ローカルの設定データが見つかりません。");
}

QString AppLocalizationsJa::remoteWipeMessage() const
{
    return QStringLiteral("このデバイスはリンクが解除されました。ローカルデータを削除しています...");
}

QString AppLocalizationsJa::settingsVersionLoading() const
{
    return QStringLiteral("バージョンを読み込み中...");
}

QString AppLocalizationsJa::settingsVersionUnavailable() const
{
    return QStringLiteral("バージョンを取得できませんでした");
}

QString AppLocalizationsJa::syncCompletedMessage() const
{
    return QStringLiteral("同期が完了しました。");
}

QString AppLocalizationsJa::syncMissingTokenMessage() const
{
    return QStringLiteral("トークンまたはデバイスIDがありません。");
}

QString AppLocalizationsJa::updateLaterButton() const
{
    return QStringLiteral("後で");
}

QString AppLocalizationsJa::updateNowButton() const
{
    return QStringLiteral("アップデート");
}

QString AppLocalizationsJa::autoTypeErrorMessage(const QString &error) const
{
    // This group uses a full-width colon with no space and no ❌ mark, unlike the earlier error
    // prefixes. autoTypeErrorMessage("timeout") gives "Auto-Type エラー：timeout".
    return QStringLiteral("Auto-Type エラー：") + error;
}

QString AppLocalizationsJa::autoTypeStartErrorMessage(const QString &error) const
{
    return QStringLiteral("Auto-Type ヘルパープログラムを起動できませんでした：") + error;
}

QString AppLocalizationsJa::loadDataErrorMessage(const QString &error) const
{
    return QStringLiteral("データの読み込みエラー：") + error;
}

QString AppLocalizationsJa::primaryDeviceName(const QString &operatingSystem) const
{
    // The operating system name sits inside full-width parentheses with no spaces:
    // primaryDeviceName("Linux") gives "メインデバイス（Linux）".
    return QStringLiteral("メインデバイス（") + operatingSystem + QStringLiteral("）");
}

QString AppLocalizationsJa::settingsVersionText(const QString &version, const QString &buildNumber) const
{
    // The version comes after a space and the build number inside full-width parentheses. Passing
    // them in swapped order would swap them in the text, since both are plain strings.
    return QStringLiteral("バージョン ") + version + QStringLiteral("（ビルド ") + buildNumber + QStringLiteral("）");
}

QString AppLocalizationsJa::syncErrorMessage(const QString &error) const
{
    return QStringLiteral("同期エラー：") + error;
}

QString AppLocalizationsJa::updateAvailableMessage(const QString &version) const
{
    // The version is surrounded by single spaces, so it reads as a separate token between the
    // Japanese words.
    return QStringLiteral("新しいバージョン ") + version + QStringLiteral(" が利用可能です！アップデートをおすすめします。");
}

// rare failure texts

QString AppLocalizationsJa::decryptFailedText() const
{
    // This and the failure texts that follow carry no emoji mark, except where a caller value is
    // spliced in.
    return QStringLiteral("エラー：復号できませんでした");
}

QString AppLocalizationsJa::failureEntryMissingCredentials() const
{
    return QStringLiteral("エントリのユーザー名またはパスワードがありません");
}

QString AppLocalizationsJa::failureScreenClosed() const
{
    return QStringLiteral("画面はもう開いていません");
}

QString AppLocalizationsJa::failureRandomUnavailable() const
{
    return QStringLiteral("安全な乱数生成器を利用できません");
}

QString AppLocalizationsJa::failureDigestFailed() const
{
    // failureDigestFailed and failureEncryptFailed differ only in the operation named. Neither
    // takes a parameter, so no detail of the underlying error appears in the text.
    return QStringLiteral("SHA-256の計算中にOpenSSLのエラーが発生しました");
}

QString AppLocalizationsJa::failureEncryptFailed() const
{
    return QStringLiteral("暗号化中にOpenSSLのエラーが発生しました");
}

QString AppLocalizationsJa::failureTextTooLong() const
{
    return QStringLiteral("テキストが長すぎて暗号化できません");
}

QString AppLocalizationsJa::failureInvalidKeyLength() const
{
    return QStringLiteral("鍵の長さが無効です");
}

QString AppLocalizationsJa::failureSettingsNotSaved() const
{
    return QStringLiteral("設定を保存できませんでした。");
}

QString AppLocalizationsJa::failureSyncLinkNotSaved() const
{
    // The four "could not save" texts share one sentence pattern and differ only in the noun in
    // front of を.
    return QStringLiteral("同期リンクを保存できませんでした。");
}

QString AppLocalizationsJa::failureApiTokenNotSaved() const
{
    return QStringLiteral("APIトークンを保存できませんでした。");
}

QString AppLocalizationsJa::failureSyncMarkNotSaved() const
{
    return QStringLiteral("同期マークを保存できませんでした。");
}

QString AppLocalizationsJa::failureServiceSaltNotBase64() const
{
    return QStringLiteral("サービスから受け取った保管庫のソルトがBase64ではありません。");
}

QString AppLocalizationsJa::failureDatabaseNotOpen() const
{
    return QStringLiteral("データベースが開かれていません");
}

QString AppLocalizationsJa::failureCategoryWithoutName() const
{
    return QStringLiteral("名前のないカテゴリがあります");
}

QString AppLocalizationsJa::failureUnknown() const
{
    return QStringLiteral("不明なエラー");
}

QString AppLocalizationsJa::failureNullField(const QString &field, const QString &entryId) const
{
    // The entry id is placed before the field name, the reverse of the parameter order.
    // failureNullField("url", "42") gives "エントリ42のフィールド「url」がNULLです".
    return QStringLiteral("エントリ") + entryId + QStringLiteral("のフィールド「") + field + QStringLiteral("」がNULLです");
}

QString AppLocalizationsJa::failureStoredValueNotBase64(const QString &key) const
{
    // The key is joined with no spaces on either side: failureStoredValueNotBase64("salt") gives
    // "保存されているsaltが有効なBase64ではありません。".
    return QStringLiteral("保存されている") + key + QStringLiteral("が有効なBase64ではありません。");
}

QString AppLocalizationsJa::failureSettingsNotCleared(const QString &path) const
{
    // The path is appended after a full-width colon with no space, so a path containing spaces
    // still reads as one value at the end.
    return QStringLiteral("設定ファイルを消去できませんでした：") + path;
}

QString AppLocalizationsJa::apiErrorRequestNotProcessed() const
{
    // The api error texts open with an emoji instead of ending with one, as most other messages in
    // this file do.
    return QStringLiteral("⚠️ リクエストを処理できませんでした。しばらくしてからもう一度お試しください。");
}

QString AppLocalizationsJa::apiErrorIdentityNotVerified() const
{
    return QStringLiteral("🔒 本人確認ができませんでした。認証情報が正しいことを確認して、もう一度お試しください。");
}

QString AppLocalizationsJa::apiErrorNoPermission() const
{
    return QStringLiteral("🚫 この操作を実行する権限がありません。");
}

QString AppLocalizationsJa::apiErrorDataConflict() const
{
    return QStringLiteral("🔄 データの競合が検出されました。解決するにはもう一度同期してください。");
}

QString AppLocalizationsJa::apiErrorDeviceNotAdded() const
{
    return QStringLiteral("🤔 このデバイスは追加できません。すでにアカウントに関連付けられている可能性があります。");
}

QString AppLocalizationsJa::apiErrorServerProblem() const
{
    return QStringLiteral("☁️ リクエストの処理中にサーバー側で問題が発生しました。しばらくしてからもう一度お試しください。");
}

QString AppLocalizationsJa::apiErrorUnexpected() const
{
    return QStringLiteral("🌐 予期しない通信エラーが発生しました。接続を確認して、もう一度お試しください。");
}

QString AppLocalizationsJa::configurationDataNotFound() const
{
    return QStringLiteral("設定データが見つかりません。");
}

QString AppLocalizationsJa::loginFailedPlain(const QString &error) const
{
    // loginFailedPlain has the same words as errorLoginFailed but no ❌ and no space after the
    // colon.
    return QStringLiteral("ログインに失敗しました：") + error;
}

// one-time codes

QString AppLocalizationsJa::oneTimeCodeLabel() const
{
    return QStringLiteral("ワンタイムコード");
}

QString AppLocalizationsJa::oneTimeCodeSecretLabel() const
{
    return QStringLiteral("ワンタイムコードのシークレット（任意）");
}

QString AppLocalizationsJa::oneTimeCodeInvalidSecret() const
{
    return QStringLiteral("ワンタイムコードのシークレットが無効です。Base32 のキーまたは otpauth://totp/ リンクを入力してください。 ❌");
}

QString AppLocalizationsJa::oneTimeCodeReadQrTooltip() const
{
    return QStringLiteral("画像から QR コードを読み取る");
}

QString AppLocalizationsJa::oneTimeCodeQrNotFound() const
{
    return QStringLiteral("この画像にワンタイムコードの QR コードが見つかりませんでした。 ❌");
}

QString AppLocalizationsJa::oneTimeCodeMarkText() const
{
    return QStringLiteral("ワンタイムコードあり");
}

// command line

QString AppLocalizationsJa::cliMasterPasswordPrompt() const
{
    return QStringLiteral("マスターパスワード：");
}

QString AppLocalizationsJa::cliRepeatMasterPasswordPrompt() const
{
    return QStringLiteral("マスターパスワードをもう一度入力：");
}

QString AppLocalizationsJa::cliEntryPasswordPrompt() const
{
    return QStringLiteral("エントリのパスワード：");
}

QString AppLocalizationsJa::cliNoTerminal() const
{
    // The --password-stdin option name is written literally in the text. If the option is renamed,
    // this string has to be edited too.
    return QStringLiteral("パスワードを尋ねる端末がありません。--password-stdin を使ってください。 ❌");
}

QString AppLocalizationsJa::cliNoPasswordOnStdin() const
{
    return QStringLiteral("標準入力からパスワードが渡されませんでした。 ❌");
}

QString AppLocalizationsJa::cliNoVault() const
{
    // The command in 「」 is written literally, so it has to match the actual command-line program
    // name.
    return QStringLiteral("このコンピューターにはまだ保管庫がありません。「quarnel-vault-cli init」で作成してください。 ❌");
}

QString AppLocalizationsJa::cliVaultExists() const
{
    return QStringLiteral("このコンピューターにはすでに保管庫があります。何も変更していません。 ❌");
}

QString AppLocalizationsJa::cliVaultCreated() const
{
    return QStringLiteral("保管庫を作成しました。 ✅");
}

QString AppLocalizationsJa::cliEntrySaved() const
{
    return QStringLiteral("エントリを保存しました。 ✅");
}

QString AppLocalizationsJa::cliEntryDeleted() const
{
    return QStringLiteral("エントリを削除しました。 ✅");
}

QString AppLocalizationsJa::cliNothingToChange() const
{
    return QStringLiteral("変更する内容がありません。編集する項目を少なくとも一つ指定してください。 ❌");
}

QString AppLocalizationsJa::cliEntryNotFound(const QString &entry) const
{
    // The entry text is wrapped in 「」 brackets: cliEntryNotFound("bank") gives
    // "「bank」に一致するエントリはありません。 ❌".
    return QStringLiteral("「") + entry + QStringLiteral("」に一致するエントリはありません。 ❌");
}

QString AppLocalizationsJa::cliEntryAmbiguous(const QString &entry) const
{
    // Unlike the other cli errors, which close with ❌, this text ends with a full-width colon and
    // carries no mark.
    return QStringLiteral("「") + entry + QStringLiteral("」に一致するエントリが複数あります。次のいずれかを uuid で指定してください：");
}

QString AppLocalizationsJa::cliEntryHasNoOneTimeCode(const QString &entry) const
{
    // Here ❌ follows the full stop with no space, as in importErrorNotText, while most texts put a
    // space before the mark.
    return QStringLiteral("エントリ「") + entry + QStringLiteral("」にはワンタイムコードがありません。❌");
}

QString AppLocalizationsJa::cliCategoryNotFound(const QString &categoryName) const
{
    return QStringLiteral("「") + categoryName + QStringLiteral("」という名前のカテゴリはありません。 ❌");
}

QString AppLocalizationsJa::cliSettingsDamaged(const QString &path) const
{
    // The path sits in the middle of the sentence, before として, so it is read as the new name of
    // the set-aside file.
    return QStringLiteral("設定ファイルを読み込めなかったため、") + path + QStringLiteral(" として退避しました。修復するまで保管庫を開けません。 ❌");
}

QString AppLocalizationsJa::cliFileExists(const QString &path) const
{
    // The path leads the text and is followed by a space: cliFileExists("out.csv") gives "out.csv
    // はすでに存在します。…".
    return path + QStringLiteral(" はすでに存在します。別のファイルを選ぶか、先に削除してください。 ❌");
}
