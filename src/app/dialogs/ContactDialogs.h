#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace cardolin {
class TQorContacts;
}
namespace cardolin::platform {
class DesktopServices;
}

namespace cardolin::app {

// Lets the collection show its contact dialog over parent; addresses the
// dialog opens go to desktop. Both must outlive the collection's use of it.
// bookFile names the book whose kept photos the dialog shows ("" for none).
void InstallContactDialogs(TQorContacts &contacts, platform::DesktopServices &desktop, QWidget *parent,
                           std::function<QString()> bookFile = {});

} // namespace cardolin::app
