#pragma once

#include "contacts/DuplicateFinder.h"

#include <vector>

namespace cardolin {

class TQorContacts;

// The member that stays when a group is merged: the one created first (a record
// without a creation date counts as newer), the first in book order among equals.
// It keeps its Uid, so servers and memories that know it keep knowing it.
TContactData *DuplicateSurvivor(const std::vector<TContactData *> &members);

// Merges each group as Clean merges records of one name: the newest record's
// non-empty values first, then the older ones'. The survivor takes the merged
// values and the oldest creation date; the others leave the book, through the
// change recorder when one is installed. Returns how many contacts left.
int MergeDuplicateGroups(TQorContacts &book, const std::vector<DuplicateGroup> &groups);

} // namespace cardolin
