#include "app/dialogs/GoogleAccountsPage.h"

#include "app/listview/ListItemsModel.h"
#include "app/listview/QorListView.h"
#include "support/UserPrompts.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace cardolin::app {

namespace {

QString TokenText(const TGoogleAccountData &data)
{
    return data.GoogleRefreshToken.isEmpty() ? GoogleAccountsPage::tr("No") : GoogleAccountsPage::tr("Yes");
}

TGoogleAccountData &DataOf(const TListItem &item)
{
    return *static_cast<TGoogleAccountData *>(item.Data);
}

} // namespace

GoogleAccountsPage::GoogleAccountsPage(UserPrompts &prompts, QWidget *parent) : QWidget(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("GoogleAccountsPage"));
    auto *layout = new QVBoxLayout(this);
    auto *edits = new QFormLayout;
    m_accountEdit = new QLineEdit(this);
    m_accountEdit->setObjectName(QStringLiteral("GoogleAccountEdit"));
    m_accountEdit->setToolTip(tr("Enter account here"));
    m_accountEdit->setPlaceholderText(tr("Enter account here"));
    m_keyEdit = new QLineEdit(this);
    m_keyEdit->setObjectName(QStringLiteral("GoogleGeocodingKeyEdit"));
    m_keyEdit->setToolTip(tr("Enter geocoding key here"));
    m_keyEdit->setPlaceholderText(tr("Enter geocoding key here"));
    edits->addRow(tr("Google Account :"), m_accountEdit);
    edits->addRow(tr("Google Geocoding Key :"), m_keyEdit);
    layout->addLayout(edits);
    for (QLineEdit *edit : {m_accountEdit, m_keyEdit})
        connect(edit, &QLineEdit::returnPressed, this, [this] { Add1Click(); });

    m_list = new TQorListView(this);
    m_list->setObjectName(QStringLiteral("GoogleAccountsQorListView"));
    m_list->Items().SetColumns({tr("Google Account"), tr("Google Geocoding Key"), tr("Google Refresh Token")},
                               {220, 260, 140});
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list, 1);
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { RowClicked(index.row()); });

    m_menu = new QMenu(this);
    m_menu->addAction(tr("Add"), this, [this] { Add1Click(); })->setObjectName(QStringLiteral("Add1"));
    m_delete = m_menu->addAction(tr("Delete"), this, [this] { Delete1Click(); });
    m_delete->setObjectName(QStringLiteral("Delete1"));
    m_clearToken =
        m_menu->addAction(tr("Clear Google Refresh Token"), this, [this] { ClearGoogleRefreshToken1Click(); });
    m_clearToken->setObjectName(QStringLiteral("ClearGoogleRefreshToken1"));
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        UpdateMenu();
        m_menu->popup(m_list->viewport()->mapToGlobal(at));
    });
}

GoogleAccountsPage::~GoogleAccountsPage() = default;

void GoogleAccountsPage::SetAccounts(const std::vector<TGoogleAccountData> &rows)
{
    m_list->Items().Clear();
    m_data.clear();
    for (const TGoogleAccountData &row : rows)
        AddRow(std::make_unique<TGoogleAccountData>(row));
    m_accountEdit->clear();
    m_keyEdit->clear();
}

std::vector<TGoogleAccountData> GoogleAccountsPage::Accounts() const
{
    std::vector<TGoogleAccountData> rows;
    for (int row = 0; row < m_list->Items().Count(); ++row)
        rows.push_back(DataOf(m_list->Items().Item(row)));
    return rows;
}

int GoogleAccountsPage::AddRow(std::unique_ptr<TGoogleAccountData> entry)
{
    TListItem item;
    item.Data = entry.get();
    m_data.push_back(std::move(entry));
    const int row = m_list->Items().AddItem(std::move(item));
    ShowRow(row);
    return row;
}

void GoogleAccountsPage::ShowRow(int row)
{
    TListItem item = m_list->Items().Item(row);
    const TGoogleAccountData &entry = DataOf(item);
    item.Texts = {entry.GoogleAccount, entry.GoogleGeocodingKey, TokenText(entry)};
    m_list->Items().SetItem(row, std::move(item));
}

QList<int> GoogleAccountsPage::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void GoogleAccountsPage::UpdateMenu()
{
    const bool selected = !SelectedRows().isEmpty();
    m_delete->setEnabled(selected);
    m_clearToken->setEnabled(selected);
}

void GoogleAccountsPage::Add1Click()
{
    const QString account = m_accountEdit->text();
    if (account.isEmpty()) {
        m_prompts.ShowError(tr("The Google Account value must be non-empty."));
        return;
    }
    int found = -1;
    for (int row = 0; row < m_list->Items().Count() && found < 0; ++row)
        if (m_list->Items().Item(row).Texts.contains(account))
            found = row;
    if (found < 0)
        found = AddRow(std::make_unique<TGoogleAccountData>());
    TGoogleAccountData &entry = DataOf(m_list->Items().Item(found));
    entry = {account, m_keyEdit->text(), QString()};
    ShowRow(found);
}

void GoogleAccountsPage::Delete1Click()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    std::vector<const void *> gone;
    for (int row : rows)
        gone.push_back(m_list->Items().Item(row).Data);
    m_list->Items().RemoveItems(rows);
    std::erase_if(m_data, [&](const auto &entry) { return std::ranges::find(gone, entry.get()) != gone.end(); });
    m_accountEdit->clear();
}

void GoogleAccountsPage::ClearGoogleRefreshToken1Click()
{
    for (int row : SelectedRows()) {
        DataOf(m_list->Items().Item(row)).GoogleRefreshToken.clear();
        ShowRow(row);
    }
}

void GoogleAccountsPage::RowClicked(int row)
{
    if (row < 0 || row >= m_list->Items().Count())
        return;
    const TGoogleAccountData &entry = DataOf(m_list->Items().Item(row));
    m_accountEdit->setText(entry.GoogleAccount);
    m_keyEdit->setText(entry.GoogleGeocodingKey);
}

} // namespace cardolin::app
