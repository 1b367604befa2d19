#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class QTabWidget;

namespace cardolin {
class TQorRegistryEnhanced;
class UserPrompts;
} // namespace cardolin

namespace cardolin::app {

class GoogleAccountsPage;
class TQorListView;

// Every account the window can sync with, one tab per kind. Google edits
// wait for OK, as they always have; CardDAV accounts are stored as soon as
// their own dialog closes, since adding one already signed in to the server.
class AccountsDialog : public QDialog
{
    Q_OBJECT
public:
    AccountsDialog(TQorRegistryEnhanced &registry, UserPrompts &prompts, QWidget *parent = nullptr);
    ~AccountsDialog() override;

    GoogleAccountsPage &Google() const { return *m_google; }
    QTabWidget *Tabs() const { return m_tabs; }
    void ShowCardDavPage();

    // The CardDAV list from the settings, the selection kept where it can be.
    void LoadCardDavAccounts();
    TQorListView *CardDavList() const { return m_carddav; }
    QString SelectedCardDavAccount() const;
    void SelectCardDavAccount(const QString &name);

    void AddCardDavAccount();
    void EditCardDavAccount();
    // Asks first; removing forgets the password and the sync state.
    void RemoveCardDavAccount();
    // Closes the dialog as OK does and asks the window to sync the account.
    void SyncCardDavAccount();

    // Shows the Add and Edit dialogs; tests replace it.
    std::function<void(QDialog &)> ExecDialog = [](QDialog &dialog) { dialog.exec(); };

Q_SIGNALS:
    void SyncRequested(const QString &account);

private:
    QWidget *CardDavPage();
    void UpdateButtons();

    TQorRegistryEnhanced &m_registry;
    UserPrompts &m_prompts;
    QTabWidget *m_tabs = nullptr;
    GoogleAccountsPage *m_google = nullptr;
    TQorListView *m_carddav = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_sync = nullptr;
};

} // namespace cardolin::app
