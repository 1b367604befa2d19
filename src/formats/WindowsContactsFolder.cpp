#include "contacts/QorContacts.h"
#include "formats/FileTransfers.h"
#include "formats/RecordFiles.h"
#include "formats/TextFiles.h"
#include "formats/TransferReport.h"
#include "formats/WindowsContactFile.h"
#include "support/Clock.h"
#include "support/ReadLimits.h"

#include <QBuffer>

namespace cardolin {

bool TQorContacts::ReadContactDataFromWindowsContactsFile(TContactData *AContactData, const QString &FileName)
{
    // One contact's file holds at most a photo besides its text.
    QByteArray bytes;
    QString error;
    if (!textfile::ReadImportBytes(FileName, limits::kMaxValueBytes, bytes, error))
        return false;
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    TContactData *contact = AContactData ? AContactData : CreateContactData();
    if (AContactData) {
        const TDateTime now = DateTimeToSerial(m_clock->NowUtc());
        contact->Accessed = now;
        contact->Modified = now;
    }
    if (!windowscontact::Read(file, *contact)) {
        if (!AContactData)
            DeleteContactData(contact);
        return false;
    }
    if (m_formatContacts)
        FormatContactData(contact);
    return true;
}

int TQorContacts::ImportFromWindowsContactsFolder(const QString &FolderName)
{
    const TransferResult result = formats::ImportWindowsContactsFolder(*this, FolderName);
    m_skippedFileCount = result.Refused;
    return ShowTransferAt(*this, FolderName, result);
}

namespace formats {

namespace {
std::function<bool(TContactData *, const QString &)> ContactFileReader(TQorContacts &contacts)
{
    return [&contacts](TContactData *contact, const QString &path) {
        return contacts.ReadContactDataFromWindowsContactsFile(contact, path);
    };
}
} // namespace

TransferResult ImportWindowsContactFile(TQorContacts &contacts, const QString &path)
{
    TransferResult result = recordfiles::ImportFile(contacts, path, ContactFileReader(contacts));
    if (result.Contacts == 0 && !result.Failed())
        result.Error = QStringLiteral("\"%1\" is not a Windows Contacts file.").arg(path);
    return result;
}

TransferResult ImportWindowsContactsFolder(TQorContacts &contacts, const QString &folder)
{
    return recordfiles::ImportFolder(contacts, folder, QStringLiteral("*.contact"), ContactFileReader(contacts));
}

} // namespace formats
} // namespace cardolin
