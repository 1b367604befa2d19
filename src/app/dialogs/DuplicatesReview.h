#pragma once

#include "contacts/ContactFields.h"
#include "contacts/DuplicateFinder.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace cardolin {
class TQorContacts;
}

namespace cardolin::app {

// One field of the chosen group, side by side: each member's value as shown,
// and the member whose value the merge keeps. Lists are joined instead.
struct DuplicateFieldRow
{
    const ContactField *field = nullptr;
    QString caption;
    QStringList values; // one per member, in the group's order
    bool differs = false;
    bool joined = false;
    int choice = 0;
};

// What the Find Duplicates dialog does, without widgets: the groups of the book,
// the chosen group's fields and choices, and the three answers to a group.
class DuplicatesReview
{
public:
    // dismissed is where "not duplicates" is remembered; both must outlive this.
    DuplicatesReview(TQorContacts &book, DismissedDuplicates &dismissed);

    // Looks for groups again; the first one is chosen.
    void Find();
    const std::vector<DuplicateGroup> &Groups() const { return m_groups; }
    // "Anna Weber, A. Weber" and "Same e-mail address, same name".
    QString GroupTitle(size_t group) const;
    QString ReasonsText(size_t group) const;

    // The group shown; -1 when there is none left.
    int Selected() const { return m_selected; }
    void Select(int group);
    const std::vector<TContactData *> &Members() const;
    QString MemberName(size_t member) const;
    // The member that stays: created first, it keeps its Uid and Created.
    int SurvivorIndex() const { return m_survivor; }
    const std::vector<DuplicateFieldRow> &Rows() const { return m_rows; }
    // Keeps member's value of the row; refused for a joined row or an unknown member.
    bool Choose(size_t row, int member);

    // Merges the chosen group by the choices: the survivor takes the chosen
    // values, the lists of all members and the oldest creation date; the others
    // leave the book. Returns the survivor. The caller records it for undo.
    TContactData *Merge();
    // Remembers every pair of the chosen group as different people.
    void NotDuplicates();
    // Leaves the chosen group for now.
    void Skip();

private:
    void BuildRows();
    void DropSelected();

    TQorContacts &m_book;
    DismissedDuplicates &m_dismissed;
    std::vector<DuplicateGroup> m_groups;
    int m_selected = -1;
    int m_survivor = 0;
    std::vector<DuplicateFieldRow> m_rows;
};

} // namespace cardolin::app
