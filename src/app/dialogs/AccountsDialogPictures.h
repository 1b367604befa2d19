#pragma once

#include <QString>

namespace cardolin::app {

// Saves pictures of the Accounts dialog (its CardDAV and Google pages over
// sample accounts) and of the address book choice when adding a CardDAV
// account, into folder. The number of pictures that could not be written.
int SaveAccountsDialogPictures(const QString &folder);

} // namespace cardolin::app
