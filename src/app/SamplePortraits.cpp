#include "app/SamplePortraits.h"

#include "contacts/PhotoStore.h"
#include "contacts/QorContacts.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace cardolin::app {

QByteArray SamplePortrait(int seed, int side)
{
    static const QColor backgrounds[] = {QColor(0x9c, 0xc6, 0xe8), QColor(0xe8, 0xc8, 0x9c), QColor(0xb8, 0xe0, 0xb0),
                                         QColor(0xd8, 0xb8, 0xe0), QColor(0xf0, 0xe0, 0xa0)};
    static const QColor skins[] = {QColor(0xf1, 0xc2, 0x9a), QColor(0xc6, 0x8c, 0x5e), QColor(0x8d, 0x5a, 0x3b),
                                   QColor(0xe0, 0xac, 0x85)};
    static const QColor shirts[] = {QColor(0x2b, 0x4c, 0x7e), QColor(0x7e, 0x2b, 0x3c), QColor(0x2b, 0x7e, 0x5a),
                                    QColor(0x55, 0x55, 0x55), QColor(0xa0, 0x60, 0x20), QColor(0x40, 0x30, 0x80)};
    static const QColor hairs[] = {QColor(0x3b, 0x2a, 0x1a), QColor(0x10, 0x10, 0x10), QColor(0xb0, 0x80, 0x40),
                                   QColor(0x80, 0x30, 0x10)};
    const auto pick = [seed](const auto &colors, int stride) {
        return colors[(seed * stride) % int(std::size(colors))];
    };
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(pick(backgrounds, 1));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double s = side / 240.0;
    painter.setBrush(pick(shirts, 5));
    painter.drawEllipse(QRectF(30 * s, 160 * s, 180 * s, 160 * s));
    painter.setBrush(pick(hairs, 3));
    painter.drawEllipse(QRectF(68 * s, 40 * s, 104 * s, 112 * s));
    painter.setBrush(pick(skins, 7));
    painter.drawEllipse(QRectF(76 * s, 56 * s, 88 * s, 104 * s));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

int GiveSamplePortraits(const QString &folder)
{
    const QStringList books = QDir(folder).entryList({QStringLiteral("*.qcb")}, QDir::Files);
    if (books.size() != 1)
        return 0;
    const QString bookFile = QDir(folder).filePath(books.first());
    TQorContacts book;
    book.LoadFromXMLFile(bookFile);
    // Uids given at this load are kept, so that the window finds the photos.
    book.SaveToXMLFile(bookFile);
    TPhotoStore store(bookFile);
    int written = 0;
    int index = 0;
    for (const auto &contact : book.ContactDataList()) {
        QString error;
        if (index++ % 2 == 0 && store.Write(contact->Uid, SamplePortrait(index), error))
            ++written;
    }
    return written;
}

} // namespace cardolin::app
