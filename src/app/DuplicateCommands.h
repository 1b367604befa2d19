#pragma once

#include <QObject>

namespace cardolin {
class TQorContacts;
class TQorRegistryEnhanced;
class UserPrompts;
} // namespace cardolin

namespace cardolin::app {

class ContactCommands;
class MainWindow;

// Tools > Find Duplicates: the review dialog over the book, its merges recorded
// for undo and its "not duplicates" kept in the settings.
class DuplicateCommands : public QObject
{
    Q_OBJECT
public:
    DuplicateCommands(MainWindow &window, TQorContacts &contacts, ContactCommands &commands,
                      TQorRegistryEnhanced &registry, UserPrompts &prompts);

    void FindDuplicatesClick();

private:
    MainWindow &m_window;
    TQorContacts &m_contacts;
    ContactCommands &m_commands;
    TQorRegistryEnhanced &m_registry;
    UserPrompts &m_prompts;
};

} // namespace cardolin::app
