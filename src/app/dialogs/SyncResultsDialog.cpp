#include "app/dialogs/SyncResultsDialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cardolin::app {

namespace {

QGroupBox *CounterGroup(QWidget *parent, const QString &title, const QString &name, QLabel *(&labels)[3])
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto *form = new QFormLayout(group);
    const QString captions[3] = {SyncResultsDialog::tr("Created :"), SyncResultsDialog::tr("Deleted :"),
                                 SyncResultsDialog::tr("Updated :")};
    for (int i = 0; i < 3; ++i) {
        labels[i] = new QLabel(QStringLiteral("0"), group);
        labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels[i]->setMinimumWidth(60);
        form->addRow(captions[i], labels[i]);
    }
    return group;
}

QStringList TextsOf(QLabel *const (&labels)[3])
{
    return {labels[0]->text(), labels[1]->text(), labels[2]->text()};
}

} // namespace

SyncResultsDialog::SyncResultsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(tr("Sync Results"));
    auto *layout = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    m_cloudGroup = CounterGroup(this, tr("Google Contacts Service"), QStringLiteral("CloudGroupBox"), m_cloud);
    groups->addWidget(m_cloudGroup);
    groups->addWidget(CounterGroup(this, tr("Cardolin"), QStringLiteral("LocalGroupBox"), m_local));
    layout->addLayout(groups);
    m_information = new QLabel(this);
    m_information->setObjectName(QStringLiteral("InformationLabel"));
    m_information->setWordWrap(true);
    layout->addWidget(m_information);
    m_conflicts = new QTreeWidget(this);
    m_conflicts->setObjectName(QStringLiteral("ConflictsTreeWidget"));
    m_conflicts->setHeaderLabels({tr("Contact"), tr("Field"), tr("Kept value"), tr("Local value")});
    m_conflicts->setRootIsDecorated(false);
    m_conflicts->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_conflicts, 1);
    auto *buttons = new QDialogButtonBox(this);
    m_copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    m_copy->setObjectName(QStringLiteral("CopyButton"));
    m_copy->setToolTip(tr("Copy the conflicts as text"));
    connect(m_copy, &QPushButton::clicked, this, &SyncResultsDialog::CopyConflicts);
    QPushButton *close = buttons->addButton(tr("Close"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    CopyText = [](const QString &text) { QGuiApplication::clipboard()->setText(text); };
    m_conflicts->hide();
    m_copy->hide();
}

void SyncResultsDialog::ShowCounters(const int (&cloud)[3], const int (&local)[3])
{
    for (int i = 0; i < 3; ++i) {
        m_cloud[i]->setText(QString::number(cloud[i]));
        m_local[i]->setText(QString::number(local[i]));
    }
}

void SyncResultsDialog::SetResults(const TSyncCounters &counters, const QString &information)
{
    ShowCounters({counters.CloudCreated, counters.CloudDeleted, counters.CloudUpdated},
                 {counters.LocalCreated, counters.LocalDeleted, counters.LocalUpdated});
    m_cloudGroup->setTitle(tr("Google Contacts Service"));
    m_information->setText(information);
    m_conflicts->clear();
    m_conflictLines.clear();
    m_conflicts->hide();
    m_copy->hide();
    setMinimumWidth(420);
}

void SyncResultsDialog::SetCardDavResults(const QString &account, const carddav::TCardDavSyncReport &report)
{
    const carddav::TSyncCounts &c = report.counts;
    ShowCounters({c.serverCreated, c.serverDeleted, c.serverUpdated}, {c.localCreated, c.localDeleted, c.localUpdated});
    m_cloudGroup->setTitle(account);
    m_conflicts->clear();
    m_conflictLines.clear();
    for (const carddav::TSyncConflict &conflict : report.conflicts) {
        m_conflicts->addTopLevelItem(
            new QTreeWidgetItem({conflict.displayName, conflict.field, conflict.kept, conflict.local}));
        m_conflictLines.append(conflict.Line());
    }
    m_information->setText(report.conflicts.isEmpty()
                               ? tr("No field was changed on both sides.")
                               : tr("%n field(s) changed on both sides; the server's value was kept.", nullptr,
                                    int(report.conflicts.size())));
    m_conflicts->setVisible(!report.conflicts.isEmpty());
    m_copy->setVisible(!report.conflicts.isEmpty());
    if (!report.conflicts.isEmpty())
        setMinimumWidth(640);
}

QList<QStringList> SyncResultsDialog::ConflictRows() const
{
    QList<QStringList> rows;
    for (int i = 0; i < m_conflicts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_conflicts->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return rows;
}

void SyncResultsDialog::CopyConflicts()
{
    if (CopyText)
        CopyText(m_conflictLines.join(u'\n') + u'\n');
}

QStringList SyncResultsDialog::CloudTexts() const
{
    return TextsOf(m_cloud);
}

QStringList SyncResultsDialog::LocalTexts() const
{
    return TextsOf(m_local);
}

QString SyncResultsDialog::InformationText() const
{
    return m_information->text();
}

} // namespace cardolin::app
