#include "formats/FileFormats.h"

#include "contacts/BookClaim.h"
#include "contacts/QorContacts.h"
#include "formats/CsvLayouts.h"
#include "formats/FileTransfers.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace cardolin::formats {

namespace {

using namespace Qt::Literals::StringLiterals;

template <const CsvLayout &(*Layout)()> TransferResult ImportLayout(TQorContacts &contacts, const QString &path)
{
    return ImportCsvLayoutFile(contacts, path, Layout());
}

template <const CsvLayout &(*Layout)()> TransferResult ExportLayout(TQorContacts &contacts, const QString &path)
{
    return ExportCsvLayoutFile(contacts, path, Layout());
}

// Another book's contacts join these as new ones: what tied them to that
// book's Google account means nothing here, and a clashing Uid is renewed.
TransferResult ImportBookContacts(TQorContacts &contacts, const QString &path)
{
    TQorContacts other;
    other.SetPrompts(contacts.Prompts());
    TransferResult result = LoadBookFile(other, path);
    if (result.Failed())
        return result;
    std::vector<TContactData *> all;
    for (const auto &record : other.ContactDataList())
        all.push_back(record.get());
    TContactDataList records;
    // Photos kept beside that book come along as pictures still to keep here.
    for (TContactData *record : all)
        record->Photo = other.PhotoBytes(*record);
    for (auto &[position, record] : other.TakeContactDataList(all)) {
        record->GoogleContactID.clear();
        record->GoogleContactUpdated.clear();
        record->GoogleContactETag.clear();
        record->GoogleContactPhotoUrl.clear();
        record->Synced = 0;
        records.push_back(std::move(record));
    }
    contacts.AddCategories(other.Categories());
    contacts.AddKeywords(other.Keywords());
    result.Contacts = contacts.AppendImportedContactDataList(std::move(records));
    return result;
}

// The chosen contacts as a book of their own, each a whole copy. A book
// written over may be open, here or in another program, which keeps it.
TransferResult ExportBookContacts(TQorContacts &contacts, const QString &path)
{
    BookClaim claim;
    if (QFileInfo::exists(path) && !claim.Claim(path))
        return TransferResult::Failure(claim.Problem());
    TQorContacts chosen;
    chosen.SetPrompts(contacts.Prompts());
    chosen.SetCategories(contacts.Categories());
    chosen.SetKeywords(contacts.Keywords());
    TContactDataList copies;
    for (const auto &record : contacts.ContactDataList())
        if (record->Exportable) {
            copies.push_back(std::make_unique<TContactData>(*record));
            // The new book keeps its own copy of each photo, written beside it.
            copies.back()->Photo = contacts.PhotoBytes(*record);
            copies.back()->PhotoRemoved = false;
        }
    chosen.AppendContactDataList(std::move(copies));
    return SaveBookFile(chosen, path);
}

constexpr auto kCsv = "CSV files (*.csv)"_L1;
constexpr auto kLdif = "LDIF files (*.ldif)"_L1;
constexpr auto kVCard = "vCard files (*.vcf)"_L1;
constexpr auto kKml = "KML files (*.kml)"_L1;
constexpr auto kBook = "Contacts books (*.qcb)"_L1;
constexpr auto kContact = "Windows Contacts files (*.contact)"_L1;
// The dialogs list the types in this order, whatever the order of the menus.
constexpr std::array kFilterOrder{kCsv, kLdif, kVCard, kKml, kBook, kContact};

constexpr auto kSuccessfully = "%1 contacts have been exported successfully."_L1;
constexpr auto kExported = "%1 contacts have been exported."_L1;

constexpr unsigned kPickedAnywhere = kPickedInPaths | kPickedWhenDropped;

// A file both ways, under the same caption in both menus.
constexpr FileFormat FileBothWays(QLatin1StringView word, QLatin1StringView extension, unsigned pickedBy,
                                  QLatin1StringView filter, const char *importName, const char *exportName,
                                  const char *caption, FileTransfer importer, FileTransfer exporter)
{
    return FileFormat{.word = word,
                      .extension = extension,
                      .pickedBy = pickedBy,
                      .filter = filter,
                      .importName = importName,
                      .importCaption = caption,
                      .exportName = exportName,
                      .exportCaption = caption,
                      .importer = importer,
                      .exporter = exporter,
                      .exportedMessage = kSuccessfully};
}

constexpr FileFormat FolderBothWays(QLatin1StringView word, const char *importName, const char *exportName,
                                    const char *caption, FileTransfer importer, FileTransfer exporter)
{
    FileFormat format = FileBothWays(word, {}, kNeverPicked, {}, importName, exportName, caption, importer, exporter);
    format.folder = true;
    return format;
}

// A CSV layout both ways; the window reads its files whatever their layout.
template <const CsvLayout &(*Layout)()> constexpr FileFormat CsvFormat(QLatin1StringView word, const char *importName,
                                                                       const char *exportName, const char *caption)
{
    FileFormat format = FileBothWays(word, "csv"_L1, kNeverPicked, kCsv, importName, exportName, caption,
                                     ImportLayout<Layout>, ExportLayout<Layout>);
    format.anyCsvLayout = true;
    return format;
}

// A map service's file, written only.
constexpr FileFormat MapFormat(QLatin1StringView word, QLatin1StringView extension, unsigned pickedBy,
                               QLatin1StringView filter, const char *exportName, const char *caption,
                               FileTransfer exporter, QLatin1StringView exportedMessage)
{
    FileFormat format =
        FileBothWays(word, extension, pickedBy, filter, nullptr, exportName, caption, nullptr, exporter);
    format.importCaption = nullptr;
    format.exportedMessage = exportedMessage;
    return format;
}

// The menus' order, by caption. The names and captions of the entries are
// those users and their habits know; new ones follow their style.
// clang-format off
const std::array kFormats{
    FileFormat{.word = "csv"_L1, .extension = "csv"_L1, .pickedBy = kPickedAnywhere, .filter = kCsv,
               .importName = "ImportCSVFile", .importCaption = "Any Program (CSV File)",
               .importer = ImportCsvFile, .anyCsvLayout = true},
    MapFormat("batchgeo-csv"_L1, "csv"_L1, kNeverPicked, kCsv, "ExportToBatchGeoCSVFile", "BatchGeo (CSV File)",
              ExportBatchGeoCsvFile, kExported),
    CsvFormat<BlackBerryCsvLayout>("blackberry-csv"_L1, "ImportBlackBerryCSVFile", "ExportToBlackBerryCSVFile",
                                   "BlackBerry (CSV File)"),
    FileBothWays("qcb"_L1, "qcb"_L1, kPickedInPaths, kBook, "ImportContactsBookFile", "ExportToContactsBookFile",
                 "Contacts Book (QCB File)", ImportBookContacts, ExportBookContacts),
    CsvFormat<GoogleCsvLayout>("google-csv"_L1, "ImportGoogleCSVFile", "ExportToGoogleCSVFile", "Google (CSV File)"),
    CsvFormat<GoogleContactsCsvLayout>("google-contacts-csv"_L1, "ImportGoogleContactsCSVFile",
                                       "ExportToGoogleContactsCSVFile", "Google Contacts (CSV File)"),
    CsvFormat<GoogleDeprecatedCsvLayout>("google-deprecated-csv"_L1, "ImportGoogleDeprecatedCSVFile",
                                         "ExportToGoogleDeprecatedCSVFile", "Google Deprecated (CSV File)"),
    MapFormat("kml"_L1, "kml"_L1, kPickedInPaths, kKml, "ExportToGoogleEarthKMLFile", "Google Earth (KML File)",
              ExportGoogleEarthKmlFile, kSuccessfully),
    FileBothWays("ldif"_L1, "ldif"_L1, kPickedAnywhere, kLdif, "ImportLDIFFile", "ExportToLDIFFile",
                 "LDIF (LDIF File)", ImportLdifFile, ExportLdifFile),
    FolderBothWays("ldif-folder"_L1, "ImportLDIFFolder", "ExportLDIFFolder", "LDIF (Folder)",
                   ImportLdifFolder, ExportLdifFolder),
    CsvFormat<NokiaCsvLayout>("nokia-csv"_L1, "ImportNokiaCSVFile", "ExportToNokiaCSVFile", "Nokia (CSV File)"),
    CsvFormat<OutlookCsvLayout>("outlook-csv"_L1, "ImportOutlookCSVFile", "ExportToOutlookCSVFile",
                                "Outlook (CSV File)"),
    CsvFormat<OutlookFrenchCsvLayout>("outlook-french-csv"_L1, "ImportOutlookFrenchCSVFile",
                                      "ExportToOutlookFrenchCSVFile", "Outlook French (CSV File)"),
    CsvFormat<ThunderbirdCsvLayout>("thunderbird-csv"_L1, "ImportThunderbirdCSVFile", "ExportToThunderbirdCSVFile",
                                    "Thunderbird (CSV File)"),
    FileBothWays("vcard"_L1, "vcf"_L1, kPickedAnywhere, kVCard, "ImportvCardFile", "ExportTovCardFile",
                 "vCard (VCF File)", ImportVCardFile, ExportVCardFile),
    FolderBothWays("vcard-folder"_L1, "ImportvCardFolder", "ExportTovCardFolder", "vCard (Folder)",
                   ImportVCardFolder, ExportVCardFolder),
    // The reader takes cards of any version; only the writer differs.
    FileBothWays("vcard3"_L1, "vcf"_L1, kNeverPicked, kVCard, "ImportvCard3File", "ExportTovCard3File",
                 "vCard 3.0 file (other address books)", ImportVCardFile, ExportVCard3File),
    FolderBothWays("vcard3-folder"_L1, "ImportvCard3Folder", "ExportTovCard3Folder",
                   "vCard 3.0 folder (other address books)", ImportVCardFolder, ExportVCard3Folder),
    FileFormat{.word = "windows-contact"_L1, .extension = "contact"_L1, .pickedBy = kPickedAnywhere,
               .filter = kContact, .importName = "ImportWindowsContactFile",
               .importCaption = "Windows Contacts (Contact File)", .importer = ImportWindowsContactFile,
               .oneContact = true},
    CsvFormat<WindowsContactsCsvLayout>("windows-contacts-csv"_L1, "ImportWindowsContactsCSVFile",
                                        "ExportToWindowsContactsCSVFile", "Windows Contacts (CSV File)"),
    FileFormat{.word = "windows-contacts-folder"_L1, .folder = true, .importName = "ImportWindowsContactsFolder",
               .importCaption = "Windows Contacts (Folder)", .importer = ImportWindowsContactsFolder},
    CsvFormat<YahooCsvLayout>("yahoo-csv"_L1, "ImportYahooCSVFile", "ExportToYahooCSVFile", "Yahoo! (CSV File)"),
    MapFormat("zeemaps-csv"_L1, "csv"_L1, kNeverPicked, kCsv, "ExportToZeeMapsCSVFile", "ZeeMaps (CSV File)",
              ExportZeeMapsCsvFile, kSuccessfully),
};
// clang-format on

} // namespace

std::span<const FileFormat> FileFormats()
{
    return kFormats;
}

const FileFormat *FindFileFormat(QStringView word)
{
    const auto found = std::ranges::find_if(kFormats, [word](const FileFormat &f) { return f.word == word; });
    return found == kFormats.end() ? nullptr : &*found;
}

const FileFormat *FileFormatOfPath(const QString &path, PickedBy by)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return nullptr;
    for (const FileFormat &format : kFormats)
        if ((format.pickedBy & by) && suffix.compare(format.extension, Qt::CaseInsensitive) == 0)
            return &format;
    return nullptr;
}

const FileFormat &BookFileFormat()
{
    return *FindFileFormat(u"qcb");
}

QStringList DialogFilters(Direction direction)
{
    QStringList filters;
    for (QLatin1StringView filter : kFilterOrder)
        if (std::ranges::any_of(kFormats, [&](const FileFormat &f) { return f.filter == filter && f.Has(direction); }))
            filters.append(filter);
    filters.append(u"All files (*)"_s);
    return filters;
}

int DialogFilterIndex(const FileFormat &format, Direction direction)
{
    return int(DialogFilters(direction).indexOf(format.filter));
}

} // namespace cardolin::formats
