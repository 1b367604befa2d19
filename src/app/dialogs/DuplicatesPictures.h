#pragma once

#include <QString>

namespace cardolin::app {

// Saves a picture of the Find Duplicates dialog over a small sample book into
// folder. Returns the number of pictures that could not be written.
int SaveDuplicatesDialogPictures(const QString &folder);

} // namespace cardolin::app
