#pragma once

#include "contacts/QorContacts.h"

namespace cardolin::cli {

// A JSON array with one object per contact, every field under its own name in
// the record's order, the photo as "photo": whether the contact has one.
QString ContactsToJson(const TQorContacts &contacts);

} // namespace cardolin::cli
