#include "contacts/BookPhotos.h"

#include "contacts/QorContacts.h"

#include <QSet>

namespace cardolin {

namespace {

QString Who(const TQorContacts &contacts, const TContactData &contact)
{
    const QString name = contacts.GetDisplayNameFromContactData(&contact, dtInherited);
    return name.isEmpty() ? contact.Uid : name;
}

} // namespace

QStringList KeepBookPhotos(TQorContacts &contacts, const QString &bookPath)
{
    const QString folder = TPhotoStore::FolderFor(bookPath);
    if (!contacts.Photos().IsOpen())
        contacts.UsePhotosOf(bookPath);
    const bool ownBook = contacts.Photos().Folder() == folder;
    TPhotoStore elsewhere(bookPath);
    TPhotoStore &target = ownBook ? contacts.Photos() : elsewhere;
    target.Refresh(); // another program may have kept photos since the listing

    QStringList warnings;
    QSet<QString> uids;
    uids.reserve(qsizetype(contacts.ContactDataList().size()));
    for (const auto &owned : contacts.ContactDataList()) {
        TContactData &contact = *owned;
        uids.insert(contact.Uid);
        QString error;
        if (!contact.Photo.isEmpty()) {
            const TPhotoCheck check = CheckPhoto(contact.Photo);
            const bool kept = target.Write(contact.Uid, contact.Photo, error, &check);
            if (!kept)
                warnings << QStringLiteral("The photo of %1 was not kept: %2").arg(Who(contacts, contact), error);
            // A refused picture never becomes acceptable; one that could not
            // be written is tried again at the next save.
            if (ownBook && (kept || !check.ok)) {
                contact.Photo.clear();
                contact.PhotoRemoved = !check.ok && contact.PhotoRemoved;
            }
        } else if (contact.PhotoRemoved) {
            if (!target.Remove(contact.Uid, error))
                warnings << QStringLiteral("The photo of %1 was not removed: %2").arg(Who(contacts, contact), error);
            else if (ownBook)
                contact.PhotoRemoved = false;
        } else if (!ownBook && contacts.Photos().Has(contact.Uid)) {
            const QByteArray kept = contacts.Photos().Read(contact.Uid, &error);
            if (kept.isEmpty() || !target.Write(contact.Uid, kept, error))
                warnings << QStringLiteral("The photo of %1 was not copied: %2").arg(Who(contacts, contact), error);
        }
    }
    if (target.IsOpen())
        target.RemoveAllBut(uids);
    return warnings;
}

} // namespace cardolin
