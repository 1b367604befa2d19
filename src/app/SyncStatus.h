#pragma once

#include "online/carddav/CardDavSync.h"

#include <QObject>

class QAction;
class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace cardolin::app {

// The status bar's part of a background sync: a progress bar with a Cancel
// button while a run goes on, and the notice the last run left behind.
class SyncStatus : public QObject
{
    Q_OBJECT
public:
    SyncStatus(QStatusBar &bar, QAction &cancel);

    void Begin(const QString &account);
    void Show(carddav::SyncPhase phase, int done, int total);
    void End();
    // Stays until the next run begins or another notice replaces it.
    void Notice(const QString &text);
    QString NoticeText() const;
    QString ProgressText() const;

private:
    QProgressBar *m_progress;
    QToolButton *m_cancel;
    QLabel *m_notice;
    QString m_account;
};

} // namespace cardolin::app
