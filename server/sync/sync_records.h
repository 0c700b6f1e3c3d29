#pragma once

#include "sync/timestamp_text.h"

#include <optional>
#include <string>
#include <vector>

enum class RecordKind { Password = 0, Category = 1 };

// One incoming record after its checks, in the form the service keeps and
// hands back: compact JSON with the members the client stores, deletion as
// a JSON boolean (the client honours only `true`), the local `id` dropped.
struct SyncRecord
{
    RecordKind kind = RecordKind::Password;
    std::string uuid;
    Micros updatedAt = 0;
    std::string updatedAtText;
    std::string json;
};

struct SyncRequest
{
    // Absent when the payload carries no mark text at all.
    std::optional<std::string> mark;
    std::vector<SyncRecord> records; // categories first, then passwords
};

struct RegistrationRecord
{
    std::string deviceId;
    std::string masterKeySalt;
    std::string verificationHash;
    std::string deviceName;
    std::string deviceOs;
};

// Both return nullopt and set *reason (for the log: names members, never
// values) when the body is not what the client sends.
std::optional<SyncRequest> parseSyncRequest(const std::string &body, std::string *reason);
std::optional<RegistrationRecord> parseRegistration(const std::string &body, std::string *reason);

// The reply body; records are spliced in as stored.
std::string buildSyncReply(const std::string &mark, const std::vector<SyncRecord> &changes);
