#include "vault/qr_code_reader.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent>
#include <QCoroFuture>

#include <zbar.h>

#include <cstring>
#include <memory>
#include <vector>

namespace QrCodeReader {

namespace {

// Far beyond any screenshot; keeps a hostile file from taking the memory.
constexpr int maxSide = 16384;

QStringList scan(const QImage &gray)
{
    // zbar.h puts its C API in namespace zbar when read as C++.
    using namespace zbar;
    const int width = gray.width();
    const int height = gray.height();
    // zbar wants the rows packed; QImage pads them to 4 bytes.
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(width), gray.constScanLine(y), std::size_t(width));

    std::unique_ptr<zbar_image_scanner_t, decltype(&zbar_image_scanner_destroy)> scanner(
        zbar_image_scanner_create(), &zbar_image_scanner_destroy);
    std::unique_ptr<zbar_image_t, decltype(&zbar_image_destroy)> image(zbar_image_create(), &zbar_image_destroy);
    if (!scanner || !image)
        return {};
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), unsigned(width), unsigned(height));
    // No cleanup handler: the vector owns the pixels and outlives the image.
    zbar_image_set_data(image.get(), pixels.data(), pixels.size(), nullptr);
    if (zbar_scan_image(scanner.get(), image.get()) <= 0)
        return {};
    QStringList texts;
    for (const zbar_symbol_t *symbol = zbar_image_first_symbol(image.get()); symbol != nullptr;
         symbol = zbar_symbol_next(symbol)) {
        if (zbar_symbol_get_type(symbol) != ZBAR_QRCODE)
            continue;
        texts.append(QString::fromUtf8(zbar_symbol_get_data(symbol), int(zbar_symbol_get_data_length(symbol))));
    }
    return texts;
}

} // namespace

QStringList decodeFile(const QString &path)
{
    try {
        QImageReader reader(path);
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
            return {};
        QImage image = reader.read();
        if (image.isNull() || image.width() > maxSide || image.height() > maxSide)
            return {};
        // Transparent screenshots: a QR code drawn on nothing reads as black
        // on black unless laid on white first.
        if (image.hasAlphaChannel()) {
            QImage onWhite(image.size(), QImage::Format_RGB32);
            onWhite.fill(Qt::white);
            QPainter painter(&onWhite);
            painter.drawImage(0, 0, image);
            painter.end();
            image = onWhite;
        }
        return scan(image.convertToFormat(QImage::Format_Grayscale8));
    } catch (...) {
        return {};
    }
}

QCoro::Task<QStringList> readFile(QString path)
{
    auto decoding = QtConcurrent::run(&decodeFile, path);
    co_return co_await decoding;
}

} // namespace QrCodeReader
