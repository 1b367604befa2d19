#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

namespace cardolin::testing {

// A real picture made here, with a gradient so that encoders have something
// to compress: format is Qt's writer name ("JPEG", "PNG").
inline QByteArray MadeImage(const char *format, int width = 48, int height = 32)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt cannot write GIFs: a one-pixel one put together by hand. Its pixel
// data is three 3-bit LZW codes (clear = 4, colour 0, end = 5), packed low
// bits first into 0x44 0x01.
inline QByteArray MadeGif()
{
    QByteArray gif("GIF89a");
    gif.append(QByteArray("\x01\0\x01\0\x80\0\0", 7));        // 1 x 1, a table of two colours
    gif.append(QByteArray("\xff\x00\x00\x00\x00\xff", 6));    // red, blue
    gif.append(QByteArray("\x2c\0\0\0\0\x01\0\x01\0\0", 10)); // the image at 0,0, 1 x 1
    gif.append(QByteArray("\x02\x02\x44\x01\x00", 5));        // code size 2, one block, end
    gif.append(';');
    return gif;
}

inline quint32 Crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of a few dozen bytes whose header claims width x height pixels, with
// a correct CRC, so that only the size can refuse it.
inline QByteArray PngClaiming(quint32 width, quint32 height)
{
    QByteArray ihdr("IHDR");
    char size[8];
    qToBigEndian(width, size);
    qToBigEndian(height, size + 4);
    ihdr.append(size, 8);
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    char crc[4], length[4];
    qToBigEndian(Crc32(ihdr), crc);
    qToBigEndian(quint32(13), length);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(length, 4).append(ihdr).append(crc, 4);
    // An empty IDAT and IEND, so that the file looks whole.
    png.append(QByteArray("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12));
    png.append(QByteArray("\0\0\0\0IEND\xae\x42\x60\x82", 12));
    return png;
}

} // namespace cardolin::testing
