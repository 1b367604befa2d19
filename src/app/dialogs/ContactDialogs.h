#pragma once

#include "online/carddav/CardDavHome.h"

#include <functional>
#include <optional>

class QWidget;

namespace cardolin {
class TQorContacts;
}
namespace cardolin::platform {
class DesktopServices;
}

namespace cardolin::app {

// Where a contact (by Uid) lives on a CardDAV server, if anywhere.
using CardDavHomeLookup = std::function<std::optional<carddav::CardDavHome>(const QString &uid)>;

// Lets the collection show its contact dialog over parent; addresses the
// dialog opens go to desktop. Both must outlive the collection's use of it.
// findHome, when given, names the server a contact lives on.
void InstallContactDialogs(TQorContacts &contacts, platform::DesktopServices &desktop, QWidget *parent,
                           CardDavHomeLookup findHome = {});

} // namespace cardolin::app
