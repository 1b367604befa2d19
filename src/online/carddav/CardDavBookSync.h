#pragma once

#include "online/carddav/CardDavSync.h"

namespace cardolin {
class BookClaim;
class TQorRegistryEnhanced;
} // namespace cardolin

namespace cardolin::carddav {

struct TCardDavAccount;

// What the command line and the window share around a sync of a book file
// with a stored account.

// The options of a run of the book at bookPath with account: where its state
// lives, noted against the account (unless record is false, for a dry run)
// so that removing the account forgets it.
TCardDavSyncOptions BookSyncOptions(TQorRegistryEnhanced &registry, const TCardDavAccount &account,
                                    const QString &bookPath, bool record);

// How a synced book is written: plainly (a later save of the same run), with
// the book as it was kept as its backup, or as an account's book (its folder
// made when missing, then with a backup).
enum class SyncedSave { Plain, WithBackup, AccountBook };

// Saves a book a run changed. Refused, with error set, when another program
// changed the file since claim last remembered it.
bool SaveSyncedBook(TQorContacts &book, const QString &path, const BookClaim &claim, SyncedSave how, QString &error);

} // namespace cardolin::carddav
