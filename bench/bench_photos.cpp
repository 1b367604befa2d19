// Times the main window over a book whose every contact has a photo against
// the same book without photos: the first paint, scrolling from top to bottom
// a page at a time, and the peak memory of the window's process (the maximum
// resident set size /usr/bin/time -v reports); then a vCard 3.0 export and
// import of the book with its photos through the whole quillet-cli process.
//
//   bench_photos [--count 5000] [--photo-kib 50] [--runs 3]
//
// Each window runs in a fresh copy of this program, offscreen unless
// QT_QPA_PLATFORM says otherwise, so writing the photos does not count.

#include "BenchSteps.h"
#include "BenchSupport.h"
#include "ContactGenerator.h"

#include "app/ContactAvatars.h"
#include "app/MainWindow.h"
#include "app/listview/QorListView.h"
#include "contacts/BookLocation.h"
#include "contacts/PhotoStore.h"
#include "contacts/QorContacts.h"
#include "platform/UserAccounts.h"
#include "support/QorRegistryEnhanced.h"
#include "support/RegistryStore.h"
#include "support/SettingsTable.h"
#include "support/UserPrompts.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>

#include <cstdio>

namespace cardolin::bench {
namespace {

class BenchUsers final : public platform::UserDatabase
{
public:
    explicit BenchUsers(QString home) : m_home(std::move(home)) {}
    QString HomeFolder() const override { return m_home; }
    QString LogonName() const override { return QStringLiteral("bench"); }
    QString FullName(const QString &) const override { return {}; }

private:
    QString m_home;
};

// A noisy picture, which JPEG cannot squeeze, grown until it weighs about kib.
QByteArray PhotoOfAbout(int kib, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes;
    for (int side = 64; bytes.size() < kib * 1024 && side < 2000; side += 8) {
        QImage image(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixel(x, y, qRgb(x * 255 / side, int(random.bounded(256)), y * 255 / side));
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
    }
    return bytes;
}

void ProcessEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

int WindowStep(const QString &home)
{
    BenchUsers users(home);
    TUserAccounts accounts(users);
    MemoryRegistryStore store;
    TQorRegistryEnhanced registry(store);
    registry.SetKey(kProgramSettingsKey);
    app::MainWindow window({registry, accounts, SilentPrompts::Instance()});
    window.FormCreate();
    window.ActivateOptions();
    window.show();
    QApplication::processEvents();
    app::TQorListView *list = window.QorListView1();
    Results results;
    QElapsedTimer timer;
    timer.start();
    window.FirstLoad({});
    list->viewport()->repaint();
    results[QStringLiteral("first_paint_s")] = Seconds(timer);
    results[QStringLiteral("rows")] = list->Items().Count();
    // The first page's photos arrive after the first paint.
    ProcessEventsFor(300);

    // A page at a time from top to bottom, as fast as the list can be painted;
    // photos that finish loading meanwhile are painted by the next page.
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(0);
    std::vector<double> pages;
    while (bar->value() < bar->maximum()) {
        timer.restart();
        bar->setValue(bar->value() + bar->pageStep());
        list->viewport()->repaint();
        pages.push_back(1000 * Seconds(timer));
        QApplication::processEvents();
    }
    double sum = 0;
    for (const double page : pages)
        sum += page;
    results[QStringLiteral("pages")] = double(pages.size());
    results[QStringLiteral("page_ms")] = pages.empty() ? 0 : sum / double(pages.size());
    results[QStringLiteral("page_median_ms")] = MedianOf(pages);
    results[QStringLiteral("page_max_ms")] = pages.empty() ? 0 : *std::max_element(pages.begin(), pages.end());
    // The last page shows photos once they are in.
    ProcessEventsFor(500);
    int shown = 0;
    for (int row = std::max(0, list->Items().Count() - 5); row < list->Items().Count(); ++row)
        shown += window.Avatars().PhotoReady(*static_cast<const TContactData *>(list->Items().Item(row).Data));
    results[QStringLiteral("last_rows_with_photo")] = shown;
    results[QStringLiteral("peak_mb")] = PeakRss() / 1e6;
    return Report(results);
}

std::optional<Results> MeasureWindow(const QString &home, int runs)
{
    return MedianOfRuns({QStringLiteral("--window-step"), home}, runs);
}

int Fail(const char *why)
{
    std::fprintf(stderr, "bench_photos: %s\n", why);
    return 1;
}

int FilesIn(const QString &folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}

int Drive(int count, int kib, int runs)
{
    QTemporaryDir dir;
    const auto homeOf = [&dir](const char *variant) {
        return dir.filePath(QLatin1StringView(variant) + QStringLiteral("/home/bench"));
    };
    qint64 photoBytes = 0;
    for (const char *variant : {"plain", "photos"}) {
        const QString home = homeOf(variant);
        const QString book = home + QStringLiteral("/Contacts/bench.qcb");
        QDir().mkpath(home + QStringLiteral("/Contacts"));
        TQorContacts contacts;
        ContactGenerator generator;
        generator.AddContacts(contacts, count);
        if (contacts.SaveToXMLFile(book) != count)
            return Fail("cannot save the book");
        if (QLatin1StringView(variant) == QLatin1StringView("plain"))
            continue;
        // A handful of different pictures, each file of its own.
        std::vector<QByteArray> photos;
        for (quint32 seed = 1; seed <= 16; ++seed)
            photos.push_back(PhotoOfAbout(kib, seed));
        TPhotoStore store(book);
        size_t next = 0;
        for (const auto &contact : contacts.ContactDataList()) {
            QString error;
            const QByteArray &photo = photos[next++ % photos.size()];
            if (!store.Write(contact->Uid, photo, error))
                return Fail(qPrintable(QStringLiteral("cannot keep a photo: ") + error));
            photoBytes += photo.size();
        }
    }
    Results plain, photos;
    if (const auto r = MeasureWindow(homeOf("plain"), runs))
        plain = *r;
    else
        return Fail("the window step failed without photos");
    if (const auto r = MeasureWindow(homeOf("photos"), runs))
        photos = *r;
    else
        return Fail("the window step failed with photos");

    const QString book = homeOf("photos") + QStringLiteral("/Contacts/bench.qcb");
    const QString vcf = dir.filePath(QStringLiteral("export.vcf"));
    const QString back = dir.filePath(QStringLiteral("back/back.qcb"));
    QDir().mkpath(dir.filePath(QStringLiteral("back")));
    const QString cli = QStringLiteral(QUILLET_CLI);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const Measured exported = Timed(cli,
                                    {QStringLiteral("convert"), book, vcf, QStringLiteral("--to"),
                                     QStringLiteral("vcard3"), QStringLiteral("--yes")},
                                    environment);
    const Measured imported = Timed(cli,
                                    {QStringLiteral("convert"), vcf, back, QStringLiteral("--from"),
                                     QStringLiteral("vcard3"), QStringLiteral("--yes")},
                                    environment);
    QFile cards(vcf);
    int photoProperties = 0;
    if (cards.open(QIODevice::ReadOnly))
        while (!cards.atEnd())
            photoProperties += cards.readLine().startsWith("PHOTO");

    GoalTable table;
    table.Title(QStringLiteral("The main window, %1 contacts, every one with a %2 KB photo (%3 MB in all), "
                               "offscreen (medians of %4 runs; load %5)")
                    .arg(count)
                    .arg(kib)
                    .arg(double(photoBytes) / 1e6, 0, 'f', 0)
                    .arg(runs)
                    .arg(LoadAverage()));
    const auto both = [&](const QString &label, const char *key, const char *unit, double limit) {
        const double without = plain.value(QLatin1StringView(key));
        table.Row(label + QStringLiteral(" without photos"), without, unit);
        // The table prints a yardstick in seconds, so only seconds get one.
        const bool seconds = QLatin1StringView(unit) == QLatin1StringView("s");
        table.Row(label + QStringLiteral(" with photos"), photos.value(QLatin1StringView(key)), unit, limit,
                  seconds ? without : 0, QStringLiteral("without"));
    };
    // The first paint may not wait for photos: at most a little above the plain one.
    both(QStringLiteral("first paint"), "first_paint_s", "s",
         plain.value(QStringLiteral("first_paint_s")) * 1.25 + 0.05);
    both(QStringLiteral("scrolling, average repaint per page"), "page_ms", "ms", 16);
    both(QStringLiteral("  slowest page"), "page_max_ms", "ms", 0);
    table.Row(QStringLiteral("  pages scrolled"), photos.value(QStringLiteral("pages")), "");
    table.Row(QStringLiteral("  of the last 5 rows, showing their photo"),
              photos.value(QStringLiteral("last_rows_with_photo")), "");
    both(QStringLiteral("peak memory"), "peak_mb", "MB", 0);
    table.Row(QStringLiteral("  growth with photos"),
              photos.value(QStringLiteral("peak_mb")) - plain.value(QStringLiteral("peak_mb")), "MB");

    table.Title(QStringLiteral("vCard 3.0 through quillet-cli, %1 contacts with photos").arg(count));
    if (!exported.ok || !imported.ok)
        return Fail("quillet-cli convert failed");
    table.Row(QStringLiteral("export to vCard 3.0"), exported.seconds, "s");
    table.Row(QStringLiteral("  peak memory"), exported.peakMiB, "MiB");
    table.Row(QStringLiteral("  file size"), double(QFileInfo(vcf).size()) / 1e6, "MB");
    table.Row(QStringLiteral("  PHOTO properties written"), photoProperties, "");
    table.Row(QStringLiteral("import from vCard 3.0"), imported.seconds, "s");
    table.Row(QStringLiteral("  peak memory"), imported.peakMiB, "MiB");
    table.Row(QStringLiteral("  photos kept beside the new book"), FilesIn(TPhotoStore::FolderFor(back)), "");
    return table.Finish();
}

} // namespace
} // namespace cardolin::bench

int main(int argc, char *argv[])
{
    using namespace cardolin::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.value(0) == QStringLiteral("--window-step"))
        return WindowStep(arguments.value(1));
    return Drive(IntOption(arguments, "--count", 5000), IntOption(arguments, "--photo-kib", 50),
                 IntOption(arguments, "--runs", 3));
}
