#pragma once

#include "online/carddav/CardDavAccountSetup.h"

#include <QDialog>
#include <QFutureWatcher>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace cardolin {
class TQorRegistryEnhanced;
class UserPrompts;
} // namespace cardolin

namespace cardolin::app {

// Adds a CardDAV account, or changes the password or address book of one:
// signs in with what was typed, offers the address books the server has,
// and stores the account with the one picked.
class CardDavAccountDialog : public QDialog
{
    Q_OBJECT
public:
    // editing: the stored account to change; empty to add one.
    CardDavAccountDialog(TQorRegistryEnhanced &registry, UserPrompts &prompts, const QString &editing = {},
                         QWidget *parent = nullptr);
    ~CardDavAccountDialog() override;

    // Asks the server for its address books, off the window's thread.
    void FindAddressBooks();
    bool Searching() const { return m_searching; }
    // Offers books to pick from, the first one picked.
    void OfferBooks(const QList<carddav::TAddressBookInfo> &books);

    // Stores the account with the picked book; stays open when it cannot.
    void accept() override;
    void reject() override;

    QLineEdit *NameEdit() const { return m_name; }
    QLineEdit *AddressEdit() const { return m_address; }
    QLineEdit *UserEdit() const { return m_user; }
    QLineEdit *PasswordEdit() const { return m_password; }
    QPushButton *FindButton() const { return m_find; }
    QListWidget *BookList() const { return m_books; }
    QProgressBar *BusyBar() const { return m_busy; }
    QPushButton *OkButton() const { return m_ok; }

Q_SIGNALS:
    // A search ended, whether it found books or not.
    void SearchEnded();

private:
    carddav::TAccountForm Form() const;
    void SearchDone();
    void SignInChanged();
    void UpdateControls();

    TQorRegistryEnhanced &m_registry;
    UserPrompts &m_prompts;
    carddav::CardDavAccountSetup m_setup;
    QList<carddav::TAddressBookInfo> m_found;
    QFutureWatcher<carddav::TDiscovery> m_watcher;
    bool m_searching = false; // until its end is handled, however soon the thread is done
    QLineEdit *m_name = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_find = nullptr;
    QProgressBar *m_busy = nullptr;
    QLabel *m_status = nullptr;
    QListWidget *m_books = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace cardolin::app
