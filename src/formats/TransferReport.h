#pragma once

#include "contacts/TransferResult.h"

namespace cardolin {

class TQorContacts;

// How the collection's integer operations pass a result on: a failure's error
// is shown, and the count is returned.
int ShowTransfer(TQorContacts &contacts, const TransferResult &result);
// The same for an operation that reads a named file or folder, or writes into
// a folder: one that is not there has always been passed over in silence.
int ShowTransferAt(TQorContacts &contacts, const QString &path, const TransferResult &result);

// A CSV import's, which also tells the records it refused.
int ShowCsvImport(TQorContacts &contacts, const QString &path, const TransferResult &result);

} // namespace cardolin
