#include "app/CardDavSyncJob.h"

#include "contacts/QorContacts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

namespace cardolin::app {

using namespace carddav;

CardDavSyncJob::CardDavSyncJob(CardDavSyncSetup setup, std::unique_ptr<TQorContacts> copy, const BookClaim &claim,
                               QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_book(std::move(copy)), m_claim(claim)
{}

CardDavSyncJob::~CardDavSyncJob()
{
    Cancel();
    Wait();
}

void CardDavSyncJob::Cancel()
{
    m_cancel = true;
    const QMutexLocker lock(&m_networkLock);
    if (m_network)
        QMetaObject::invokeMethod(
            m_network,
            [network = m_network] {
                for (QNetworkReply *reply : network->findChildren<QNetworkReply *>())
                    reply->abort();
            },
            Qt::QueuedConnection);
}

void CardDavSyncJob::Start()
{
    m_running = true;
    m_thread = QThread::create([this] { Work(); });
    m_thread->setObjectName(QStringLiteral("CardDAV sync"));
    connect(m_thread, &QThread::finished, this, [this] {
        m_running = false;
        Q_EMIT Finished();
    });
    m_thread->start();
}

void CardDavSyncJob::Wait()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
}

// Queued to the window's thread, answered through a semaphore the run polls,
// so that a window that stops the run while the question waits never
// deadlocks with it.
bool CardDavSyncJob::AskOnWindowThread(int localDeletions, int serverDeletions)
{
    QMetaObject::invokeMethod(
        this,
        [this, localDeletions, serverDeletions] {
            m_answer = ConfirmDeletions && ConfirmDeletions(localDeletions, serverDeletions);
            m_answered.release();
        },
        Qt::QueuedConnection);
    while (!m_answered.tryAcquire(1, 100))
        if (m_cancel)
            return false;
    return m_answer;
}

void CardDavSyncJob::Work()
{
    // The manager lives and dies on the run's thread.
    QNetworkAccessManager network;
    network.setProxy(m_setup.proxy);
    {
        const QMutexLocker lock(&m_networkLock);
        m_network = &network;
    }
    TCardDavClient remote(network, m_setup.account.BookUrl(), m_setup.credentials);
    TCardDavSyncOptions options = m_setup.options;
    options.cancel = &m_cancel;
    options.progress = [this](SyncPhase phase, int done, int total) {
        QMetaObject::invokeMethod(
            this, [this, phase, done, total] { Q_EMIT Progressed(phase, done, total); }, Qt::QueuedConnection);
    };
    options.confirmDeletions = [this](int local, int server) { return AskOnWindowThread(local, server); };
    SyncedSave how = m_setup.save;
    options.saveBook = [this, &how](QString &error) {
        if (!SaveSyncedBook(*m_book, m_setup.bookPath, m_claim, how, error))
            return false;
        how = SyncedSave::Plain;
        m_saved = true;
        return true;
    };
    m_report = SyncAddressBook(*m_book, remote, options);
    const QMutexLocker lock(&m_networkLock);
    m_network = nullptr;
}

} // namespace cardolin::app
