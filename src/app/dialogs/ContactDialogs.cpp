#include "app/dialogs/ContactDialogs.h"

#include "app/dialogs/ContactPropertiesBox.h"
#include "contacts/PhotoStore.h"

namespace cardolin::app {

void InstallContactDialogs(TQorContacts &contacts, platform::DesktopServices &desktop, QWidget *parent,
                           std::function<QString()> bookFile)
{
    contacts.SetContactDialog([&desktop, parent, bookFile = std::move(bookFile)](
                                  TQorContacts &owner, TContactData &contact, bool editable, const QString &caption) {
        // A fresh dialog each time, so no state is left over from the last one.
        TQorContactsPropertiesBox box(owner, desktop, parent);
        const QString book = bookFile ? bookFile() : QString();
        if (!book.isEmpty())
            box.KeptPhoto = [store = TPhotoStore(book)](const QString &uid) { return store.Read(uid); };
        box.Load(contact, editable, caption);
        const bool confirmed = box.exec() == QDialog::Accepted;
        if (confirmed)
            box.Store(contact);
        return box.Result(confirmed);
    });
}

} // namespace cardolin::app
