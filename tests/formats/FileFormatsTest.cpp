#include "formats/FileFormats.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace cardolin;
using namespace cardolin::formats;

namespace {

// A row that names a direction without the function, or a menu entry twice,
// would give a dead or ambiguous entry in the window.
TEST(FileFormats, EveryRowIsWholeAndNamedOnce)
{
    QSet<QString> words, names;
    for (const FileFormat &f : FileFormats()) {
        SCOPED_TRACE(QString(f.word).toStdString());
        EXPECT_FALSE(words.contains(f.word)) << "word twice";
        words.insert(f.word);
        EXPECT_TRUE(f.Imports() || f.Exports());
        EXPECT_EQ(f.Imports(), f.importName != nullptr && f.importCaption != nullptr);
        EXPECT_EQ(f.Exports(), f.exportName != nullptr && f.exportCaption != nullptr);
        for (const char *name : {f.importName, f.exportName}) {
            if (!name)
                continue;
            EXPECT_FALSE(names.contains(name)) << name;
            names.insert(name);
        }
        // A file format needs its dialog entry and extension; a folder has neither.
        EXPECT_EQ(f.folder, f.extension.isEmpty());
        EXPECT_EQ(f.folder, f.filter.isEmpty());
        for (Direction d : {Direction::Import, Direction::Export}) {
            if (f.Has(d) && !f.folder) {
                EXPECT_GE(DialogFilterIndex(f, d), 0);
            }
        }
        EXPECT_EQ(f.Exports(), QString(f.exportedMessage).contains("%1"));
    }
}

TEST(FileFormats, PathsAndDroppedFilesAreTakenByTheirExtension)
{
    const struct
    {
        const char *path;
        PickedBy by;
        const char *word; // null: none
    } cases[] = {
        {"/a/b.csv", kPickedInPaths, "csv"},
        {"/a/B.CSV", kPickedWhenDropped, "csv"},
        {"b.vcf", kPickedInPaths, "vcard"},
        {"b.Vcf", kPickedWhenDropped, "vcard"},
        {"b.ldif", kPickedWhenDropped, "ldif"},
        {"b.contact", kPickedWhenDropped, "windows-contact"},
        {"b.contact", kPickedInPaths, "windows-contact"},
        {"b.qcb", kPickedInPaths, "qcb"},
        {"b.kml", kPickedInPaths, "kml"},
        // The window takes only what can be added to the book it shows.
        {"b.qcb", kPickedWhenDropped, nullptr},
        {"b.kml", kPickedWhenDropped, nullptr},
        {"b.txt", kPickedInPaths, nullptr},
        {"/a.vcf/b", kPickedInPaths, nullptr},
        {"vcf", kPickedWhenDropped, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const FileFormat *found = FileFormatOfPath(QString::fromLatin1(c.path), c.by);
        EXPECT_EQ(found ? QString(found->word) : QString(), QString(c.word ? c.word : ""));
    }
    EXPECT_EQ(FindFileFormat(u"VCARD"), nullptr);
    EXPECT_EQ(&BookFileFormat(), FindFileFormat(u"qcb"));
}

// The dialogs' type lists keep their entries where users and remembered
// choices expect them; formats added later come after.
TEST(FileFormats, DialogTypeListsKeepTheirOrder)
{
    const QStringList imports = DialogFilters(Direction::Import);
    const QStringList exports = DialogFilters(Direction::Export);
    ASSERT_GE(imports.size(), 4);
    ASSERT_GE(exports.size(), 5);
    EXPECT_EQ(imports.mid(0, 3), (QStringList{"CSV files (*.csv)", "LDIF files (*.ldif)", "vCard files (*.vcf)"}));
    EXPECT_EQ(exports.mid(0, 4),
              (QStringList{"CSV files (*.csv)", "LDIF files (*.ldif)", "vCard files (*.vcf)", "KML files (*.kml)"}));
    EXPECT_FALSE(imports.contains("KML files (*.kml)")); // nothing reads a map
    EXPECT_EQ(imports.last(), "All files (*)");
    EXPECT_EQ(exports.last(), "All files (*)");
}

} // namespace
