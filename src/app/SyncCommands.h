#pragma once

#include "online/carddav/CardDavSync.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class QComboBox;

namespace cardolin {
class TQorRegistryEnhanced;
class UserPrompts;
namespace platform {
class DesktopServices;
}
} // namespace cardolin

namespace cardolin::app {

class CardDavSyncJob;
class MainWindow;
class SyncResultsDialog;
class SyncStatus;

// The account box (Google and CardDAV accounts), its accounts dialog, the
// Sync button, and the CardDAV runs in the background, asked for or
// automatic.
class SyncCommands : public QObject
{
    Q_OBJECT
public:
    SyncCommands(MainWindow &window, QComboBox &accountBox, TQorRegistryEnhanced &registry, UserPrompts &prompts);
    ~SyncCommands() override;

    // Start-up and after the accounts changed: the stored Google accounts,
    // then the CardDAV ones, into the box; the chosen Google account's
    // geocoding key into both collections.
    void FillGoogleAccounts();
    void ManageGoogleAccountsSpeedButtonClick();
    void SyncButtonClick();
    void CancelSyncClick();
    void SetDesktop(platform::DesktopServices &desktop);

    // Whether the box's item is a CardDAV account (else a Google one).
    static bool IsCardDavItem(const QComboBox &box, int index);

    // A CardDAV run is going on; the window's changing commands wait for it.
    bool Running() const;
    bool Cancelling() const;
    // Stops a run at its next safe point and takes over what it left, with
    // no dialog; for the window's closing.
    void StopAndWait();

    // The automatic runs: the interval and the start-up run from the options.
    void ApplyAutoSyncOptions();
    void StartedUp();
    // Syncs every stored CardDAV account one after another, asking nothing.
    void RunAutomatically();

    SyncResultsDialog *Form5() const { return m_results; }
    SyncStatus &Status() const { return *m_status; }

Q_SIGNALS:
    void Progressed(carddav::SyncPhase phase, int done, int total);
    // A CardDAV run ended and the window shows its outcome.
    void CardDavSyncEnded();

private:
    void SelectGoogleAccount(const QString &account);
    void KeepAlive();
    void SyncGoogle(const QString &account);
    // False, after saying why (a box, or a notice when automatic), when the
    // window's book cannot be synced now.
    bool CanStart(bool automatic);
    void StartCardDav(const QString &name, bool automatic);
    void Finish();
    void TakeOverBook(CardDavSyncJob &job);
    void ShowOutcome(CardDavSyncJob &job);
    void Refuse(bool automatic, const QString &text);
    void StartNextAutomatic();

    MainWindow &m_window;
    QComboBox &m_box;
    TQorRegistryEnhanced &m_registry;
    UserPrompts &m_prompts;
    SyncResultsDialog *m_results;
    SyncStatus *m_status;
    CardDavSyncJob *m_job = nullptr;
    QStringList m_automaticQueue;
    QTimer m_interval;
    qint64 m_lastAlive = 0;
};

} // namespace cardolin::app
