// The collection's CSV operations: each hands its layout to the shared importer
// or exporter.

#include "contacts/QorContacts.h"
#include "formats/CsvFile.h"
#include "formats/CsvLayouts.h"
#include "formats/FileTransfers.h"
#include "formats/TextFiles.h"
#include "formats/TransferReport.h"
#include "support/UserPrompts.h"

#include <QFileInfo>

namespace cardolin {

namespace {

using LayoutFunction = const CsvLayout &(*)();

// Order matters where one header could begin another.
const LayoutFunction kDetectionOrder[] = {
    BlackBerryCsvLayout,    GoogleCsvLayout, GoogleDeprecatedCsvLayout, NokiaCsvLayout,          OutlookCsvLayout,
    OutlookFrenchCsvLayout, YahooCsvLayout,  WindowsContactsCsvLayout,  GoogleContactsCsvLayout, ThunderbirdCsvLayout,
};

// The layout that knows most of the header's names, among those that know a
// name or e-mail column; the earlier one on a tie.
const CsvLayout *LayoutByColumnNames(const QString &firstLine)
{
    const CsvLayout *best = nullptr;
    int known = 0;
    for (const LayoutFunction candidate : kDetectionOrder) {
        const CsvHeaderMatch match = MatchCSVHeader(candidate(), firstLine);
        if (match.identifies && match.known > known) {
            best = &candidate();
            known = match.known;
        }
    }
    return best;
}

const CsvLayout *ExactLayoutOf(const QString &firstLine)
{
    for (const LayoutFunction candidate : kDetectionOrder)
        if (firstLine.startsWith(candidate().Header()))
            return &candidate();
    return nullptr;
}

QString UnsupportedHeader()
{
    return QStringLiteral("The file header is not supported.");
}

} // namespace

bool IsCSVLayoutRecognised(const QString &FileName)
{
    const QString firstLine = ReadCSVFirstLine(FileName);
    return ExactLayoutOf(firstLine) || (!firstLine.isEmpty() && LayoutByColumnNames(firstLine));
}

int TQorContacts::ImportFromCSVFile(const QString &FileName)
{
    // A file that is not there has always been told as one of no known header.
    const TransferResult result = formats::ImportCsvFile(*this, FileName);
    return QFileInfo::exists(FileName) ? ShowCsvImport(*this, FileName, result)
                                       : ShowTransfer(*this, TransferResult::Failure(UnsupportedHeader()));
}

int TQorContacts::ImportFromWindowsContactsCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, WindowsContactsCsvLayout()));
}

int TQorContacts::ExportToWindowsContactsCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, WindowsContactsCsvLayout()));
}

int TQorContacts::ImportFromOutlookCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, OutlookCsvLayout()));
}

int TQorContacts::ExportToOutlookCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, OutlookCsvLayout()));
}

int TQorContacts::ImportFromOutlookFrenchCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, OutlookFrenchCsvLayout()));
}

int TQorContacts::ExportToOutlookFrenchCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, OutlookFrenchCsvLayout()));
}

int TQorContacts::ImportFromGoogleCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, GoogleCsvLayout()));
}

int TQorContacts::ExportToGoogleCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, GoogleCsvLayout()));
}

int TQorContacts::ImportFromGoogleDeprecatedCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, GoogleDeprecatedCsvLayout()));
}

int TQorContacts::ExportToGoogleDeprecatedCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, GoogleDeprecatedCsvLayout()));
}

int TQorContacts::ImportFromNokiaCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, NokiaCsvLayout()));
}

int TQorContacts::ExportToNokiaCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, NokiaCsvLayout()));
}

int TQorContacts::ImportFromYahooCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, YahooCsvLayout()));
}

int TQorContacts::ExportToYahooCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, YahooCsvLayout()));
}

int TQorContacts::ImportFromBlackBerryCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, BlackBerryCsvLayout()));
}

int TQorContacts::ExportToBlackBerryCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, BlackBerryCsvLayout()));
}

int TQorContacts::ImportFromGoogleContactsCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, GoogleContactsCsvLayout()));
}

int TQorContacts::ExportToGoogleContactsCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, GoogleContactsCsvLayout()));
}

int TQorContacts::ImportFromThunderbirdCSVFile(const QString &FileName)
{
    return ShowCsvImport(*this, FileName, ImportCSVLayout(*this, FileName, ThunderbirdCsvLayout()));
}

int TQorContacts::ExportToThunderbirdCSVFile(const QString &FileName)
{
    return ShowTransfer(*this, ExportCSVLayout(*this, FileName, ThunderbirdCsvLayout()));
}

namespace formats {

TransferResult ImportCsvFile(TQorContacts &contacts, const QString &path)
{
    if (QString missing = textfile::MissingInput(path); !missing.isEmpty())
        return TransferResult::Failure(std::move(missing));
    const QString firstLine = ReadCSVFirstLine(path);
    if (const CsvLayout *layout = ExactLayoutOf(firstLine))
        return ImportCSVLayout(contacts, path, *layout);
    if (const CsvLayout *layout = firstLine.isEmpty() ? nullptr : LayoutByColumnNames(firstLine))
        return ImportCSVLayout(contacts, path, *layout, CsvMatch::ByName);
    return TransferResult::Failure(UnsupportedHeader());
}

TransferResult ImportCsvLayoutFile(TQorContacts &contacts, const QString &path, const CsvLayout &layout)
{
    return ImportCSVLayout(contacts, path, layout);
}

TransferResult ExportCsvLayoutFile(TQorContacts &contacts, const QString &path, const CsvLayout &layout)
{
    return ExportCSVLayout(contacts, path, layout);
}

} // namespace formats
} // namespace cardolin
