#pragma once

#include <QCache>
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QThreadPool>

#include <atomic>

namespace cardolin {
class TQorContacts;
struct TContactData;
} // namespace cardolin

namespace cardolin::app {

// The small round picture at the start of a contact's row: the photo when the
// contact has one, else the initials on a disc of a colour of its own.
// Photos are read and decoded on a worker thread only when their row is
// painted; the initials stand in until Ready() asks for a repaint.
class ContactAvatars : public QObject
{
    Q_OBJECT

public:
    explicit ContactAvatars(int side, QObject *parent = nullptr);
    ~ContactAvatars() override;

    // The collection whose photos are shown, nullptr for none. Forgets every
    // picture: a load or a save may have changed them.
    void Show(const TQorContacts *contacts);
    int Side() const { return m_side; }

    // Whether the row shows a photo: one waiting in the record, or one kept
    // beside the book that the record does not drop.
    bool HasPhoto(const TContactData &contact) const;
    // The picture for the row now; starts loading the photo if it is not
    // at hand, handing out the initials meanwhile.
    QPixmap Avatar(const TContactData &contact, const QString &caption);
    // Whether the photo's thumbnail is at hand (not the initials).
    bool PhotoReady(const TContactData &contact) const;

    // "Ann Smith" -> "AS", "cher" -> "C", "" -> "?".
    static QString InitialsOf(const QString &caption);
    // The disc's colour, the same for a contact from run to run, white text
    // readable on every one of them.
    static QColor DiscColor(const QString &key);
    static const QList<QColor> &DiscColors();

    // A photo's bytes as a round thumbnail of side pixels; null when they do
    // not decode. Safe on any thread.
    static QImage RoundThumbnail(const QByteArray &bytes, int side);

Q_SIGNALS:
    // Some photos finished loading: their rows should be painted again.
    void Ready();

private:
    struct Thumbnail
    {
        QPixmap Picture;   // null when the photo could not be decoded
        size_t Source = 0; // hash of the waiting photo it came from, 0 for the kept one
    };
    static size_t SourceOf(const TContactData &contact);
    static QString KeyOf(const TContactData &contact);
    QPixmap Initials(const TContactData &contact, const QString &caption);
    void Load(const QString &key, const TContactData &contact, size_t source);
    void Loaded(const QString &key, size_t source, const QImage &image, bool skipped);

    int m_side;
    const TQorContacts *m_contacts = nullptr;
    QCache<QString, Thumbnail> m_thumbnails;
    QCache<QString, QPixmap> m_initials;
    QSet<QString> m_loading;
    QThreadPool m_pool;
    quint64 m_generation = 0; // loads started for an earlier book are dropped
    // Loads asked for so far: one asked for long ago belongs to a row that a
    // fast scroll has left, and is skipped rather than decoded.
    std::atomic<int> m_requests = 0;
};

} // namespace cardolin::app
