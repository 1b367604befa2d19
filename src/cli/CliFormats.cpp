#include "cli/CliFormats.h"

#include "cli/CliPrompts.h"
#include "formats/CsvLayout.h"
#include "formats/FileTransfers.h"

#include <QFileInfo>

#include <vector>

namespace cardolin::cli {

namespace {

using formats::FileFormat;

// The shared functions say nothing; the tool tells the reason of a failure.
bool Told(const TransferResult &result, CliPrompts &prompts)
{
    if (result.Failed())
        prompts.ShowError(result.Error);
    return !result.Failed();
}

bool RequireFile(const QString &path, CliPrompts &prompts)
{
    if (QFileInfo(path).isFile())
        return true;
    prompts.ShowError(QStringLiteral("Cannot open \"%1\".").arg(path));
    return false;
}

bool RequireFolder(const QString &path, CliPrompts &prompts)
{
    if (QFileInfo(path).isDir())
        return true;
    prompts.ShowError(QStringLiteral("\"%1\" is not a folder.").arg(path));
    return false;
}

// The tool reads and writes a book whole, every field as it is: the book of
// the Google and CardDAV commands, and conversions that keep it all. The
// window's book entries add another book's contacts, or save the chosen ones.
bool ImportBook(TQorContacts &contacts, const QString &path, CliPrompts &prompts)
{
    if (QFileInfo(path).isDir()) {
        prompts.ShowError(QStringLiteral("\"%1\" is a folder, not a contacts book.").arg(path));
        return false;
    }
    return Told(formats::LoadBookFile(contacts, path), prompts);
}

bool ExportBook(TQorContacts &contacts, const QString &path, CliPrompts &prompts)
{
    return Told(formats::SaveBookFile(contacts, path), prompts);
}

Transfer Importer(const FileFormat &row)
{
    if (!row.Imports())
        return nullptr;
    if (&row == &formats::BookFileFormat())
        return ImportBook;
    return [&row](TQorContacts &contacts, const QString &path, CliPrompts &prompts) {
        // A CSV importer names a file it cannot open itself.
        const bool present = row.folder ? RequireFolder(path, prompts) : row.anyCsvLayout || RequireFile(path, prompts);
        if (!present)
            return false;
        const TransferResult result = row.importer(contacts, path);
        // Refused records are named through OnError and set the exit status;
        // only a failure of the whole file fails the import.
        if (row.anyCsvLayout && result.Refused > 0)
            prompts.ShowError(CSVRefusedMessage(result.Refused));
        return Told(result, prompts);
    };
}

Transfer Exporter(const FileFormat &row)
{
    if (!row.Exports())
        return nullptr;
    if (&row == &formats::BookFileFormat())
        return ExportBook;
    return [&row](TQorContacts &contacts, const QString &path, CliPrompts &prompts) {
        return (!row.folder || RequireFolder(path, prompts)) && Told(row.exporter(contacts, path), prompts);
    };
}

const std::vector<Format> &AllFormats()
{
    static const std::vector<Format> formats = [] {
        std::vector<Format> all;
        for (const FileFormat &row : formats::FileFormats())
            all.push_back(Format{&row, row.word, row.Imports(), row.Exports(), Importer(row), Exporter(row)});
        return all;
    }();
    return formats;
}

const Format *OfRow(const FileFormat *row)
{
    for (const Format &format : AllFormats())
        if (row && format.row == row)
            return &format;
    return nullptr;
}

} // namespace

std::span<const Format> Formats()
{
    return AllFormats();
}

const Format *FindFormat(QStringView word)
{
    return OfRow(formats::FindFileFormat(word));
}

const Format *FormatOfPath(const QString &path)
{
    return OfRow(formats::FileFormatOfPath(path, formats::kPickedInPaths));
}

const Format &BookFormat()
{
    return *OfRow(&formats::BookFileFormat());
}

} // namespace cardolin::cli
