#include "app/CardDavSyncPictures.h"
#include "app/CardolinApplication.h"
#include "app/DesktopSession.h"
#include "app/SamplePortraits.h"
#include "app/SyncCommands.h"
#include "app/UpdatePictures.h"
#include "app/dialogs/AccountsDialogPictures.h"
#include "app/dialogs/DialogPictures.h"
#include "app/dialogs/DuplicatesPictures.h"
#include "app/dialogs/SyncDialogPictures.h"
#include "app/options/OptionsPictures.h"

#include <QDir>
#include <QPalette>
#include <QStyleFactory>
#include <QTcpServer>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace cardolin;

namespace {

// CARDOLIN_SCREENSHOT_DARK=1 pictures the window under a dark Fusion palette.
void UseDarkPaletteIfAsked()
{
    if (qEnvironmentVariableIntValue("CARDOLIN_SCREENSHOT_DARK") == 0)
        return;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x26, 0x29), text(0xef, 0xf0, 0xf1);
    // clang-format off
    for (auto [role, color] : {std::pair{QPalette::Window, window}, {QPalette::Base, base},
                               {QPalette::AlternateBase, window}, {QPalette::Button, window},
                               {QPalette::WindowText, text}, {QPalette::Text, text}, {QPalette::ButtonText, text},
                               {QPalette::Highlight, QColor(0x1d, 0x4e, 0x80)}, {QPalette::Link, QColor(0x2a, 0x5f, 0x8f)},
                               {QPalette::HighlightedText, text}, {QPalette::ToolTipBase, base},
                               // clang-format on
                               {QPalette::ToolTipText, text}})
        dark.setColor(role, color);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x5d, 0x61, 0x63));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x5d, 0x61, 0x63));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x5d, 0x61, 0x63));
    QApplication::setPalette(dark);
}

// CARDOLIN_SCREENSHOT_SIZE=800x600 pictures the window at that size.
void ResizeIfAsked(QWidget &window)
{
    const QStringList size = qEnvironmentVariable("CARDOLIN_SCREENSHOT_SIZE").split(u'x');
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
        window.resize(size[0].toInt(), size[1].toInt());
}

// The pictures saved into a folder instead of the window's, by their flag.
struct FolderMode
{
    const char *flag;
    int (*save)(const QString &folder);
};

const FolderMode kFolderModes[] = {
    {"--dialogs", app::SaveContactDialogPictures},           // the contact dialogs over a sample contact
    {"--options", app::SaveOptionsDialogPictures},           // the pages of the Options dialog
    {"--update-dialogs", app::SaveUpdateDialogPictures},     // the About box and the update dialogs
    {"--sync-dialogs", app::SaveSyncDialogPictures},         // the Google account and sync dialogs
    {"--accounts-dialogs", app::SaveAccountsDialogPictures}, // the Accounts dialog and the address book choice
    {"--duplicates", app::SaveDuplicatesDialogPictures},     // Find Duplicates over a sample book
};

} // namespace

// Starts the program as a user would and saves a picture of its main window:
//   quillet-screenshot OUT.png [ARGUMENTS...]
// The caller chooses whose book shows through HOME and XDG_CONFIG_HOME.
// With one of the flags of kFolderModes and a FOLDER it saves those pictures instead.
// With --carddav-sync FOLDER it saves the window with a CardDAV run's progress
// in its status bar (sample figures over the user's book), and Sync Results
// after a run with conflicts.
// With --photos OUT.png [ARGUMENTS...] it first gives every other contact of the
// book in $HOME/Contacts a made-up portrait, then pictures the window.
int main(int argc, char *argv[])
{
    app::CardolinApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    for (const FolderMode &mode : kFolderModes)
        if (arguments.size() >= 2 && arguments.at(1) == QLatin1StringView(mode.flag))
            return arguments.size() == 3 && mode.save(arguments.at(2)) == 0 ? 0 : 1;
    const bool carddavSync = arguments.size() >= 2 && arguments.at(1) == QStringLiteral("--carddav-sync");
    if (arguments.size() < 2 || (carddavSync && arguments.size() != 3)
        || (!carddavSync && arguments.at(1) != QStringLiteral("--photos")
            && arguments.at(1).startsWith(QStringLiteral("--")))) {
        std::fputs("usage: quillet-screenshot OUT.png [ARGUMENTS...]\n"
                   "       quillet-screenshot --carddav-sync FOLDER\n"
                   "       quillet-screenshot --photos OUT.png [ARGUMENTS...]\n",
                   stderr);
        for (const FolderMode &mode : kFolderModes)
            std::fprintf(stderr, "       quillet-screenshot %s FOLDER\n", mode.flag);
        return 2;
    }
    if (arguments.at(1) == QStringLiteral("--photos")) {
        if (arguments.size() < 3 || app::GiveSamplePortraits(QDir::home().filePath(QStringLiteral("Contacts"))) == 0) {
            std::fputs("quillet-screenshot: no book in $HOME/Contacts to give photos to\n", stderr);
            return 1;
        }
        arguments.removeAt(1);
    }
    const QString folder = carddavSync ? arguments.at(2) : QString();
    if (carddavSync
        && !app::SaveCardDavResultsPicture(QDir(folder).filePath(QStringLiteral("carddav-sync-results.png"))))
        return 1;
    const QString output =
        carddavSync ? QDir(folder).filePath(QStringLiteral("carddav-sync-progress.png")) : arguments.at(1);
    arguments = arguments.mid(carddavSync ? 3 : 2);

    UseDarkPaletteIfAsked();
    app::DesktopSession session;
    int status = 0;
    bool taken = false;
    const auto save = [&](QWidget &widget, const QString &file) {
        if (!widget.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            status = 1;
        }
    };
    // Give the window system time to map and paint the window first. Set
    // before the start, so that a message the start shows (a damaged book)
    // is pictured beside the window, then answered, and the window after it.
    std::unique_ptr<QTcpServer> silentServer; // ends before the session, see StartSampleSync
    std::function<void()> shoot = [&] {
        if (QWidget *message = QApplication::activeModalWidget()) {
            save(*message, QString(output).replace(QStringLiteral(".png"), QStringLiteral("-message.png")));
            message->close();
            QTimer::singleShot(500, &application, shoot);
            return;
        }
        if (carddavSync && !silentServer) {
            silentServer = app::StartSampleSync(session.Window(), session.Registry());
            QTimer::singleShot(500, &application, shoot);
            return;
        }
        if (carddavSync)
            app::ShowSampleSyncFigures(session.Window());
        save(session.Window(), output);
        if (carddavSync)
            session.Window().Sync().StopAndWait(); // else closing would ask about it
        taken = true;
        application.quit();
    };
    QTimer::singleShot(1500, &application, shoot);
    ResizeIfAsked(session.Window());
    session.Start(arguments);
    if (!taken)
        application.exec();
    return status;
}
