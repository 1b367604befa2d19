#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;

namespace cardolin {
class TContactsBookSession;
class UserPrompts;
} // namespace cardolin

namespace cardolin::app {

class ContactCommands;

// Refresh, Apply and the switch to another account: what happens to the book
// as a whole. The window shows the result through the callbacks.
class BookCommands : public QObject
{
    Q_OBJECT
public:
    BookCommands(TContactsBookSession &session, ContactCommands &commands, UserPrompts &prompts, QComboBox &accountBox,
                 QObject *parent);

    // A book was loaded; switched tells whether it is another account's.
    std::function<void(bool switched)> Loaded;
    // The book was saved, or a save was refused.
    std::function<void()> Applied;

    void Refresh();
    void Apply();
    // Loads the account chosen in the box; a refused switch puts the box back.
    void SwitchAccount();

    QString SelectedAccount() const;
    void SelectAccount(const QString &account);

private:
    TContactsBookSession &m_session;
    ContactCommands &m_commands;
    UserPrompts &m_prompts;
    QComboBox &m_accountBox;
};

} // namespace cardolin::app
