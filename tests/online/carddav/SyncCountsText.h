#pragma once

#include "online/carddav/CardDavSync.h"

#include <QString>

#include <string>

namespace cardolin::carddav {

// "local 1/0/0 server 0/2/0": created, updated, deleted on each side, for
// failure messages and exact comparisons.
inline std::string CountsText(const TSyncCounts &c)
{
    return QStringLiteral("local %1/%2/%3 server %4/%5/%6")
        .arg(c.localCreated)
        .arg(c.localUpdated)
        .arg(c.localDeleted)
        .arg(c.serverCreated)
        .arg(c.serverUpdated)
        .arg(c.serverDeleted)
        .toStdString();
}

} // namespace cardolin::carddav
