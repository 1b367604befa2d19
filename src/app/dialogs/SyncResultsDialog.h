#pragma once

#include "online/GoogleSync.h"
#include "online/carddav/CardDavSync.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace cardolin::app {

// The six counters of the last synchronisation and its total time; after a
// CardDAV run, the fields both sides changed, with what was kept.
class SyncResultsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SyncResultsDialog(QWidget *parent = nullptr);

    void SetResults(const TSyncCounters &counters, const QString &information);
    void SetCardDavResults(const QString &account, const carddav::TCardDavSyncReport &report);
    // Where Copy puts the conflicts, one line each.
    std::function<void(const QString &)> CopyText;
    // "Created", "Deleted" and "Updated" of one side, as shown.
    QStringList CloudTexts() const;
    QStringList LocalTexts() const;
    QString InformationText() const;
    // Contact, field, kept value, local value of each conflict shown.
    QList<QStringList> ConflictRows() const;
    void CopyConflicts();

private:
    void ShowCounters(const int (&cloud)[3], const int (&local)[3]);

    QGroupBox *m_cloudGroup = nullptr;
    QTreeWidget *m_conflicts = nullptr;
    QPushButton *m_copy = nullptr;
    QStringList m_conflictLines;
    QLabel *m_cloud[3] = {};
    QLabel *m_local[3] = {};
    QLabel *m_information = nullptr;
};

} // namespace cardolin::app
