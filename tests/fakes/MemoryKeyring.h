#pragma once

#include "platform/SecretStore.h"

#include <map>

namespace cardolin::testing {

// A keyring in memory; `answering` false makes every call fail as a dead one
// would, `locked` as one whose owner declined to unlock it, `forgetful` says
// it took a secret it did not keep.
struct MemoryKeyring final : platform::SecretStore
{
    std::map<QString, QString> entries;
    bool answering = true;
    bool locked = false;
    bool forgetful = false;
    bool refused = false;

    std::optional<QString> Read(const QString &service, const QString &key) override
    {
        const auto found = entries.find(service + '\\' + key);
        refused = locked;
        return answering && !locked && found != entries.end() ? std::optional(found->second) : std::nullopt;
    }
    bool Write(const QString &service, const QString &key, const QString &secret) override
    {
        refused = locked;
        if (answering && !locked && !forgetful)
            entries[service + '\\' + key] = secret;
        return answering && !locked;
    }
    bool Remove(const QString &service, const QString &key) override
    {
        refused = locked;
        if (answering && !locked)
            entries.erase(service + '\\' + key);
        return answering && !locked;
    }
    bool Answers() override { return answering; }
    bool LastCallRefused() const override { return refused; }
};

} // namespace cardolin::testing
