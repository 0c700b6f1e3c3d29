#pragma once

#include <QString>
#include <QStringList>
#include <QCoroTask>

// Reads the QR codes in an image file (a screenshot of a site's two-factor
// set-up page) with zbar, on the thread pool.
namespace QrCodeReader {

// The texts of every QR code found, in the decoder's order; empty when the
// file is no readable image or holds no QR code. Never throws.
QStringList decodeFile(const QString &path);

// decodeFile, off the UI thread.
QCoro::Task<QStringList> readFile(QString path);

} // namespace QrCodeReader
