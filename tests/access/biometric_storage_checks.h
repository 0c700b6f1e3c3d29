#pragma once

// Helpers shared by the biometric storage tests.

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QCoroTask>
#include <optional>

#include "common/app_error.h"

// Every file under the test's private HOME/XDG tree that holds the text in
// clear (UTF-8).
inline QStringList filesContaining(const QString &text)
{
    QStringList found;
    const QString root = qEnvironmentVariable("QUARNEL_TEST_ROOT", qEnvironmentVariable("HOME"));
    const QByteArray needle = text.toUtf8();
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            found.append(path);
    }
    return found;
}

// The settings document as it is on disk (not the in-memory copy).
inline QJsonObject settingsOnDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// QCoro 0.8's waitFor never returns when the awaited task throws, so the
// failure is caught inside a coroutine and handed back as a value.
template<typename T>
QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (const AppError &error) {
        co_return error.message();
    }
    co_return std::nullopt;
}

template<typename T>
std::optional<QString> waitForFailure(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(failureOf(std::move(task)));
}
