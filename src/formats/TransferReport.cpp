#include "formats/TransferReport.h"

#include "contacts/QorContacts.h"
#include "formats/CsvLayout.h"
#include "support/UserPrompts.h"

#include <QFileInfo>

namespace cardolin {

int ShowTransfer(TQorContacts &contacts, const TransferResult &result)
{
    if (result.Failed())
        contacts.Prompts().ShowError(result.Error);
    return result.Contacts;
}

int ShowTransferAt(TQorContacts &contacts, const QString &path, const TransferResult &result)
{
    return path.isEmpty() || !QFileInfo::exists(path) ? 0 : ShowTransfer(contacts, result);
}

int ShowCsvImport(TQorContacts &contacts, const QString &path, const TransferResult &result)
{
    const int added = ShowTransferAt(contacts, path, result);
    if (result.Refused > 0)
        contacts.Prompts().ShowError(CSVRefusedMessage(result.Refused));
    return added;
}

} // namespace cardolin
