#include "app/dialogs/AccountsDialog.h"

#include "app/dialogs/CardDavAccountDialog.h"
#include "app/dialogs/GoogleAccountsDialog.h"
#include "app/listview/ListItemsModel.h"
#include "app/listview/QorListView.h"
#include "online/carddav/CardDavAccounts.h"
#include "support/UserPrompts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cardolin::app {

AccountsDialog::AccountsDialog(TQorRegistryEnhanced &registry, UserPrompts &prompts, QWidget *parent)
    : QDialog(parent), m_registry(registry), m_prompts(prompts)
{
    setObjectName(QStringLiteral("AccountsDialog"));
    setWindowTitle(tr("Accounts"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("AccountKindTabs"));
    m_google = new GoogleAccountsPage(prompts, m_tabs);
    m_tabs->addTab(m_google, tr("Google"));
    m_tabs->addTab(CardDavPage(), tr("CardDAV"));
    layout->addWidget(m_tabs, 1);
    layout->addWidget(AccountsButtons(*this));
    LoadCardDavAccounts();
    resize(720, 400);
}

AccountsDialog::~AccountsDialog() = default;

QWidget *AccountsDialog::CardDavPage()
{
    auto *page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("CardDavAccountsPage"));
    auto *layout = new QVBoxLayout(page);
    auto *hint = new QLabel(tr("Contacts on a CardDAV server such as Nextcloud, Fastmail or Radicale. "
                               "Changes here are stored as soon as they are made."),
                            page);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto *row = new QHBoxLayout;
    m_carddav = new TQorListView(page);
    m_carddav->setObjectName(QStringLiteral("CardDavAccountsQorListView"));
    m_carddav->Items().SetColumns({tr("Account"), tr("Server"), tr("User Name"), tr("Address Book")},
                                  {110, 230, 90, 120});
    m_carddav->setSelectionMode(QAbstractItemView::SingleSelection);
    row->addWidget(m_carddav, 1);
    connect(m_carddav, &QAbstractItemView::doubleClicked, this, [this] { EditCardDavAccount(); });
    connect(m_carddav->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AccountsDialog::UpdateButtons);

    auto *buttons = new QVBoxLayout;
    const auto button = [&](const QString &text, const char *name, const QString &tip, void (AccountsDialog::*run)()) {
        auto *push = new QPushButton(text, page);
        push->setObjectName(QLatin1StringView(name));
        push->setToolTip(tip);
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, run);
        buttons->addWidget(push);
        return push;
    };
    button(tr("&Add..."), "AddCardDavAccountButton", tr("Set up an account on a CardDAV server"),
           &AccountsDialog::AddCardDavAccount);
    m_edit = button(tr("&Edit..."), "EditCardDavAccountButton", tr("Change the password or the address book"),
                    &AccountsDialog::EditCardDavAccount);
    m_remove = button(tr("&Remove"), "RemoveCardDavAccountButton",
                      tr("Forget the account; nothing is deleted from the book or the server"),
                      &AccountsDialog::RemoveCardDavAccount);
    m_sync = button(tr("&Sync Now"), "SyncCardDavAccountButton",
                    tr("Close this dialog, keeping its changes, and synchronise the account"),
                    &AccountsDialog::SyncCardDavAccount);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    return page;
}

void AccountsDialog::ShowCardDavPage()
{
    m_tabs->setCurrentIndex(1);
}

void AccountsDialog::LoadCardDavAccounts()
{
    const QString selected = SelectedCardDavAccount();
    m_carddav->Items().Clear();
    for (const QString &name : carddav::StoredCardDavAccountNames(m_registry)) {
        const std::optional<carddav::TCardDavAccount> account = carddav::ReadCardDavAccount(m_registry, name);
        if (!account)
            continue;
        TListItem item;
        item.Texts = {account->name, account->address, account->user,
                      account->bookName.isEmpty() ? account->bookHref : account->bookName};
        item.ToolTip = account->BookUrl().toDisplayString(QUrl::RemoveUserInfo);
        m_carddav->Items().AddItem(std::move(item));
    }
    SelectCardDavAccount(selected);
    UpdateButtons();
}

QString AccountsDialog::SelectedCardDavAccount() const
{
    const QModelIndexList rows = m_carddav->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : m_carddav->Items().Text(rows.first().row(), 0);
}

void AccountsDialog::SelectCardDavAccount(const QString &name)
{
    m_carddav->clearSelection();
    for (int row = 0; row < m_carddav->Items().Count(); ++row)
        if (m_carddav->Items().Text(row, 0) == name) {
            const QModelIndex index = m_carddav->model()->index(row, 0);
            m_carddav->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_carddav->setCurrentIndex(index);
        }
    UpdateButtons();
}

void AccountsDialog::UpdateButtons()
{
    const bool selected = !SelectedCardDavAccount().isEmpty();
    for (QPushButton *push : {m_edit, m_remove, m_sync})
        push->setEnabled(selected);
}

void AccountsDialog::AddCardDavAccount()
{
    CardDavAccountDialog add(m_registry, m_prompts, {}, this);
    add.setResult(QDialog::Rejected);
    ExecDialog(add);
    if (add.result() != QDialog::Accepted)
        return;
    LoadCardDavAccounts();
    SelectCardDavAccount(add.NameEdit()->text());
}

void AccountsDialog::EditCardDavAccount()
{
    const QString name = SelectedCardDavAccount();
    if (name.isEmpty())
        return;
    CardDavAccountDialog edit(m_registry, m_prompts, name, this);
    edit.setResult(QDialog::Rejected);
    ExecDialog(edit);
    if (edit.result() == QDialog::Accepted)
        LoadCardDavAccounts();
}

void AccountsDialog::RemoveCardDavAccount()
{
    const QString name = SelectedCardDavAccount();
    if (name.isEmpty())
        return;
    if (!m_prompts.AskYesNo(tr("Remove the CardDAV account \"%1\"?\n\nIts password and what Cardolin remembers of "
                               "its last synchronisation are forgotten. The contacts in your book and on the "
                               "server stay as they are.")
                                .arg(name)))
        return;
    carddav::RemoveCardDavAccount(m_registry, name);
    LoadCardDavAccounts();
}

void AccountsDialog::SyncCardDavAccount()
{
    const QString name = SelectedCardDavAccount();
    if (name.isEmpty())
        return;
    Q_EMIT SyncRequested(name);
    accept();
}

} // namespace cardolin::app
