#include "contacts/PhotoStore.h"
#include "fakes/Files.h"
#include "fakes/TestImages.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cardolin;
using cardolin::testing::MadeImage;
using cardolin::testing::ModeOf;
using cardolin::testing::PngClaiming;
using cardolin::testing::ReadAll;
using cardolin::testing::WriteAll;

namespace {

const QString kNotAPicture = "The file is not a picture Cardolin can show (JPEG, PNG, GIF or WebP).";
const QString kDamaged = "The picture is damaged or cut short.";

TEST(PhotoCheck, KeepsRealPicturesAndRefusesHostileOnes)
{
    const QByteArray jpeg = MadeImage("JPEG"), png = MadeImage("PNG");
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString extension; // empty: refused with error
        QString error;
    } cases[] = {
        {"jpeg", jpeg, "jpg", {}},
        {"png", png, "png", {}},
        {"gif", cardolin::testing::MadeGif(), "gif", {}},
        {"bomb", PngClaiming(100000, 100000), {}, "The picture is larger than 8000 × 8000 pixels."},
        {"one side too long", PngClaiming(8001, 1), {}, "The picture is larger than 8000 × 8000 pixels."},
        {"truncated jpeg", jpeg.left(jpeg.size() * 2 / 3), {}, kDamaged},
        {"truncated png", png.left(png.size() - 20), {}, kDamaged},
        {"header only", PngClaiming(10, 10), {}, kDamaged},
        {"text", "BEGIN:VCARD", {}, kNotAPicture},
        {"empty", {}, {}, kNotAPicture},
        {"too large", QByteArray(kMaxPhotoBytes + 1, '\xff'), {}, "The picture is larger than 10 MiB."},
    };
    for (const auto &c : cases) {
        const TPhotoCheck check = CheckPhoto(c.bytes);
        EXPECT_EQ(check.ok, !c.extension.isEmpty()) << c.name;
        EXPECT_EQ(check.extension, c.extension) << c.name;
        EXPECT_EQ(check.error, c.error) << c.name;
    }
}

struct PhotoStoreTest : ::testing::Test
{
    QTemporaryDir dir;
    QString book = dir.filePath("ann.qcb");
    TPhotoStore store{book};
    QString error;
};

TEST_F(PhotoStoreTest, KeepsPhotosPrivatelyBesideTheBook)
{
    EXPECT_EQ(store.Folder(), dir.filePath("ann.photos"));
    EXPECT_FALSE(store.Has("u1"));
    EXPECT_FALSE(QFileInfo::exists(store.Folder())); // nothing made until a photo comes

    const QByteArray jpeg = MadeImage("JPEG");
    ASSERT_TRUE(store.Write("u1", jpeg, error)) << error.toStdString();
    EXPECT_EQ(ModeOf(store.Folder()), 0700);
    EXPECT_EQ(store.FileOf("u1"), dir.filePath("ann.photos/u1.jpg"));
    EXPECT_EQ(ModeOf(store.FileOf("u1")), 0600);

    // Another picture of another format replaces it whole; a fresh store sees only it.
    const QByteArray png = MadeImage("PNG");
    ASSERT_TRUE(store.Write("u1", png, error));
    TPhotoStore reopened(book);
    EXPECT_EQ(reopened.Uids(), QSet<QString>{"u1"});
    EXPECT_EQ(reopened.Read("u1"), png);
    EXPECT_EQ(QDir(store.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"u1.png"});
}

TEST_F(PhotoStoreTest, RefusedPictureLeavesTheKeptOne)
{
    const QByteArray png = MadeImage("PNG");
    ASSERT_TRUE(store.Write("u1", png, error));
    EXPECT_FALSE(store.Write("u1", PngClaiming(100000, 100000), error));
    EXPECT_EQ(error, "The picture is larger than 8000 × 8000 pixels.");
    EXPECT_EQ(TPhotoStore(book).Read("u1"), png);
}

TEST_F(PhotoStoreTest, UidsFromCardsNeverNameAPathOutsideTheFolder)
{
    const QByteArray png = MadeImage("PNG");
    for (const QString uid : {"../../escape", "..", "a/b", "urn:uuid:1.2", "ünï cödé"}) {
        ASSERT_TRUE(store.Write(uid, png, error)) << uid.toStdString();
        EXPECT_EQ(QFileInfo(store.FileOf(uid)).absolutePath(), store.Folder()) << uid.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ann.photos"});
    EXPECT_EQ(TPhotoStore(book).Uids(), (QSet<QString>{"../../escape", "..", "a/b", "urn:uuid:1.2", "ünï cödé"}));
    EXPECT_FALSE(store.Write(QString(300, 'x'), png, error));
}

TEST_F(PhotoStoreTest, RemovesOneOrAllButTheKept)
{
    const QByteArray png = MadeImage("PNG");
    for (const QString uid : {"a", "b", "c"})
        ASSERT_TRUE(store.Write(uid, png, error));
    EXPECT_TRUE(store.Remove("a", error));
    EXPECT_TRUE(store.Remove("nobody", error)); // nothing to remove is no failure
    EXPECT_EQ(store.RemoveAllBut({"b"}), 1);
    EXPECT_EQ(TPhotoStore(book).Uids(), QSet<QString>{"b"});
}

TEST_F(PhotoStoreTest, ReadIsBoundedAndSaysWhy)
{
    ASSERT_TRUE(WriteAll(dir.filePath("ann.photos/big.jpg"), QByteArray(kMaxPhotoBytes + 1, 'x')));
    TPhotoStore fresh(book);
    EXPECT_TRUE(fresh.Read("big", &error).isEmpty());
    EXPECT_EQ(error, "The picture is larger than 10 MiB.");
    EXPECT_TRUE(fresh.Read("nobody").isEmpty());
}

TEST_F(PhotoStoreTest, RelocateMovesTheFolderAndMergesIntoOneThere)
{
    const QByteArray png = MadeImage("PNG"), jpeg = MadeImage("JPEG");
    ASSERT_TRUE(store.Write("a", png, error));
    const QString moved = dir.filePath("elsewhere/ann.qcb");
    QDir().mkpath(dir.filePath("elsewhere"));
    ASSERT_TRUE(TPhotoStore::Relocate(book, moved, error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(store.Folder()));
    EXPECT_EQ(TPhotoStore(moved).Read("a"), png);

    // Photos already at the new place: the moving book's own win, others stay.
    TPhotoStore back(book);
    ASSERT_TRUE(back.Write("a", jpeg, error));
    ASSERT_TRUE(back.Write("b", jpeg, error));
    ASSERT_TRUE(TPhotoStore::Relocate(moved, book, error));
    TPhotoStore there(book);
    EXPECT_EQ(there.Read("a"), png);
    EXPECT_EQ(there.Read("b"), jpeg);
    EXPECT_TRUE(TPhotoStore::Relocate(dir.filePath("none.qcb"), moved, error)); // nothing to move
}

} // namespace
