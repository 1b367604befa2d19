#pragma once

#include "contacts/DuplicateFinder.h"
#include "contacts/QorContacts.h"

#include <vector>

namespace cardolin::cli {

// A paragraph per group: its reasons, then each member's display name and Uid.
QString DuplicateGroupsText(const TQorContacts &contacts, const std::vector<DuplicateGroup> &groups);
// [{"reasons": [...], "contacts": [{"uid": ..., "name": ...}, ...]}, ...]
QString DuplicateGroupsJson(const TQorContacts &contacts, const std::vector<DuplicateGroup> &groups);

} // namespace cardolin::cli
