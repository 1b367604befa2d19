#include "app/SyncStatus.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace cardolin::app {

using carddav::SyncPhase;

SyncStatus::SyncStatus(QStatusBar &bar, QAction &cancel)
    : QObject(&bar), m_progress(new QProgressBar(&bar)), m_cancel(new QToolButton(&bar)), m_notice(new QLabel(&bar))
{
    m_notice->setObjectName(QStringLiteral("SyncNoticeLabel"));
    m_progress->setObjectName(QStringLiteral("SyncProgressBar"));
    m_progress->setMinimumWidth(260);
    m_progress->setTextVisible(true);
    m_cancel->setObjectName(QStringLiteral("CancelSyncButton"));
    m_cancel->setDefaultAction(&cancel);
    m_cancel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Permanent, so that the actions' tips shown in the bar do not hide them.
    bar.addPermanentWidget(m_notice);
    bar.addPermanentWidget(m_progress);
    bar.addPermanentWidget(m_cancel);
    m_progress->hide();
    m_cancel->hide();
}

void SyncStatus::Begin(const QString &account)
{
    m_account = account;
    m_notice->clear();
    m_notice->hide();
    m_progress->setRange(0, 0);
    m_progress->setFormat(tr("%1: connecting").arg(account));
    m_progress->show();
    m_cancel->show();
}

void SyncStatus::Show(SyncPhase phase, int done, int total)
{
    QString what;
    switch (phase) {
    case SyncPhase::Listing: what = tr("%1: listing the address book"); break;
    case SyncPhase::Reading: what = tr("%1: reading cards %2 of %3"); break;
    case SyncPhase::Writing: what = tr("%1: writing changes %2 of %3"); break;
    case SyncPhase::Saving: what = tr("%1: saving the book"); break;
    }
    what = what.arg(m_account);
    if (phase == SyncPhase::Reading || phase == SyncPhase::Writing)
        what = what.arg(done + 1).arg(total);
    // An unknown total shows a busy bar.
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    m_progress->setFormat(what);
}

void SyncStatus::End()
{
    m_progress->hide();
    m_cancel->hide();
}

void SyncStatus::Notice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

QString SyncStatus::NoticeText() const
{
    return m_notice->text();
}

QString SyncStatus::ProgressText() const
{
    return m_progress->isHidden() ? QString() : m_progress->format();
}

} // namespace cardolin::app
