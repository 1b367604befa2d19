#include "app/ContactAvatars.h"

#include "contacts/PhotoStore.h"
#include "contacts/QorContacts.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

namespace cardolin::app {

using namespace Qt::Literals::StringLiterals;

namespace {

// Thumbnails of a few screens of rows: scrolling back finds them, and a large
// book costs no more than a small one.
constexpr int kThumbnailsKept = 1000;
constexpr int kInitialsKept = 2000;
// More rows than a screen holds: loads asked for before the last this many
// were for rows scrolled past.
constexpr int kStaleRequests = 300;

QByteArray ReadBounded(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPhotoBytes)
        return {};
    return file.read(kMaxPhotoBytes);
}

// FNV-1a over the text: unlike qHash, the same from one run (and one Qt) to the next.
quint32 StableHash(const QString &text)
{
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

ContactAvatars::ContactAvatars(int side, QObject *parent)
    : QObject(parent), m_side(side), m_thumbnails(kThumbnailsKept), m_initials(kInitialsKept)
{
    // Decoding must not take both cores from the window.
    m_pool.setMaxThreadCount(1);
}

ContactAvatars::~ContactAvatars()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void ContactAvatars::Show(const TQorContacts *contacts)
{
    ++m_generation;
    m_pool.clear();
    m_loading.clear();
    m_thumbnails.clear();
    m_contacts = contacts;
}

bool ContactAvatars::HasPhoto(const TContactData &contact) const
{
    // From the store's one listing of its folder: no file is read for a row.
    return m_contacts ? m_contacts->HasPhoto(contact) : !contact.Photo.isEmpty();
}

size_t ContactAvatars::SourceOf(const TContactData &contact)
{
    if (contact.Photo.isEmpty())
        return 0;
    const size_t hash = qHash(contact.Photo);
    return hash == 0 ? 1 : hash;
}

QString ContactAvatars::KeyOf(const TContactData &contact)
{
    if (!contact.Uid.isEmpty())
        return contact.Uid;
    return u"@"_s + QString::number(quintptr(&contact), 16);
}

QPixmap ContactAvatars::Avatar(const TContactData &contact, const QString &caption)
{
    if (!HasPhoto(contact))
        return Initials(contact, caption);
    const QString key = KeyOf(contact);
    const size_t source = SourceOf(contact);
    // A thumbnail of another photo than the record's now (changed, or kept
    // at a save) is stale: the record's photo is loaded in its place.
    if (const Thumbnail *thumbnail = m_thumbnails.object(key); thumbnail && thumbnail->Source == source)
        return thumbnail->Picture.isNull() ? Initials(contact, caption) : thumbnail->Picture;
    Load(key, contact, source);
    return Initials(contact, caption);
}

bool ContactAvatars::PhotoReady(const TContactData &contact) const
{
    if (!HasPhoto(contact))
        return false;
    const Thumbnail *thumbnail = m_thumbnails.object(KeyOf(contact));
    return thumbnail && thumbnail->Source == SourceOf(contact) && !thumbnail->Picture.isNull();
}

void ContactAvatars::Load(const QString &key, const TContactData &contact, size_t source)
{
    const QString loading = key + u':' + QString::number(source);
    if (m_loading.contains(loading))
        return;
    m_loading.insert(loading);
    // What the worker needs is taken here: the store and the record stay on this thread.
    const QString file = source == 0 ? m_contacts->Photos().FileOf(contact.Uid) : QString();
    const QByteArray bytes = source == 0 ? QByteArray() : contact.Photo;
    const quint64 generation = m_generation;
    const int side = m_side;
    const int request = ++m_requests;
    // The newest first: the rows on screen now before those scrolled past.
    m_pool.start(
        [this, key, source, file, bytes, generation, side, request] {
            const bool stale = m_requests.load() - request > kStaleRequests;
            const QImage image = stale ? QImage() : RoundThumbnail(file.isEmpty() ? bytes : ReadBounded(file), side);
            // Posted events die with this object, whose destructor waits for the pool.
            QMetaObject::invokeMethod(
                this,
                [this, key, source, generation, image, stale] {
                    if (generation == m_generation)
                        Loaded(key, source, image, stale);
                },
                Qt::QueuedConnection);
        },
        request);
}

void ContactAvatars::Loaded(const QString &key, size_t source, const QImage &image, bool skipped)
{
    m_loading.remove(key + u':' + QString::number(source));
    if (skipped)
        return; // asked for again if its row shows again
    m_thumbnails.insert(key, new Thumbnail{QPixmap::fromImage(image), source});
    Q_EMIT Ready();
}

QImage ContactAvatars::RoundThumbnail(const QByteArray &bytes, int side)
{
    const QImage decoded = DecodePhoto(bytes, QSize(side, side));
    if (decoded.isNull())
        return {};
    QImage round(side, side, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(circle);
    const QRect middle((decoded.width() - side) / 2, (decoded.height() - side) / 2, side, side);
    painter.drawImage(QRect(0, 0, side, side), decoded, middle);
    return round;
}

QString ContactAvatars::InitialsOf(const QString &caption)
{
    const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
    const auto first = [](const QString &word) {
        for (const QChar c : word)
            if (c.isLetterOrNumber())
                return QString(c).toUpper();
        return QString();
    };
    QString initials;
    if (!words.isEmpty())
        initials = first(words.first());
    if (words.size() > 1)
        initials += first(words.last());
    return initials.isEmpty() ? u"?"_s : initials;
}

const QList<QColor> &ContactAvatars::DiscColors()
{
    // Deep enough for white letters to read on each.
    static const QList<QColor> colors = {
        QColor(0x15, 0x65, 0xc0), QColor(0x2e, 0x7d, 0x32), QColor(0xad, 0x14, 0x57), QColor(0x6a, 0x1b, 0x9a),
        QColor(0xc6, 0x28, 0x28), QColor(0x00, 0x69, 0x5c), QColor(0x45, 0x27, 0xa0), QColor(0xa8, 0x3a, 0x0c),
        QColor(0x37, 0x47, 0x4f), QColor(0x5d, 0x40, 0x37),
    };
    return colors;
}

QColor ContactAvatars::DiscColor(const QString &key)
{
    return DiscColors().at(int(StableHash(key) % quint32(DiscColors().size())));
}

QPixmap ContactAvatars::Initials(const TContactData &contact, const QString &caption)
{
    const QString initials = InitialsOf(caption);
    const QColor color = DiscColor(contact.Uid.isEmpty() ? caption : contact.Uid);
    const QString key = initials + u'|' + color.name();
    if (const QPixmap *cached = m_initials.object(key))
        return *cached;
    QPixmap disc(m_side, m_side);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, m_side, m_side));
    QFont font = painter.font();
    font.setPixelSize(std::max(6, initials.size() > 1 ? m_side * 9 / 20 : m_side * 3 / 5));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, m_side, m_side), Qt::AlignCenter, initials);
    painter.end();
    m_initials.insert(key, new QPixmap(disc));
    return disc;
}

} // namespace cardolin::app
