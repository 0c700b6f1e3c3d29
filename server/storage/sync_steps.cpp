#include "storage/sync_steps.h"

#include <algorithm>

namespace {
// How long a client may take from collecting its changes to signing.
constexpr Micros collectAllowanceUs = 60LL * 1000000;
} // namespace

std::optional<SyncOutcome::Status> refusal(const SyncStart &start)
{
    if (!start.accountFound)
        return SyncOutcome::Status::TokenRefused;
    if (!start.signatureFresh)
        return SyncOutcome::Status::Replayed;
    if (!start.deviceFound)
        return SyncOutcome::Status::UnknownDevice;
    if (start.revoked)
        return SyncOutcome::Status::Revoked;
    return std::nullopt;
}

PresentedMark presentedMark(const SyncRequest &request, const SyncStart &start)
{
    PresentedMark presented;
    if (!request.mark)
        return presented;
    if (start.markSeq) {
        presented.known = true;
        presented.coversAll = true;
        presented.seq = *start.markSeq;
        presented.issued = start.markIssued;
        presented.instant = parseTimestamp(*request.mark).value_or(0);
    } else {
        // The client sends rows whose updated_at is textually greater than
        // its mark: the empty text and the epoch select them all.
        const auto instant = parseTimestamp(*request.mark);
        presented.coversAll = request.mark->empty() || (instant && *instant <= 0);
    }
    return presented;
}

std::string newMark(const PresentedMark &presented, Micros requestTime, std::optional<Micros> newestTaken,
                    qint64 marksIssued)
{
    // When the device proved what it holds, the mark stays below its own
    // clock at the moment it collected its changes: a microsecond past the
    // mark it came with, just below the newest of its own records taken
    // here (records it merely echoes back never count: they came from the
    // service and may carry another device's clock), or a minute before the
    // time it signed the request (the client signs right after collecting).
    // It never passes the signing time, which also guards a device whose
    // clock was set back. Otherwise a mark at the start of time makes it
    // send everything.
    Micros markTime;
    if (presented.coversAll) {
        markTime = std::max(presented.instant + 1, requestTime - collectAllowanceUs);
        if (newestTaken)
            markTime = std::max(markTime, *newestTaken - 1);
        markTime = std::min(markTime, requestTime - 1000);
    } else {
        markTime = marksIssued;
    }
    return formatMark(markTime);
}

MergeResult mergeResult(const SyncRequest &request, const std::vector<qint64> &takenSeqs, qint64 startSeq)
{
    MergeResult merge;
    const qint64 incoming = qint64(request.records.size());
    merge.taken.assign(request.records.size(), false);
    for (const qint64 seq : takenSeqs) {
        const qint64 index = seq - startSeq - 1;
        if (index >= 0 && index < incoming)
            merge.taken[std::size_t(index)] = true;
    }
    for (std::size_t i = 0; i < request.records.size(); ++i) {
        const SyncRecord &record = request.records[i];
        if (merge.taken[i])
            merge.newestTaken = std::max(merge.newestTaken.value_or(record.updatedAt), record.updatedAt);
        else
            merge.refused.push_back(&record);
    }
    return merge;
}

void ChangeList::add(int kind, const QString &uuid, std::string body)
{
    SyncRecord change;
    change.kind = kind == int(RecordKind::Category) ? RecordKind::Category : RecordKind::Password;
    change.json = std::move(body);
    m_sent.insert({int(change.kind), uuid});
    m_changes.push_back(std::move(change));
}

bool ChangeList::sent(const SyncRecord &record) const
{
    return m_sent.contains({int(record.kind), QString::fromStdString(record.uuid)});
}

