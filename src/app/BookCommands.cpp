#include "app/BookCommands.h"

#include "app/ContactCommands.h"
#include "contacts/BookSession.h"
#include "support/UserPrompts.h"

#include <QComboBox>

namespace cardolin::app {

BookCommands::BookCommands(TContactsBookSession &session, ContactCommands &commands, UserPrompts &prompts,
                           QComboBox &accountBox, QObject *parent)
    : QObject(parent), m_session(session), m_commands(commands), m_prompts(prompts), m_accountBox(accountBox)
{
    connect(&m_accountBox, &QComboBox::activated, this, [this] { SwitchAccount(); });
}

void BookCommands::Refresh()
{
    const QString account = SelectedAccount();
    if (account.isEmpty())
        return; // no account: nothing to load, nothing Apply could save to
    {
        BusyCursor busy(m_prompts);
        // Still modified after a refused refresh means the user's save failed:
        // the changes stay on screen.
        if (!m_session.Refresh(account) && m_session.Modified())
            return;
    }
    m_commands.BookChanged();
    Loaded(false);
}

void BookCommands::Apply()
{
    {
        BusyCursor busy(m_prompts);
        if (m_session.Save())
            m_commands.History().Clear();
    }
    Applied();
}

void BookCommands::SwitchAccount()
{
    const QString account = SelectedAccount();
    if (account.isEmpty() || account == m_session.LoadedWindowsUserAccount())
        return;
    bool switched = false;
    {
        BusyCursor busy(m_prompts);
        switched = m_session.SwitchAccount(account) || m_session.LoadedWindowsUserAccount() == account;
    }
    if (!switched) {
        SelectAccount(m_session.LoadedWindowsUserAccount());
        return;
    }
    m_commands.BookChanged();
    m_commands.AccountSwitched();
    Loaded(true);
}

QString BookCommands::SelectedAccount() const
{
    return m_accountBox.currentIndex() < 0 ? QString() : m_accountBox.currentText();
}

void BookCommands::SelectAccount(const QString &account)
{
    m_accountBox.setCurrentIndex(m_accountBox.findText(account, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

} // namespace cardolin::app
