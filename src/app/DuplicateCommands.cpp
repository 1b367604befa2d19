#include "app/DuplicateCommands.h"

#include "app/BookChanges.h"
#include "app/ContactCommands.h"
#include "app/MainWindow.h"
#include "app/dialogs/DuplicatesDialog.h"
#include "app/dialogs/DuplicatesReview.h"
#include "contacts/ContactUndo.h"
#include "support/UserPrompts.h"

namespace cardolin::app {

DuplicateCommands::DuplicateCommands(MainWindow &window, TQorContacts &contacts, ContactCommands &commands,
                                     TQorRegistryEnhanced &registry, UserPrompts &prompts)
    : QObject(&window), m_window(window), m_contacts(contacts), m_commands(commands), m_registry(registry),
      m_prompts(prompts)
{}

void DuplicateCommands::FindDuplicatesClick()
{
    DismissedDuplicates dismissed = ReadDismissedDuplicates(m_registry);
    DuplicatesReview review(m_contacts, dismissed);
    {
        BusyCursor busy(m_prompts);
        review.Find();
    }
    if (review.Groups().empty()) {
        m_prompts.ShowInformation(tr("No duplicate contacts found."));
        return;
    }
    DuplicatesDialog dialog(review, &m_window);
    dialog.RunMerge = [&] {
        // Each merge is a step of its own: undo brings that group back whole.
        TUndoRecording recording(m_commands.History(), m_contacts, tr("Merge Duplicates"));
        review.Merge();
        const std::vector<TContactData *> touched = recording.Step().Records();
        recording.Commit();
        Q_EMIT m_window.Changes().Changed(touched, true);
    };
    dialog.Dismissed = [&] { WriteDismissedDuplicates(m_registry, dismissed); };
    m_window.ExecDialog(dialog);
}

} // namespace cardolin::app
