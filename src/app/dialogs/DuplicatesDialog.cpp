#include "app/dialogs/DuplicatesDialog.h"

#include "app/dialogs/DuplicatesReview.h"
#include "contacts/QorContacts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cardolin::app {

namespace {

QPushButton *AddButton(QDialogButtonBox *box, const QString &text, const char *name, QDialogButtonBox::ButtonRole role)
{
    QPushButton *button = box->addButton(text, role);
    button->setObjectName(QLatin1StringView(name));
    button->setAutoDefault(false);
    return button;
}

// A light tint of the selection colour over the base, readable in light and
// dark palettes alike.
QColor DifferenceColor(const QPalette &palette)
{
    const QColor tint = palette.color(QPalette::Highlight), base = palette.color(QPalette::Base);
    const auto mix = [](int a, int b) { return (a * 2 + b * 8) / 10; };
    return QColor(mix(tint.red(), base.red()), mix(tint.green(), base.green()), mix(tint.blue(), base.blue()));
}

} // namespace

DuplicatesDialog::DuplicatesDialog(DuplicatesReview &review, QWidget *parent) : QDialog(parent), m_review(review)
{
    setObjectName(QStringLiteral("DuplicatesDialog"));
    setWindowTitle(tr("Find Duplicates"));
    auto *layout = new QVBoxLayout(this);
    auto *panes = new QHBoxLayout;
    m_groups = new QListWidget(this);
    m_groups->setObjectName(QStringLiteral("GroupList"));
    m_groups->setMinimumWidth(220);
    m_groups->setMaximumWidth(280);
    m_groups->setWordWrap(true);
    m_groups->setSpacing(3);
    panes->addWidget(m_groups);
    auto *right = new QVBoxLayout;
    m_reasons = new QLabel(this);
    m_reasons->setObjectName(QStringLiteral("ReasonsLabel"));
    m_reasons->setWordWrap(true);
    right->addWidget(m_reasons);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("FieldTable"));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    right->addWidget(m_table, 1);
    auto *hint = new QLabel(tr("Tick the value to keep in each row; marked rows differ. Notes, categories and "
                               "keywords of all the contacts are joined. The contact created first stays."),
                            this);
    hint->setObjectName(QStringLiteral("HintLabel"));
    hint->setWordWrap(true);
    right->addWidget(hint);
    panes->addLayout(right, 1);
    layout->addLayout(panes, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_merge = AddButton(buttons, tr("&Merge"), "MergeButton", QDialogButtonBox::ActionRole);
    m_notDuplicates = AddButton(buttons, tr("&Not Duplicates"), "NotDuplicatesButton", QDialogButtonBox::ActionRole);
    m_skip = AddButton(buttons, tr("&Skip"), "SkipButton", QDialogButtonBox::ActionRole);
    AddButton(buttons, tr("Close"), "CloseButton", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_merge, &QPushButton::clicked, this, &DuplicatesDialog::Merge);
    connect(m_notDuplicates, &QPushButton::clicked, this, &DuplicatesDialog::NotDuplicates);
    connect(m_skip, &QPushButton::clicked, this, &DuplicatesDialog::Skip);
    layout->addWidget(buttons);

    connect(m_groups, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling)
            ShowGroup(row);
    });
    connect(m_table, &QTableWidget::itemChanged, this, &DuplicatesDialog::ItemChanged);
    resize(1040, 600);
    FillGroups();
}

int DuplicatesDialog::RowOfField(const QString &name) const
{
    const auto &rows = m_review.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].field->name == name)
            return int(i);
    return -1;
}

void DuplicatesDialog::FillGroups()
{
    m_filling = true;
    m_groups->clear();
    for (size_t i = 0; i < m_review.Groups().size(); ++i) {
        // The names, and under them why they were put together.
        auto *item = new QListWidgetItem(m_review.GroupTitle(i) + u'\n' + m_review.ReasonsText(i), m_groups);
        item->setToolTip(item->text());
    }
    m_filling = false;
    m_groups->setCurrentRow(m_review.Selected());
    ShowGroup(m_review.Selected());
}

void DuplicatesDialog::ShowGroup(int group)
{
    m_review.Select(group);
    const bool any = m_review.Selected() >= 0;
    for (QPushButton *button : {m_merge, m_notDuplicates, m_skip})
        button->setEnabled(any);
    m_reasons->setText(any ? tr("Why they look alike: %1.").arg(m_review.ReasonsText(size_t(m_review.Selected())))
                           : tr("No more duplicates."));
    m_filling = true;
    m_table->clear();
    const auto &members = m_review.Members();
    m_table->setColumnCount(int(members.size()));
    m_table->setRowCount(int(m_review.Rows().size()));
    QStringList headers;
    for (size_t i = 0; i < members.size(); ++i) {
        const QString name = m_review.MemberName(i);
        headers.append(int(i) == m_review.SurvivorIndex() ? tr("%1 (stays)").arg(name) : name);
    }
    m_table->setHorizontalHeaderLabels(headers);
    for (int row = 0; row < m_table->rowCount(); ++row)
        FillRow(row);
    m_filling = false;
}

void DuplicatesDialog::FillRow(int row)
{
    const DuplicateFieldRow &field = m_review.Rows()[size_t(row)];
    auto *header = new QTableWidgetItem(field.joined ? tr("%1 (joined)").arg(field.caption) : field.caption);
    QFont font = header->font();
    font.setBold(field.differs);
    header->setFont(font);
    if (field.differs)
        header->setToolTip(tr("The contacts differ here."));
    m_table->setVerticalHeaderItem(row, header);
    for (int column = 0; column < field.values.size(); ++column) {
        auto *item = new QTableWidgetItem(field.values[column]);
        if (field.joined) {
            item->setFlags(Qt::ItemIsEnabled);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(column == field.choice ? Qt::Checked : Qt::Unchecked);
        }
        if (field.differs)
            item->setBackground(DifferenceColor(palette()));
        m_table->setItem(row, column, item);
    }
}

void DuplicatesDialog::ItemChanged(QTableWidgetItem *item)
{
    if (m_filling || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    if (item->checkState() == Qt::Checked)
        m_review.Choose(size_t(item->row()), item->column());
    // One value per row: the others untick, and the kept one cannot be unticked.
    m_filling = true;
    FillRow(item->row());
    m_filling = false;
}

void DuplicatesDialog::Merge()
{
    if (RunMerge)
        RunMerge();
    else
        m_review.Merge();
    FillGroups();
}

void DuplicatesDialog::NotDuplicates()
{
    m_review.NotDuplicates();
    if (Dismissed)
        Dismissed();
    FillGroups();
}

void DuplicatesDialog::Skip()
{
    m_review.Skip();
    FillGroups();
}

} // namespace cardolin::app
