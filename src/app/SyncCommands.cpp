#include "app/SyncCommands.h"

#include "app/CardDavSyncJob.h"
#include "app/ContactCommands.h"
#include "app/MainWindow.h"
#include "app/SyncStatus.h"
#include "app/WindowActions.h"
#include "app/dialogs/AccountsDialog.h"
#include "app/dialogs/GoogleAccountsPage.h"
#include "app/dialogs/SyncResultsDialog.h"
#include "contacts/CollectionOptions.h"
#include "online/GoogleSync.h"
#include "online/StoredGoogleAccounts.h"
#include "online/carddav/CardDavAccountSetup.h"
#include "online/carddav/CardDavAccounts.h"
#include "platform/DesktopServices.h"
#include "support/QorRegistryEnhanced.h"
#include "support/SettingsTable.h"
#include "support/UserPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QIcon>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>

namespace cardolin::app {

namespace {

constexpr int kKindRole = Qt::UserRole;
const QString kCardDavKind = QStringLiteral("carddav");

} // namespace

SyncCommands::SyncCommands(MainWindow &window, QComboBox &accountBox, TQorRegistryEnhanced &registry,
                           UserPrompts &prompts)
    : QObject(&window), m_window(window), m_box(accountBox), m_registry(registry), m_prompts(prompts),
      m_results(new SyncResultsDialog(&window)),
      m_status(new SyncStatus(*window.statusBar(), *window.Actions().CancelSync))
{
    connect(&m_interval, &QTimer::timeout, this, &SyncCommands::RunAutomatically);
}

// A run still going is stopped by its job's end; the window stops it
// earlier, while its book is still there to take the result.
SyncCommands::~SyncCommands() = default;

void SyncCommands::SelectGoogleAccount(const QString &account)
{
    m_box.setCurrentIndex(m_box.findText(account, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void SyncCommands::FillGoogleAccounts()
{
    const TGoogleAccountChoice choice = LoadGoogleAccounts(m_registry);
    m_box.clear();
    m_box.addItems(choice.Accounts);
    const QIcon server = QIcon::fromTheme(QStringLiteral("network-server"),
                                          QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon));
    for (const QString &name : carddav::StoredCardDavAccountNames(m_registry))
        m_box.addItem(server, name, kCardDavKind);
    SelectGoogleAccount(choice.Selected);
    if (choice.Selected.isEmpty() && choice.GeocodingKey.isEmpty())
        return;
    m_window.QorContacts1().SetGoogleGeocodingKey(choice.GeocodingKey);
    m_window.QorContacts2().SetGoogleGeocodingKey(choice.GeocodingKey);
}

void SyncCommands::ManageGoogleAccountsSpeedButtonClick()
{
    const QStringList carddavNames = carddav::StoredCardDavAccountNames(m_registry);
    const QString shown = m_box.currentText();
    QStringList names;
    for (int i = 0; i < m_box.count(); ++i)
        if (!carddavNames.contains(m_box.itemText(i)))
            names.append(m_box.itemText(i));
    AccountsDialog accounts(m_registry, m_prompts, &m_window);
    accounts.Google().SetAccounts(ReadGoogleAccounts(m_registry, names));
    if (carddavNames.contains(shown)) {
        accounts.ShowCardDavPage();
        accounts.SelectCardDavAccount(shown);
    }
    QString syncNow;
    connect(&accounts, &AccountsDialog::SyncRequested, this, [&syncNow](const QString &name) { syncNow = name; });
    accounts.setResult(QDialog::Rejected);
    m_window.ExecDialog(accounts);
    if (accounts.result() == QDialog::Accepted) {
        // With a CardDAV account shown, the Google default stays what it was.
        const QString remembered =
            names.contains(shown) ? shown : ReadTextSetting(m_registry, SettingId::DefaultGoogleAccount);
        const std::vector<TGoogleAccountData> rows = accounts.Google().Accounts();
        for (const TGoogleAccountData &row : rows)
            if (row.GoogleAccount == remembered) {
                m_window.QorContacts1().SetGoogleRefreshToken(row.GoogleRefreshToken);
                m_window.QorContacts2().SetGoogleRefreshToken(row.GoogleRefreshToken);
            }
        SaveGoogleAccounts(m_registry, rows, remembered);
    }
    // CardDAV accounts are stored as they change, so even Cancel may leave new ones.
    FillGoogleAccounts();
    const QString wanted = syncNow.isEmpty() ? shown : syncNow;
    if (const int row = m_box.findText(wanted, Qt::MatchFixedString | Qt::MatchCaseSensitive); row >= 0)
        m_box.setCurrentIndex(row);
    if (!syncNow.isEmpty() && m_box.currentText() == syncNow)
        m_window.Actions().Sync->trigger();
}

bool SyncCommands::IsCardDavItem(const QComboBox &box, int index)
{
    return box.itemData(index, kKindRole).toString() == kCardDavKind;
}

void SyncCommands::SetDesktop(platform::DesktopServices &desktop)
{
    m_results->CopyText = [&desktop](const QString &text) { desktop.SetClipboardText(text); };
}

void SyncCommands::SyncButtonClick()
{
    const QString account = m_box.currentText();
    if (account.isEmpty()) {
        m_prompts.ShowError(tr("Choose a Google account first, or add one with Manage Google Accounts."));
        return;
    }
    if (IsCardDavItem(m_box, m_box.currentIndex()))
        StartCardDav(account, false);
    else
        SyncGoogle(account);
}

void SyncCommands::KeepAlive()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastAlive >= 50) {
        m_lastAlive = now;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void SyncCommands::SyncGoogle(const QString &account)
{
    // A book that was only partly read would look, to Echo, like a book
    // whose other contacts were deleted.
    if (m_window.Session().LoadFailed()) {
        m_prompts.ShowError(tr("The contacts book could not be loaded completely, so it cannot be synchronised. "
                               "Refresh it successfully first."));
        return;
    }
    TGoogleSync sync(m_registry, m_window.QorContacts1(), m_window.QorContacts2(), m_prompts);
    sync.Action = SyncActionFromIndex(ReadIntegerSetting(m_registry, SettingId::SyncAction));
    sync.Log = [this](const QString &line) { m_window.QorLogFile1().SetLogText(line); };
    sync.KeepAlive = [this] { KeepAlive(); };
    m_window.ErrorList().clear();
    {
        BusyCursor busy(m_prompts);
        const bool done = sync.Run(account);
        if (sync.NotConfigured())
            return; // the warning said it all; there are no results to show
        if (done || sync.Counters().Total() > 0) {
            m_window.Rows().RebuildFromBook(m_window.Options().SortAlphabetically);
            if (auto *find = m_window.findChild<QLineEdit *>(QStringLiteral("FindButtonedEdit")))
                find->clear();
            Q_EMIT m_window.Changes().Shown();
        }
    }
    m_results->SetResults(sync.Counters(), sync.ResultText());
    m_window.ErrorList().append(sync.Warnings());
    m_window.ShowErrorReport(QStringLiteral(" warning(s)"));
    m_window.ExecDialog(*m_results);
    if (sync.Counters().Total() > 0) {
        // Undo steps recorded before the run refer to a book that changed under them.
        m_window.Commands().BookChanged();
        Q_EMIT m_window.Changes().Changed({}, false);
    }
}

// ---- CardDAV in the background ---------------------------------------------

namespace {

// The records as the window shows them, unsaved changes included, in a
// collection of the run's own.
std::unique_ptr<TQorContacts> CopyOfBook(const TQorContacts &book, const TQorRegistryEnhanced &registry)
{
    auto copy = std::make_unique<TQorContacts>();
    ApplyStoredOptions(registry, *copy);
    copy->SetClock(book.GetClock());
    copy->SetCategories(book.Categories());
    copy->SetKeywords(book.Keywords());
    TContactDataList records;
    records.reserve(book.ContactDataList().size());
    for (const auto &record : book.ContactDataList())
        records.push_back(std::make_unique<TContactData>(*record));
    copy->AppendContactDataList(std::move(records));
    return copy;
}

int Changes(const carddav::TSyncCounts &c)
{
    return c.localCreated + c.localUpdated + c.localDeleted + c.serverCreated + c.serverUpdated + c.serverDeleted;
}

} // namespace

bool SyncCommands::Running() const
{
    return m_job != nullptr;
}

bool SyncCommands::Cancelling() const
{
    return m_job && m_job->Cancelling();
}

void SyncCommands::CancelSyncClick()
{
    if (!m_job)
        return;
    m_job->Cancel();
    m_automaticQueue.clear();
    m_window.UpdateActions();
}

void SyncCommands::Refuse(bool automatic, const QString &text)
{
    if (automatic)
        m_status->Notice(text);
    else
        m_prompts.ShowError(text);
}

bool SyncCommands::CanStart(bool automatic)
{
    const TContactsBookSession &session = m_window.Session();
    if (session.LoadedWindowsUserAccount().isEmpty()) {
        Refuse(automatic, tr("No contacts book is open to synchronise."));
        return false;
    }
    // As for Google: a partly read book would look like deletions to the server.
    if (session.LoadFailed()) {
        Refuse(automatic, tr("The contacts book could not be loaded completely, so it cannot be synchronised. "
                             "Refresh it successfully first."));
        return false;
    }
    if (session.ReadOnly()) {
        Refuse(automatic, tr("The contacts book is open read-only, so it cannot be synchronised."));
        return false;
    }
    if (session.Claim().ChangedOnDisk(m_window.LoadedBookPath())) {
        Refuse(automatic, tr("Another program changed the contacts book after it was loaded. Refresh it before "
                             "synchronising."));
        return false;
    }
    return true;
}

void SyncCommands::StartCardDav(const QString &name, bool automatic)
{
    if (m_job || !CanStart(automatic))
        return;
    const std::optional<carddav::TCardDavAccount> account = carddav::ReadCardDavAccount(m_registry, name);
    if (!account) {
        Refuse(automatic, tr("No CardDAV account is named \"%1\".").arg(name));
        return;
    }
    CardDavSyncSetup setup;
    setup.account = *account;
    setup.credentials = {account->user, carddav::ReadCardDavPassword(m_registry, name)};
    setup.proxy = carddav::CardDavProxy(m_registry);
    setup.bookPath = m_window.LoadedBookPath();
    setup.options = carddav::BookSyncOptions(m_registry, *account, setup.bookPath, true);
    setup.automatic = automatic;
    // The run saves the book: the unsaved changes it starts from are saved
    // with it, as Apply would, since they may go to the server.
    m_job = new CardDavSyncJob(std::move(setup), CopyOfBook(m_window.QorContacts1(), m_registry),
                               m_window.Session().Claim(), this);
    m_job->ConfirmDeletions = [this, automatic](int local, int server) {
        // Automatic runs never ask: the run stops and the notice says why.
        return !automatic
               && m_prompts.AskYesNo(tr("This sync would delete %1 contact(s) from the book and %2 from the server. "
                                        "Do you want to go ahead?")
                                         .arg(local)
                                         .arg(server));
    };
    connect(m_job, &CardDavSyncJob::Progressed, this, [this](carddav::SyncPhase phase, int done, int total) {
        m_status->Show(phase, done, total);
        Q_EMIT Progressed(phase, done, total);
    });
    connect(m_job, &CardDavSyncJob::Finished, this, &SyncCommands::Finish);
    m_status->Begin(name);
    m_job->Start();
    m_window.UpdateActions();
}

void SyncCommands::StopAndWait()
{
    if (!m_job)
        return;
    m_automaticQueue.clear();
    m_job->Cancel();
    m_job->Wait();
    CardDavSyncJob *job = std::exchange(m_job, nullptr);
    TakeOverBook(*job);
    delete job;
    m_status->End();
}

void SyncCommands::TakeOverBook(CardDavSyncJob &job)
{
    if (!job.BookSaved())
        return; // the book is as it was: the state notes only what reached the server
    TQorContacts &synced = job.Book();
    std::vector<TContactData *> all;
    for (const auto &record : synced.ContactDataList())
        all.push_back(record.get());
    TContactDataList records;
    for (auto &taken : synced.TakeContactDataList(all))
        records.push_back(std::move(taken.second));
    TQorContacts &book = m_window.QorContacts1();
    book.ClearContactDataList();
    book.AppendContactDataList(std::move(records));
    book.SetCategories(synced.Categories());
    book.SetKeywords(synced.Keywords());
    // The rows first: until rebuilt they point at the records just replaced.
    m_window.Rows().RebuildFromBook(m_window.Options().SortAlphabetically);
    m_window.BookSavedBySync();
    // Undo steps recorded before the run refer to records that are gone.
    m_window.Commands().BookChanged();
    // A filter the user set stays, over the new rows.
    if (m_window.Options().DisplayFindResultsFiltered)
        m_window.FindButtonedEditRightButtonClick();
    Q_EMIT m_window.Changes().Shown();
}

void SyncCommands::Finish()
{
    CardDavSyncJob *job = std::exchange(m_job, nullptr);
    if (!job)
        return;
    job->Wait();
    m_status->End();
    TakeOverBook(*job);
    m_window.UpdateActions();
    ShowOutcome(*job);
    delete job;
    Q_EMIT CardDavSyncEnded();
    if (!m_automaticQueue.isEmpty())
        QTimer::singleShot(0, this, &SyncCommands::StartNextAutomatic);
}

void SyncCommands::ShowOutcome(CardDavSyncJob &job)
{
    const carddav::TCardDavSyncReport &report = job.Report();
    const QString name = job.Setup().account.name;
    const bool automatic = job.Setup().automatic;
    const QString time = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    if (report.stoppedForDeletions) {
        m_status->Notice(automatic ? tr("%1: the sync at %2 stopped, as it would delete %3 contact(s) here and %4 "
                                        "on the server. Press Sync to decide.")
                                         .arg(name, time)
                                         .arg(report.pendingLocalDeletions)
                                         .arg(report.pendingServerDeletions)
                                   : tr("%1: nothing was changed.").arg(name));
        return;
    }
    if (report.cancelled) {
        m_status->Notice(tr("%1: the sync was cancelled at %2.").arg(name, time));
        return;
    }
    if (report.failed) {
        if (automatic)
            m_status->Notice(
                tr("%1: the sync at %2 failed: %3 It is tried again later.").arg(name, time, report.error));
        else
            m_prompts.ShowError(tr("The sync with %1 failed: %2").arg(name, report.error));
        return;
    }
    if (automatic) {
        QString text = tr("%1: synchronised at %2, %3 change(s).").arg(name, time).arg(Changes(report.counts));
        if (!report.conflicts.isEmpty() || !report.refused.isEmpty())
            text += u' '
                    + tr("%1 conflict(s), %2 card(s) refused: press Sync to see them.")
                          .arg(report.conflicts.size())
                          .arg(report.refused.size());
        m_status->Notice(text);
        return;
    }
    m_status->Notice(tr("%1: synchronised at %2.").arg(name, time));
    m_results->SetCardDavResults(name, report);
    m_window.ErrorList().clear();
    m_window.ErrorList().append(report.refused);
    m_window.ShowErrorReport(QStringLiteral(" warning(s)"));
    m_window.ExecDialog(*m_results);
}

// ---- automatic runs -----------------------------------------------------------

void SyncCommands::ApplyAutoSyncOptions()
{
    const int minutes = ReadIntegerSetting(m_registry, SettingId::CardDavSyncMinutes);
    if (minutes <= 0) {
        m_interval.stop();
        return;
    }
    const int interval = minutes * 60 * 1000;
    if (!m_interval.isActive() || m_interval.interval() != interval)
        m_interval.start(interval);
}

void SyncCommands::StartedUp()
{
    ApplyAutoSyncOptions();
    if (ReadBoolSetting(m_registry, SettingId::CardDavSyncAtStart))
        QTimer::singleShot(0, this, &SyncCommands::RunAutomatically);
}

void SyncCommands::RunAutomatically()
{
    if (m_job || !m_automaticQueue.isEmpty())
        return;
    m_automaticQueue = carddav::StoredCardDavAccountNames(m_registry);
    StartNextAutomatic();
}

void SyncCommands::StartNextAutomatic()
{
    if (m_job || m_automaticQueue.isEmpty())
        return;
    // Never in the user's way: not over an open dialog, and never saving
    // changes the user has not applied yet. The next interval tries again.
    if (QApplication::activeModalWidget() || m_window.Modified()) {
        m_automaticQueue.clear();
        return;
    }
    StartCardDav(m_automaticQueue.takeFirst(), true);
    if (!m_job)
        QTimer::singleShot(0, this, &SyncCommands::StartNextAutomatic);
}

} // namespace cardolin::app
