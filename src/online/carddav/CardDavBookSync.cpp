#include "online/carddav/CardDavBookSync.h"

#include "contacts/BookBackup.h"
#include "contacts/BookClaim.h"
#include "contacts/QorContacts.h"
#include "formats/FileTransfers.h"
#include "online/carddav/CardDavAccounts.h"

#include <QFileInfo>

namespace cardolin::carddav {

TCardDavSyncOptions BookSyncOptions(TQorRegistryEnhanced &registry, const TCardDavAccount &account,
                                    const QString &bookPath, bool record)
{
    TCardDavSyncOptions options;
    options.stateFolder = SyncStateFolder(QFileInfo(bookPath).absoluteFilePath(), account.name, account.bookHref);
    if (record)
        RecordSyncStateFolder(registry, account.name, options.stateFolder);
    return options;
}

bool SaveSyncedBook(TQorContacts &book, const QString &path, const BookClaim &claim, SyncedSave how, QString &error)
{
    if (claim.ChangedOnDisk(path)) {
        error = QStringLiteral("Another program changed \"%1\" during the sync.").arg(path);
        return false;
    }
    const TransferResult saved = how == SyncedSave::Plain         ? formats::SaveBookFile(book, path)
                                 : how == SyncedSave::AccountBook ? SaveAccountBookFile(book, path)
                                                                  : SaveBookFileWithBackup(book, path);
    if (saved.Failed()) {
        error = saved.Error;
        return false;
    }
    return true;
}

} // namespace cardolin::carddav
