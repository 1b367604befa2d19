#pragma once

#include "contacts/TransferResult.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <span>

namespace cardolin {
class TQorContacts;
}

namespace cardolin::formats {

// Reads into or writes from the contacts; a folder's path for folder formats.
using FileTransfer = TransferResult (*)(TQorContacts &contacts, const QString &path);

enum class Direction { Import, Export };

// When a path is taken for a format by its extension alone.
enum PickedBy : unsigned {
    kNeverPicked = 0,
    kPickedInPaths = 1,    // a path given to quillet-cli without a format
    kPickedWhenDropped = 2 // a file dropped on the window
};

// One format of files or folders, as quillet-cli names it and as the window's
// Import and Export menus offer it. A direction the format lacks has a null
// function and no menu entry.
struct FileFormat
{
    QLatin1StringView word = {}; // quillet-cli's name
    bool folder = false;
    QLatin1StringView extension = {}; // without the dot; empty for a folder
    unsigned pickedBy = kNeverPicked;
    QLatin1StringView filter = {}; // the file dialogs' entry; empty for a folder
    // The menu entries: object name and caption.
    const char *importName = nullptr;
    const char *importCaption = nullptr;
    const char *exportName = nullptr;
    const char *exportCaption = nullptr;
    FileTransfer importer = nullptr;
    FileTransfer exporter = nullptr;
    // The window reads such a file whatever its CSV layout, and lets the user
    // choose the columns when no layout knows them.
    bool anyCsvLayout = false;
    // One contact per file: the window works out its initials from the names
    // and, for dropped files, asks nothing.
    bool oneContact = false;
    // What the window says after an export; %1 is the count.
    QLatin1StringView exportedMessage = {};

    bool Imports() const { return importer != nullptr; }
    bool Exports() const { return exporter != nullptr; }
    bool Has(Direction direction) const { return direction == Direction::Import ? Imports() : Exports(); }
};

std::span<const FileFormat> FileFormats();
// By quillet-cli's word; null when none.
const FileFormat *FindFileFormat(QStringView word);
// By the path's extension, ignoring case, among the formats picked so; null when none.
const FileFormat *FileFormatOfPath(const QString &path, PickedBy by);
// The program's own contacts book.
const FileFormat &BookFileFormat();

// The file dialogs' type list for a direction, "All files (*)" last, and the
// entry a format preselects in it.
QStringList DialogFilters(Direction direction);
int DialogFilterIndex(const FileFormat &format, Direction direction);

} // namespace cardolin::formats
