#include "storage/database_thread.h"

QObject *DatabaseThreadDetail::resumeContextOfCurrentThread()
{
    thread_local std::unique_ptr<QObject> context(new QObject);
    return context.get();
}

DatabaseThread::DatabaseThread()
    : m_receiver(new QObject)
{
    setObjectName(QStringLiteral("database"));
    m_receiver->moveToThread(this);
}

DatabaseThread::~DatabaseThread()
{
    quit();
    wait();
    delete m_receiver;
}

void DatabaseThread::run()
{
    exec();
    // Jobs still queued when the loop stops are dropped with the receiver;
    // the connection is closed here, on the thread that opened it.
    m_vault.closeConnection();
}
