#include "contacts/QorContacts.h"
#include "formats/FileTransfers.h"
#include "formats/RecordFiles.h"
#include "formats/TextFiles.h"
#include "formats/TransferReport.h"
#include "formats/VCard3Writer.h"
#include "formats/VCardCard.h"
#include "support/UserPrompts.h"

#include <atomic>

namespace cardolin {

namespace {

// Cards are written as UTF-8 with a byte-order mark rather than a legacy code
// page, so no character of a name or address is lost on the way out.
const recordfiles::FileForm kOwnCards{textfile::Encoding::Utf8WithBom, QLatin1StringView("\r\n"), true, {}};
// Standard 3.0 cards carry no byte-order mark, which some readers take for
// text before the first card, and no blank line between cards.
const recordfiles::FileForm kStandardCards{textfile::Encoding::Utf8, QLatin1StringView("\r\n"), false, {}};
// Reads a file of one card; values kept in the notes are counted into spare.
bool ReadCardFile(const TQorContacts &contacts, TContactData &contact, const QString &path, int &spare)
{
    QStringList lines;
    if (!textfile::ReadLines(path, lines))
        return false;
    lines.removeAll(QString());
    return vcard::ReadCard(contacts, recordfiles::Views(lines), contact, &spare);
}

void WarnOfSpareValues(TQorContacts &contacts, int spare)
{
    if (spare > 0)
        contacts.Prompts().ShowWarning(vcard::SpareValuesMessage(spare));
}

// Cards may be read on two threads, hence the shared count.
recordfiles::RecordReader CardReader(const TQorContacts &contacts, std::atomic<int> &spare)
{
    return [&contacts, &spare](const recordfiles::RecordLines &record, TContactData &contact) {
        int kept = 0;
        QString uid;
        const bool read = vcard::ReadCard(contacts, record, contact, &kept, &uid);
        spare += kept;
        // Kept unless another contact has it; the book checks when it takes the records.
        if (!uid.isEmpty())
            contact.Uid = uid;
        return read;
    };
}

recordfiles::RecordWriter OwnCardWriter(const TQorContacts &contacts)
{
    return [&contacts](const TContactData &c) { return vcard::WriteCard(contacts, c); };
}

recordfiles::RecordWriter StandardCardWriter(const TQorContacts &contacts)
{
    return [&contacts](const TContactData &c) { return vcard::WriteCard3(contacts, c); };
}

} // namespace

bool TQorContacts::ReadContactDataFromvCardFile(TContactData *AContactData, const QString &FileName)
{
    int spare = 0;
    if (!AContactData || !ReadCardFile(*this, *AContactData, FileName, spare))
        return false;
    if (m_formatContacts)
        FormatContactData(AContactData);
    WarnOfSpareValues(*this, spare);
    return true;
}

bool TQorContacts::WriteContactDataTovCardFile(const TContactData *AContactData, const QString &FileName)
{
    return AContactData
           && recordfiles::WriteRecordFile(*this, FileName, vcard::WriteCard(*this, *AContactData), kOwnCards);
}

int TQorContacts::ImportFromvCardFile(const QString &FileName)
{
    return ShowTransferAt(*this, FileName, formats::ImportVCardFile(*this, FileName));
}

int TQorContacts::ExportTovCardFile(const QString &FileName)
{
    return ShowTransfer(*this, formats::ExportVCardFile(*this, FileName));
}

bool TQorContacts::WriteContactDataTovCard3File(const TContactData *AContactData, const QString &FileName)
{
    return AContactData
           && recordfiles::WriteRecordFile(*this, FileName, vcard::WriteCard3(*this, *AContactData), kStandardCards);
}

int TQorContacts::ExportTovCard3File(const QString &FileName)
{
    return ShowTransfer(*this, formats::ExportVCard3File(*this, FileName));
}

int TQorContacts::ExportTovCard3Folder(const QString &FolderName)
{
    return ShowTransferAt(*this, FolderName, formats::ExportVCard3Folder(*this, FolderName));
}

int TQorContacts::ImportFromvCardFolder(const QString &FolderName)
{
    const TransferResult result = formats::ImportVCardFolder(*this, FolderName);
    m_skippedFileCount = result.Refused;
    return ShowTransferAt(*this, FolderName, result);
}

int TQorContacts::ExportTovCardFolder(const QString &FolderName)
{
    return ShowTransferAt(*this, FolderName, formats::ExportVCardFolder(*this, FolderName));
}

namespace formats {

TransferResult ImportVCardFile(TQorContacts &contacts, const QString &path)
{
    std::atomic<int> spare = 0;
    TransferResult result =
        recordfiles::ImportRecordFile(contacts, path, vcard::kCardTags, CardReader(contacts, spare));
    WarnOfSpareValues(contacts, spare);
    return result;
}

TransferResult ImportVCardFolder(TQorContacts &contacts, const QString &folder)
{
    // Every card of every file; one warning for the values of all of them.
    std::atomic<int> spare = 0;
    TransferResult result = recordfiles::ImportRecordFolder(contacts, folder, QStringLiteral("*.vcf"), vcard::kCardTags,
                                                            CardReader(contacts, spare));
    WarnOfSpareValues(contacts, spare);
    return result;
}

TransferResult ExportVCardFile(TQorContacts &contacts, const QString &path)
{
    return recordfiles::ExportRecordFile(contacts, path, kOwnCards, OwnCardWriter(contacts));
}

TransferResult ExportVCardFolder(TQorContacts &contacts, const QString &folder)
{
    return recordfiles::ExportFolder(contacts, folder, QStringLiteral(".vcf"), kOwnCards, OwnCardWriter(contacts));
}

TransferResult ExportVCard3File(TQorContacts &contacts, const QString &path)
{
    return recordfiles::ExportRecordFile(contacts, path, kStandardCards, StandardCardWriter(contacts));
}

TransferResult ExportVCard3Folder(TQorContacts &contacts, const QString &folder)
{
    return recordfiles::ExportFolder(contacts, folder, QStringLiteral(".vcf"), kStandardCards,
                                     StandardCardWriter(contacts));
}

} // namespace formats
} // namespace cardolin
