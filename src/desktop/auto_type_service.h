#pragma once

#include <QCoroTask>
#include <QString>

// Has an entry's user name and password typed into another application's
// window by the separate "autotype" helper program, which sits beside the
// running executable. The values travel only on the helper's standard input:
// never on its command line, in its environment, or in any log.
// One process-wide instance; calls may overlap, each starts its own helper.
class AutoTypeService
{
public:
    static AutoTypeService &instance();

    // Completes when the helper has typed both values. Otherwise brings the
    // application window back and throws AppError with the reason.
    QCoro::Task<> perform(QString userName, QString password);

    // Where the helper is looked for: the directory of the running
    // executable (symbolic links resolved) unless set; empty resets it.
    void setHelperDirectory(const QString &directory);
    QString helperPath() const;

private:
    AutoTypeService() = default;
    AutoTypeService(const AutoTypeService &) = delete;
    AutoTypeService &operator=(const AutoTypeService &) = delete;

    QString m_helperDirectory;
};
