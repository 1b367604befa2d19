#pragma once

#include "online/carddav/CardDavAccounts.h"
#include "online/carddav/CardDavBookSync.h"
#include "online/carddav/CardDavClient.h"

#include <QMutex>
#include <QNetworkProxy>
#include <QObject>
#include <QSemaphore>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QThread;

namespace cardolin {
class BookClaim;
class TQorContacts;
} // namespace cardolin

namespace cardolin::app {

// What a run needs, gathered on the window's thread before it starts (the
// password included: the keyring is asked there, never from the run).
struct CardDavSyncSetup
{
    carddav::TCardDavAccount account;
    carddav::TDavCredentials credentials;
    QNetworkProxy proxy;
    QString bookPath;
    carddav::TCardDavSyncOptions options; // with its state folder
    carddav::SyncedSave save = carddav::SyncedSave::AccountBook;
    bool automatic = false;
};

// One CardDAV sync of the window's book on a thread of its own. The run works
// on a copy of the book's records and saves the book file itself, so the
// window's collection is never touched while the window reads it; the window
// takes the copy over once Finished is sent.
class CardDavSyncJob : public QObject
{
    Q_OBJECT
public:
    // claim is the window's hold on the book; the run only looks at it.
    CardDavSyncJob(CardDavSyncSetup setup, std::unique_ptr<TQorContacts> copy, const BookClaim &claim,
                   QObject *parent = nullptr);
    // Stops the run at its next safe point and waits for it.
    ~CardDavSyncJob() override;

    void Start();
    // Also cuts the request on its way, as a dropped connection would: the
    // run then stops at once, even with a server that stopped answering.
    void Cancel();
    bool Cancelling() const { return m_cancel; }
    bool Running() const { return m_running; }
    // Blocks until the thread has ended; Finished follows from the event loop.
    void Wait();

    // The mass-deletion question, asked on the window's thread; unset or false
    // stops the run with nothing changed.
    std::function<bool(int localDeletions, int serverDeletions)> ConfirmDeletions;

    const CardDavSyncSetup &Setup() const { return m_setup; }
    // After Finished.
    const carddav::TCardDavSyncReport &Report() const { return m_report; }
    bool BookSaved() const { return m_saved; }
    TQorContacts &Book() { return *m_book; }

Q_SIGNALS:
    void Progressed(carddav::SyncPhase phase, int done, int total);
    void Finished();

private:
    void Work();
    bool AskOnWindowThread(int localDeletions, int serverDeletions);

    CardDavSyncSetup m_setup;
    std::unique_ptr<TQorContacts> m_book;
    const BookClaim &m_claim;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel = false;
    bool m_running = false;
    bool m_saved = false;
    carddav::TCardDavSyncReport m_report;
    QMutex m_networkLock;
    QNetworkAccessManager *m_network = nullptr; // the run's, while it lasts
    QSemaphore m_answered;
    bool m_answer = false;
};

} // namespace cardolin::app
