// The result functions tell a failure from an operation that found nothing,
// and say nothing to the user themselves.

#include "FormatsFixture.h"

#include "formats/CsvLayouts.h"
#include "formats/FileTransfers.h"

#include <QDir>

#include <functional>

#include <unistd.h>

using namespace cardolin;
using namespace cardolin::testing;

namespace {

using Transfer = std::function<TransferResult(TQorContacts &, const QString &)>;

struct Named
{
    const char *what;
    Transfer run;
};

Transfer Csv(TransferResult (*run)(TQorContacts &, const QString &, const CsvLayout &))
{
    return [run](TQorContacts &contacts, const QString &path) { return run(contacts, path, OutlookCsvLayout()); };
}

const Named kFileExports[] = {
    {"CSV", Csv(formats::ExportCsvLayoutFile)}, {"vCard", formats::ExportVCardFile},
    {"vCard 3.0", formats::ExportVCard3File},   {"LDIF", formats::ExportLdifFile},
    {"KML", formats::ExportGoogleEarthKmlFile}, {"BatchGeo", formats::ExportBatchGeoCsvFile},
    {"ZeeMaps", formats::ExportZeeMapsCsvFile}, {"book", formats::SaveBookFile},
};

const Named kFolderExports[] = {
    {"vCard folder", formats::ExportVCardFolder},
    {"vCard 3.0 folder", formats::ExportVCard3Folder},
    {"LDIF folder", formats::ExportLdifFolder},
};

const Named kImports[] = {
    {"CSV of any layout", formats::ImportCsvFile},
    {"CSV", Csv(formats::ImportCsvLayoutFile)},
    {"vCard", formats::ImportVCardFile},
    {"LDIF", formats::ImportLdifFile},
    {".contact", formats::ImportWindowsContactFile},
    {"book", formats::LoadBookFile},
    {"vCard folder", formats::ImportVCardFolder},
    {"LDIF folder", formats::ImportLdifFolder},
    {".contact folder", formats::ImportWindowsContactsFolder},
};

class TransferResults : public FormatsTest
{
protected:
    void ExpectSilent(const char *what)
    {
        EXPECT_TRUE(prompts.errors.isEmpty()) << what << ": " << prompts.errors.join(" | ").toStdString();
        prompts.errors.clear();
    }
};

TEST_F(TransferResults, AnEmptyBookExportsNothingWithoutFailing)
{
    const QString folder = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Named &e : kFileExports) {
        const TransferResult r = e.run(book, dir.filePath(QString::fromUtf8(e.what)));
        EXPECT_EQ(r.Contacts, 0) << e.what;
        EXPECT_FALSE(r.Failed()) << e.what << ": " << r.Error.toStdString();
    }
    for (const Named &e : kFolderExports) {
        const TransferResult r = e.run(book, folder);
        EXPECT_EQ(r.Contacts, 0) << e.what;
        EXPECT_FALSE(r.Failed()) << e.what << ": " << r.Error.toStdString();
    }
    ExpectSilent("empty book");
}

// A place that takes no file: a regular file stands for the folder, which
// stops root as well as anyone (a read-only folder would not stop root).
TEST_F(TransferResults, AnExportThatCannotBeSavedFailsAndSaysWhy)
{
    book.CreateContactData()->LastName = QStringLiteral("Lee");
    book.ContactDataList().front()->WorkCoordinates = QStringLiteral("1,2,0");
    const QString notAFolder = dir.filePath("file");
    WriteAll(notAFolder, "x");
    for (const Named &e : kFileExports) {
        const TransferResult r = e.run(book, notAFolder + QStringLiteral("/out"));
        EXPECT_EQ(r.Contacts, 0) << e.what;
        EXPECT_TRUE(r.Error.startsWith(QStringLiteral("Cannot save \"") + notAFolder + "/out"))
            << e.what << ": " << r.Error.toStdString();
    }
    for (const Named &e : kFolderExports) {
        EXPECT_TRUE(e.run(book, notAFolder).Failed()) << e.what;
        EXPECT_TRUE(e.run(book, dir.filePath("missing")).Failed()) << e.what;
    }
    ExpectSilent("unsaved exports");
    if (getuid() == 0)
        return;
    const QString readOnly = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const TransferResult r = formats::ExportVCardFolder(book, readOnly);
    EXPECT_EQ(r.Contacts, 0);
    EXPECT_TRUE(r.Error.startsWith("Cannot save \"")) << r.Error.toStdString();
}

TEST_F(TransferResults, AMissingInputIsAFailureNotNothing)
{
    for (const Named &i : kImports) {
        const QString missing = dir.filePath(QStringLiteral("missing"));
        const TransferResult r = i.run(book, missing);
        EXPECT_EQ(r.Error, QStringLiteral("Cannot find \"%1\".").arg(missing)) << i.what;
    }
    ExpectSilent("missing inputs");
}

// Records refused are counted; the others are read and the import succeeds.
TEST_F(TransferResults, RefusedRecordsAndFilesAreCounted)
{
    const QString csv = dir.filePath("one-bad.csv");
    // Each record of the layout has 29 fields; the second is one short.
    WriteAll(csv, WindowsContactsCsvLayout().Header().toUtf8() + "\r\nAnn" + QByteArray(28, ';') + "\r\nBad"
                      + QByteArray(27, ';') + "\r\n");
    TransferResult r = formats::ImportCsvLayoutFile(book, csv, WindowsContactsCsvLayout());
    EXPECT_FALSE(r.Failed()) << r.Error.toStdString();
    EXPECT_EQ(r.Contacts, 1);
    EXPECT_EQ(r.Refused, 1);

    const QString folder = dir.filePath("cards");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteAll(folder + "/good.vcf", "BEGIN:VCARD\r\nN:Lee;Ann\r\nEND:VCARD\r\n");
    WriteAll(folder + "/not-a-card.vcf", "hello\r\n");
    r = formats::ImportVCardFolder(book, folder);
    EXPECT_EQ(r.Contacts, 1);
    EXPECT_EQ(r.Refused, 1);
    EXPECT_FALSE(r.Failed());
    ExpectSilent("refused records");

    WriteAll(csv, "Alpha;Beta\r\n");
    EXPECT_EQ(formats::ImportCsvFile(book, csv).Error, "The file header is not supported.");
    EXPECT_EQ(formats::ImportCsvLayoutFile(book, csv, OutlookCsvLayout()).Error,
              "The file header is not the expected one.");
    ExpectSilent("wrong headers");
}

// The collection's own operations still show the error and return 0.
TEST_F(TransferResults, TheIntegerOperationsShowTheErrorAsBefore)
{
    book.CreateContactData()->LastName = QStringLiteral("Lee");
    const QString notAFolder = dir.filePath("file");
    WriteAll(notAFolder, "x");
    EXPECT_EQ(book.ExportTovCardFile(notAFolder + "/out.vcf"), 0);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith("Cannot save \"")) << prompts.errors[0].toStdString();
}

} // namespace
