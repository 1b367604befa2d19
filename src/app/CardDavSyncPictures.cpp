#include "app/CardDavSyncPictures.h"

#include "app/MainWindow.h"
#include "app/SyncCommands.h"
#include "app/SyncStatus.h"
#include "app/WidgetPictures.h"
#include "app/WindowActions.h"
#include "app/dialogs/SyncResultsDialog.h"
#include "online/carddav/CardDavAccounts.h"

#include <QAction>
#include <QComboBox>
#include <QHostAddress>
#include <QTcpServer>

namespace cardolin::app {

namespace {
const QString kSampleAccount = QStringLiteral("Home (Radicale)");
}

std::unique_ptr<QTcpServer> StartSampleSync(MainWindow &window, TQorRegistryEnhanced &registry)
{
    auto silent = std::make_unique<QTcpServer>();
    silent->listen(QHostAddress::LocalHost, 0);
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(silent->serverPort());
    carddav::SaveCardDavAccount(
        registry,
        {kSampleAccount, address, QStringLiteral("ann"), QStringLiteral("/ann/contacts/"), QStringLiteral("Contacts")},
        QStringLiteral("sample"));
    window.Sync().FillGoogleAccounts();
    auto *box = window.findChild<QComboBox *>(QStringLiteral("GoogleAccountComboBox"));
    box->setCurrentIndex(box->findText(kSampleAccount));
    window.Actions().Sync->trigger();
    return silent;
}

void ShowSampleSyncFigures(MainWindow &window)
{
    window.Sync().Status().Show(carddav::SyncPhase::Writing, 36, 120);
}

bool SaveCardDavResultsPicture(const QString &path)
{
    carddav::TCardDavSyncReport report;
    report.counts = {4, 2, 0, 12, 3, 1};
    report.conflicts = {
        {QStringLiteral("Bruno Keller"), QStringLiteral("PersonalMobilePhone"), QStringLiteral("+1 708 160 946"),
         QStringLiteral("+1 708 160 977")},
        {QStringLiteral("Chiara Rossi"), QStringLiteral("WorkEmail"), QStringLiteral("chiara.rossi@example.com"),
         QStringLiteral("c.rossi@northwind.example")},
    };
    SyncResultsDialog results;
    results.SetCardDavResults(kSampleAccount, report);
    results.resize(720, 360);
    return SaveWidgetPicture(results, path);
}

} // namespace cardolin::app
