#pragma once

#include "contacts/TransferResult.h"

#include <QString>

namespace cardolin {

struct CsvLayout;
class TQorContacts;

// The file operations of the formats, as results. Imports append the contacts
// they read (each refused record is still named through the collection's
// OnError event); exports write the exportable contacts. The collection's
// integer operations wrap these and show the error.
namespace formats {

// A CSV file whose layout is recognised from its header.
TransferResult ImportCsvFile(TQorContacts &contacts, const QString &path);
TransferResult ImportCsvLayoutFile(TQorContacts &contacts, const QString &path, const CsvLayout &layout);
TransferResult ExportCsvLayoutFile(TQorContacts &contacts, const QString &path, const CsvLayout &layout);

TransferResult ImportVCardFile(TQorContacts &contacts, const QString &path);
TransferResult ImportVCardFolder(TQorContacts &contacts, const QString &folder);
TransferResult ExportVCardFile(TQorContacts &contacts, const QString &path);
TransferResult ExportVCardFolder(TQorContacts &contacts, const QString &folder);
TransferResult ExportVCard3File(TQorContacts &contacts, const QString &path);
TransferResult ExportVCard3Folder(TQorContacts &contacts, const QString &folder);

TransferResult ImportLdifFile(TQorContacts &contacts, const QString &path);
TransferResult ImportLdifFolder(TQorContacts &contacts, const QString &folder);
TransferResult ExportLdifFile(TQorContacts &contacts, const QString &path);
TransferResult ExportLdifFolder(TQorContacts &contacts, const QString &folder);

// One ".contact" file, and a folder of them.
TransferResult ImportWindowsContactFile(TQorContacts &contacts, const QString &path);
TransferResult ImportWindowsContactsFolder(TQorContacts &contacts, const QString &folder);

// Map exports; Refused counts the contacts left out for want of coordinates.
TransferResult ExportGoogleEarthKmlFile(TQorContacts &contacts, const QString &path);
TransferResult ExportBatchGeoCsvFile(TQorContacts &contacts, const QString &path);
TransferResult ExportZeeMapsCsvFile(TQorContacts &contacts, const QString &path);

// The book file: a load replaces the contacts and counts them; a save writes
// all of them.
TransferResult LoadBookFile(TQorContacts &contacts, const QString &path);
TransferResult SaveBookFile(TQorContacts &contacts, const QString &path);

} // namespace formats
} // namespace cardolin
