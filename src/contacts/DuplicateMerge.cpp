#include "contacts/DuplicateMerge.h"

#include "contacts/QorContacts.h"

#include <algorithm>

namespace cardolin {

namespace {

// Unknown creation dates sort last.
bool CreatedEarlier(const TContactData *a, const TContactData *b)
{
    if ((a->Created > 0) != (b->Created > 0))
        return a->Created > 0;
    return a->Created < b->Created;
}

} // namespace

TContactData *DuplicateSurvivor(const std::vector<TContactData *> &members)
{
    const auto first = std::min_element(members.begin(), members.end(), CreatedEarlier);
    return first == members.end() ? nullptr : *first;
}

int MergeDuplicateGroups(TQorContacts &book, const std::vector<DuplicateGroup> &groups)
{
    std::vector<TContactData *> leaving;
    for (const DuplicateGroup &group : groups) {
        if (group.contacts.size() < 2)
            continue;
        std::vector<TContactData *> newestFirst = group.contacts;
        std::stable_sort(newestFirst.begin(), newestFirst.end(),
                         [](const TContactData *a, const TContactData *b) { return a->Modified > b->Modified; });
        // After the first step the merged record is the newest, so every later
        // record only fills what is still empty.
        TContactData merged = *newestFirst.front();
        for (size_t i = 1; i < newestFirst.size(); ++i)
            book.MergeContactData(newestFirst[i], &merged, &merged);
        TContactData *survivor = DuplicateSurvivor(group.contacts);
        book.NoteWillChange(survivor);
        merged.Uid = survivor->Uid;
        merged.Created = survivor->Created;
        merged.Photo = survivor->Photo; // photos belong to one record, beside the book
        *survivor = std::move(merged);
        for (TContactData *member : group.contacts)
            if (member != survivor)
                leaving.push_back(member);
    }
    return leaving.empty() ? 0 : book.DeleteContactDataList(leaving);
}

} // namespace cardolin
