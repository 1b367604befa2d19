#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

class QImage;
class QSize;

namespace cardolin {

// Bounds of a kept photo: larger files or pictures are refused with a message.
constexpr qint64 kMaxPhotoBytes = 10 * 1024 * 1024;
constexpr int kMaxPhotoSide = 8000;

// What an image check found: the format's file extension ("jpg", "png",
// "gif", "webp") or why the image is refused.
struct TPhotoCheck
{
    bool ok = false;
    QString extension;
    QString error;
};

// Reads the image's header (format and size) first: a file that claims
// 100,000 x 100,000 pixels is refused before anything is decoded. Only a
// picture within bounds is then decoded, to refuse a truncated or damaged one.
TPhotoCheck CheckPhoto(const QByteArray &bytes);
// Decodes a photo for showing, within the same bounds: the header is read
// first, and the decoder may use no more memory than one picture of the
// largest size kept. With cover, decoded straight to about that size (cheap
// for JPEG), keeping the aspect ratio. Null when refused or undecodable.
QImage DecodePhoto(const QByteArray &bytes);
QImage DecodePhoto(const QByteArray &bytes, const QSize &cover);

// "jpeg", "png", "gif" or "webp" by the first bytes alone, "" for anything
// else: enough to label a picture in a card without decoding it.
QString PhotoSubtype(const QByteArray &bytes);

// The photos of one book, beside it and never inside it: "ann.qcb" keeps
// them in "ann.photos/", one file per contact named by its Uid with the
// image's own extension. The folder is private (0700), its files 0600, each
// written atomically. A Uid is percent-encoded for its file name (dots too),
// so that no Uid read from a card can name a path outside the folder.
class TPhotoStore
{
public:
    TPhotoStore() = default;
    explicit TPhotoStore(const QString &bookFile);

    // "<folder of the book>/<book name without extension>.photos"
    static QString FolderFor(const QString &bookFile);
    const QString &Folder() const { return m_folder; }
    bool IsOpen() const { return !m_folder.isEmpty(); }

    // The Uids that have a photo, from one listing of the folder made on
    // first use (no image is read for it).
    const QSet<QString> &Uids() const;
    bool Has(const QString &uid) const { return Uids().contains(uid); }
    // "" when the contact has none.
    QString FileOf(const QString &uid) const;

    // The photo's bytes, empty when none or unreadable (error says why).
    QByteArray Read(const QString &uid, QString *error = nullptr) const;
    // Checks the image (CheckPhoto, unless checked says how it went) and keeps
    // it, replacing one of another format. False with error when refused or
    // not written.
    bool Write(const QString &uid, const QByteArray &image, QString &error, const TPhotoCheck *checked = nullptr);
    // True when no photo is left for uid.
    bool Remove(const QString &uid, QString &error);
    // Removes the photos of every Uid not in keep (contacts deleted and
    // applied). Returns how many went.
    int RemoveAllBut(const QSet<QString> &keep);

    // Moves a book's photo folder with the book; nothing to do is success.
    static bool Relocate(const QString &oldBookFile, const QString &newBookFile, QString &error);

    // Forgets the listing, so that the next use sees files others changed.
    void Refresh() { m_listed = false; }

private:
    void List() const;
    void Forget(const QString &uid);

    QString m_folder;
    mutable QSet<QString> m_uids;
    mutable QHash<QString, QString> m_files; // Uid -> file name
    mutable bool m_listed = false;
};

} // namespace cardolin
