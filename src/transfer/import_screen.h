#pragma once

#include "app/screen.h"
#include "crypto/vault_key.h"
#include "transfer/import_service.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <memory>
#include <optional>

// Imports a CSV file into the vault: explains the expected columns, lets the
// user pick a file, runs the import with a row counter and shows the outcome
// with every problem row. Opened from the settings screen with the vault key.
class ImportScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Navigator")
    Q_PROPERTY(ImportState importState READ importState NOTIFY importStateChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY importStateChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY importStateChanged)
    Q_PROPERTY(int importedCount READ importedCount NOTIFY importStateChanged)
    Q_PROPERTY(int totalRows READ totalRows NOTIFY importStateChanged)
    Q_PROPERTY(int duplicateCount READ duplicateCount NOTIFY importStateChanged)
    Q_PROPERTY(QStringList errors READ errors NOTIFY importStateChanged)
    // While importing: rows handled so far and in all (0 of 0 until the
    // file has been read).
    Q_PROPERTY(int rowsDone READ rowsDone NOTIFY progressChanged)
    Q_PROPERTY(int rowsTotal READ rowsTotal NOTIFY progressChanged)
public:
    enum class ImportState { Idle, Importing, Finished };
    Q_ENUM(ImportState)

    // picker: the open dialog (CsvFilePicker::openDialog in the program).
    ImportScreen(VaultKey vaultKey, CsvImportService::FilePicker picker, QObject *parent = nullptr);
    ~ImportScreen() override;
    QUrl viewUrl() const override { return view("transfer/ImportScreenView.qml"); }

    ImportState importState() const { return m_state; }
    QString displayName() const { return m_displayName; }
    bool hasResult() const { return m_result.has_value(); }
    int importedCount() const { return m_result ? m_result->importedCount : 0; }
    int totalRows() const { return m_result ? m_result->totalRows : 0; }
    int duplicateCount() const { return m_result ? m_result->duplicateCount : 0; }
    QStringList errors() const { return m_result ? m_result->errors : QStringList(); }
    int rowsDone() const { return m_rowsDone; }
    int rowsTotal() const { return m_rowsTotal; }

    Q_INVOKABLE void selectCsvFile() { _selectCsvFile(); }
    Q_INVOKABLE void importAnotherFile();
    Q_INVOKABLE void backToSettings();

    // The text after the last "/" of a path.
    static QString displayNameOf(const QString &path);

    // Never throw. The import runs to its end even when the screen goes.
    QCoro::Task<> _selectCsvFile();
    QCoro::Task<> _importFile(QString path);

signals:
    void importStateChanged();
    void progressChanged();

private:
    void setState(ImportState state);
    void onProgress(int done, int total);

    const VaultKey m_vaultKey;
    // Shared with a running import, which may outlive the screen.
    std::shared_ptr<CsvImportService> m_service;
    ImportState m_state = ImportState::Idle;
    QString m_displayName;
    std::optional<ImportResult> m_result;
    bool m_picking = false;
    int m_rowsDone = 0;
    int m_rowsTotal = 0;
    QElapsedTimer m_sinceProgress;
};
