#pragma once

#include <QString>
#include <QStringList>

namespace cardolin {

// What an import, export, book load or save, or online read did. Error is
// empty unless the operation as a whole failed (a file that cannot be read or
// saved, a header no layout knows, a reader's bound), and then says why in the
// user's words; the functions that return it show nothing themselves.
struct [[nodiscard]] TransferResult
{
    int Contacts = 0; // read and kept, or written
    int Refused = 0;  // records refused, files of a folder that gave none, contacts left out
    QString Error;
    // What went wrong without failing the whole: shown, never fatal.
    QStringList Warnings = {};

    bool Failed() const { return !Error.isEmpty(); }
    static TransferResult Failure(QString error, int contacts = 0)
    {
        return TransferResult{contacts, 0, std::move(error)};
    }
};

} // namespace cardolin
