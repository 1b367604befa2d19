#pragma once

#include "formats/FileFormats.h"

#include <QLatin1StringView>
#include <QString>

#include <functional>
#include <span>

namespace cardolin {
class TQorContacts;
}

namespace cardolin::cli {

class CliPrompts;

// Each returns false on failure, having told the user why through the prompts.
using Transfer = std::function<bool(TQorContacts &contacts, const QString &path, CliPrompts &prompts)>;

// A format of the shared table, as the tool reads and writes it.
struct Format
{
    const formats::FileFormat *row;
    QLatin1StringView word;
    bool canImport;
    bool canExport;
    Transfer importer; // null when the format cannot be read
    Transfer exporter;
};

std::span<const Format> Formats();
const Format *FindFormat(QStringView word);
// By the path's extension, ignoring case; null when none matches.
const Format *FormatOfPath(const QString &path);
const Format &BookFormat();

} // namespace cardolin::cli
