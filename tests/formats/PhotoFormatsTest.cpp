#include "fakes/TestImages.h"
#include "formats/FileFormats.h"
#include "formats/FileTransfers.h"
#include "formats/FormatsFixture.h"
#include "formats/VCardServerCard.h"

using namespace cardolin;
using namespace cardolin::testing;

namespace {

class PhotoFormats : public FormatsTest
{
protected:
    const QByteArray jpeg = MadeImage("JPEG"), png = MadeImage("PNG");

    // Imports text as a file of the given extension into a fresh book.
    std::unique_ptr<TQorContacts> Imported(const QByteArray &text, const char *extension,
                                           TransferResult *result = nullptr)
    {
        const QString path = dir.filePath(QString("in.") + extension);
        WriteAll(path, text);
        auto fresh = std::make_unique<TQorContacts>();
        fresh->SetPrompts(prompts);
        const TransferResult read = QString(extension) == "ldif" ? formats::ImportLdifFile(*fresh, path)
                                                                 : formats::ImportVCardFile(*fresh, path);
        EXPECT_FALSE(read.Failed()) << read.Error.toStdString();
        if (result)
            *result = read;
        return fresh;
    }

    std::unique_ptr<TQorContacts> ImportedBook(const QString &path)
    {
        auto fresh = std::make_unique<TQorContacts>();
        fresh->SetPrompts(prompts);
        EXPECT_FALSE(formats::BookFileFormat().importer(*fresh, path).Failed());
        return fresh;
    }
};

TEST_F(PhotoFormats, ExportsAndImportsKeepTheBytes)
{
    // One photo pending, one kept only beside the book.
    book.UsePhotosOf(dir.filePath("ann.qcb"));
    TContactData *pending = book.CreateContactData();
    pending->FirstName = "Pending", pending->Photo = jpeg;
    TContactData *kept = book.CreateContactData();
    kept->FirstName = "Kept";
    QString error;
    ASSERT_TRUE(book.Photos().Write(kept->Uid, png, error));
    TContactData *removed = book.CreateContactData();
    removed->FirstName = "Removed", removed->PhotoRemoved = true;
    ASSERT_TRUE(book.Photos().Write(removed->Uid, png, error));

    const struct
    {
        const char *extension;
        formats::FileTransfer exporter;
    } formats[] = {{"vcf", formats::ExportVCard3File},
                   {"ldif", formats::ExportLdifFile},
                   {"qcb", formats::BookFileFormat().exporter}};
    for (const auto &format : formats) {
        const QString path = dir.filePath(QString("out.") + format.extension);
        ASSERT_FALSE(format.exporter(book, path).Failed());
        // A book brings the photos kept beside it, so it is read where it is.
        const auto back =
            QString(format.extension) == "qcb" ? ImportedBook(path) : Imported(ReadAll(path), format.extension);
        ASSERT_EQ(back->ContactDataList().size(), 3u) << format.extension;
        EXPECT_EQ(back->ContactDataList()[0]->Photo, jpeg) << format.extension;
        EXPECT_EQ(back->ContactDataList()[1]->Photo, png) << format.extension;
        EXPECT_TRUE(back->ContactDataList()[2]->Photo.isEmpty()) << format.extension;
    }
}

TEST_F(PhotoFormats, ReadsInlinePhotosOfEveryVersion)
{
    const QByteArray base64 = jpeg.toBase64();
    // Version 2.1 continues on indented lines and ends with an empty one.
    QByteArray v21 = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:One;Ann\r\nPHOTO;JPEG;ENCODING=BASE64:\r\n";
    for (qsizetype at = 0; at < base64.size(); at += 60)
        v21 += "  " + base64.mid(at, 60) + "\r\n";
    v21 += "\r\nEND:VCARD\r\n";
    QByteArray v30 = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Two;Bob\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + base64.left(40);
    for (qsizetype at = 40; at < base64.size(); at += 74)
        v30 += "\r\n " + base64.mid(at, 74);
    v30 += "\r\nEND:VCARD\r\n";
    const QByteArray v40 =
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Cy\r\nPHOTO:data:image/jpeg;base64," + base64 + "\r\nEND:VCARD\r\n";
    const QByteArray ldif = "dn: cn=Dee\njpegPhoto:: " + base64 + "\n";

    const struct
    {
        const char *name;
        QByteArray text;
        const char *extension;
    } cases[] = {{"2.1", v21, "vcf"}, {"3.0", v30, "vcf"}, {"4.0", v40, "vcf"}, {"ldif", ldif, "ldif"}};
    for (const auto &c : cases) {
        const auto read = Imported(c.text, c.extension);
        ASSERT_EQ(read->ContactDataList().size(), 1u) << c.name;
        EXPECT_EQ(read->ContactDataList()[0]->Photo, jpeg) << c.name;
        EXPECT_TRUE(read->ContactDataList()[0]->Notes.isEmpty()) << c.name;
    }
}

TEST_F(PhotoFormats, LinksAreKeptUnfetchedAndRefusedPicturesDropped)
{
    const QByteArray cards = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Link;Ann\r\nPHOTO;VALUE=uri:https://example.org/a.jpg\r\n"
                             "END:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bomb;Bob\r\nTEL:+1 555\r\nPHOTO;ENCODING=b;TYPE=PNG:"
                             + PngClaiming(100000, 100000).toBase64() + "\r\nEND:VCARD\r\n";
    TransferResult result;
    const auto read = Imported(cards, "vcf", &result);
    ASSERT_EQ(read->ContactDataList().size(), 2u);
    const TContactData &link = *read->ContactDataList()[0], &bomb = *read->ContactDataList()[1];
    EXPECT_TRUE(link.Photo.isEmpty());
    EXPECT_EQ(link.Notes, QStringList{"Photo: https://example.org/a.jpg"});
    EXPECT_TRUE(bomb.Photo.isEmpty());
    EXPECT_EQ(bomb.OtherPhone, "+1 555"); // the rest of the card still came
    EXPECT_EQ(result.Warnings,
              QStringList{"The photo of Bob Bomb was dropped: The picture is larger than 8000 × 8000 pixels."});
}

// Until the sync carries photos, a server's card keeps its own PHOTO line and
// never gains a second one from the book.
TEST_F(PhotoFormats, ServerCardsKeepTheirOwnPhotoLine)
{
    const QByteArray base = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u1\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\n"
                            "PHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\nEND:VCARD\r\n";
    TContactData *contact = book.CreateContactData();
    QString error;
    ASSERT_TRUE(vcard::ReadServerCard(book, base, *contact, error)) << error.toStdString();
    contact->Photo = png;
    contact->JobTitle = "Boss";
    for (const auto version : {vcard::TCardVersion::V3, vcard::TCardVersion::V4}) {
        const QByteArray patched = vcard::PatchServerCard(book, base, *contact, version);
        EXPECT_EQ(patched.count("PHOTO"), 1) << patched.toStdString();
        EXPECT_TRUE(patched.contains("PHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\n"));
        EXPECT_TRUE(patched.contains("TITLE:Boss"));
    }
}

} // namespace
