#include "MainWindowFixture.h"

#include "app/ContactAvatars.h"
#include "app/ContactCommands.h"
#include "app/ContactListItems.h"
#include "app/dialogs/ContactPhotoBox.h"
#include "app/dialogs/ContactPropertiesBox.h"
#include "contacts/PhotoStore.h"
#include "fakes/TestImages.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using namespace cardolin;
using namespace cardolin::testing;

namespace {

TEST(ContactAvatarsTest, InitialsOfCaptions)
{
    const struct
    {
        const char *caption;
        const char *initials;
    } cases[] = {
        {"Ann Smith", "AS"},
        {"cher", "C"},
        {"", "?"},
        {"  ", "?"},
        {"émile zola", "ÉZ"},
        {"(Bob) Jones", "BJ"},
        {"Jean de la Fontaine", "JF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(app::ContactAvatars::InitialsOf(QString::fromUtf8(c.caption)), QString::fromUtf8(c.initials))
            << c.caption;
}

TEST(ContactAvatarsTest, WhiteInitialsReadOnEveryDisc)
{
    for (const QColor &color : app::ContactAvatars::DiscColors())
        EXPECT_GE(app::ContrastRatio(color, Qt::white), 4.5) << color.name().toStdString();
}

TEST(ContactAvatarsTest, ThumbnailsOnlyOfPicturesWithinBounds)
{
    const QImage round = app::ContactAvatars::RoundThumbnail(MadeImage("JPEG", 300, 120), 20);
    ASSERT_EQ(round.size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(round.pixel(0, 0)), 0); // cut round
    EXPECT_EQ(qAlpha(round.pixel(10, 10)), 255);

    for (const QByteArray &bad : {PngClaiming(100000, 100000), QByteArray("not a picture"), QByteArray()})
        EXPECT_TRUE(app::ContactAvatars::RoundThumbnail(bad, 20).isNull());
}

// A book of three: Ann with a photo kept beside the book, Bob with none and
// Cy with one waiting in the record.
struct PhotosFixture : MainWindowFixture
{
    QByteArray kept = MadeImage("PNG", 64, 64);

    void StartWithPhotos()
    {
        WriteBook("ann", {"Ann", "Bob", "Cy"});
        TQorContacts book;
        ASSERT_EQ(book.LoadFromXMLFile(Book("ann")), 3);
        TPhotoStore photos(Book("ann"));
        QString error;
        ASSERT_TRUE(photos.Write(Named(book, "Ann")->Uid, kept, error)) << error.toStdString();
        Start();
        Named(window->QorContacts1(), "Cy")->Photo = MadeImage("JPEG", 40, 40);
    }
    static TContactData *Named(const TQorContacts &book, const QString &name)
    {
        for (const auto &contact : book.ContactDataList())
            if (contact->FirstName == name)
                return contact.get();
        return nullptr;
    }
    TContactData *Record(const QString &name) const { return Named(window->QorContacts1(), name); }
    int RowOf(const QString &name) const { return Column(0).indexOf(name); }
    QVariant Decoration(const QString &name) const
    {
        return List()->model()->index(RowOf(name), 0).data(Qt::DecorationRole);
    }
    app::ContactAvatars &Avatars() const { return window->Avatars(); }

    // Opens Modify for the contact, acts on its photo, and presses OK.
    void EditPhoto(const QString &name, const std::function<void(app::ContactPhotoBox &)> &act)
    {
        SelectRow(RowOf(name));
        QTimer::singleShot(0, [act] {
            auto *box = qobject_cast<app::TQorContactsPropertiesBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            act(box->PhotoBox());
            box->accept();
        });
        window->Commands().Add1Click();
    }
    QString WriteFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(PhotosFixture, RowsShowThePhotoOnceLoadedAndInitialsOtherwise)
{
    StartWithPhotos();
    EXPECT_TRUE(Avatars().HasPhoto(*Record("Ann")));
    EXPECT_FALSE(Avatars().HasPhoto(*Record("Bob")));
    EXPECT_TRUE(Avatars().HasPhoto(*Record("Cy")));
    for (const QString name : {"Ann", "Bob", "Cy"}) {
        const QPixmap shown = Decoration(name).value<QPixmap>();
        EXPECT_EQ(shown.size(), QSize(Avatars().Side(), Avatars().Side())) << name.toStdString();
    }
    // Asking for the decoration, as painting does, loaded the two photos.
    QTRY_VERIFY(Avatars().PhotoReady(*Record("Ann")));
    QTRY_VERIFY(Avatars().PhotoReady(*Record("Cy")));
    EXPECT_FALSE(Avatars().PhotoReady(*Record("Bob")));
    EXPECT_NE(Decoration("Ann").value<QPixmap>().cacheKey(), Decoration("Bob").value<QPixmap>().cacheKey());

    // A photo that no longer decodes shows the initials rather than nothing.
    Record("Cy")->Photo = "broken";
    Decoration("Cy");
    QTest::qWait(50);
    EXPECT_FALSE(Avatars().PhotoReady(*Record("Cy")));
    EXPECT_FALSE(Decoration("Cy").value<QPixmap>().isNull());
}

TEST_F(PhotosFixture, ChangeAndDropPutAPendingPhotoInTheRecordThatUndoTakesBack)
{
    StartWithPhotos();
    const QByteArray chosen = MadeImage("JPEG", 80, 60);
    const QString file = WriteFile("chosen.jpg", chosen);
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "drop" : "Change…");
        EditPhoto("Ann", [&](app::ContactPhotoBox &box) {
            EXPECT_EQ(box.Photo(), kept);
            if (drop) {
                QMimeData mime;
                mime.setUrls({QUrl::fromLocalFile(file)});
                // As a drag does: the box takes it on entering, then gets the drop.
                QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&box, &enter);
                EXPECT_TRUE(enter.isAccepted());
                QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&box, &dropped);
            } else {
                box.ChooseFile = [&](QWidget *) { return file; };
                box.findChild<QPushButton *>("PhotoChangeButton")->click();
            }
            EXPECT_EQ(box.Photo(), chosen);
        });
        EXPECT_EQ(Record("Ann")->Photo, chosen);
        EXPECT_FALSE(Record("Ann")->PhotoRemoved);
        Decoration("Ann"); // as the row's repaint asks
        QTRY_VERIFY(Avatars().PhotoReady(*Record("Ann")));

        window->Commands().Undo();
        EXPECT_TRUE(Record("Ann")->Photo.isEmpty());
        EXPECT_FALSE(Record("Ann")->PhotoRemoved);
    }
}

TEST_F(PhotosFixture, ARefusedImageSaysWhyAndChangesNothing)
{
    StartWithPhotos();
    QByteArray truncated = MadeImage("JPEG", 80, 60);
    truncated.truncate(truncated.size() / 2);
    for (const QByteArray &bad : {PngClaiming(100000, 100000), truncated}) {
        const QString file = WriteFile("bad.png", bad);
        QStringList refusals;
        EditPhoto("Ann", [&](app::ContactPhotoBox &box) {
            box.ShowRefusal = [&](const QString &message) { refusals.append(message); };
            box.ChooseFile = [&](QWidget *) { return file; };
            box.findChild<QPushButton *>("PhotoChangeButton")->click();
            EXPECT_EQ(box.Photo(), kept);
        });
        ASSERT_EQ(refusals.size(), 1);
        EXPECT_TRUE(refusals.first().contains("bad.png")) << refusals.first().toStdString();
        EXPECT_TRUE(Record("Ann")->Photo.isEmpty());
        EXPECT_FALSE(Record("Ann")->PhotoRemoved);
    }
}

TEST_F(PhotosFixture, RemoveLetsTheKeptPhotoGoAndUndoBringsItBack)
{
    StartWithPhotos();
    for (const QString name : {"Ann", "Cy"}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray waiting = Record(name)->Photo;
        EditPhoto(name, [](app::ContactPhotoBox &box) {
            box.findChild<QPushButton *>("PhotoRemoveButton")->click();
            EXPECT_TRUE(box.Photo().isEmpty());
            EXPECT_FALSE(box.findChild<QPushButton *>("PhotoRemoveButton")->isEnabled());
        });
        EXPECT_TRUE(Record(name)->Photo.isEmpty());
        EXPECT_TRUE(Record(name)->PhotoRemoved);
        EXPECT_FALSE(Avatars().HasPhoto(*Record(name)));

        window->Commands().Undo();
        EXPECT_EQ(Record(name)->Photo, waiting);
        EXPECT_FALSE(Record(name)->PhotoRemoved);
        EXPECT_TRUE(Avatars().HasPhoto(*Record(name)));
        EditPhoto(name, [&](app::ContactPhotoBox &box) { EXPECT_EQ(box.Photo(), waiting.isEmpty() ? kept : waiting); });
    }
}

} // namespace
