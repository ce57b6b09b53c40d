// Where the score board keeps its runs, and its verification queue: the one
// interface the API, the page and the verifiers use, whatever database is
// behind it (SQLite in a data folder, or PostgreSQL). Every call is one
// transaction; a call that returns has committed. Failures of the database
// itself are thrown as StoreError, so no caller mistakes one for "not found".
//
// Times are seconds since 1970 (UTC), passed in by the caller, so the queue's
// leases can be tested without waiting.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The schema this build reads and writes; the database records its own.
inline constexpr int kRunStoreSchemaVersion = 1;

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class RunStatus { kQueued, kVerified, kRefused };

// A run as it arrives: the file as sent, and what the server derived from it.
struct NewRun {
    std::string name;                  // already checked: 1-24 letters, digits, space, -_.
    std::vector<std::uint8_t> replay;  // the .tsreplay file, byte for byte
    std::string fileHash;              // SHA-256 of `replay`, lowercase hex: duplicates share it
    std::string keyHash;               // SHA-256 of the delete key, lowercase hex; never the key
    std::int64_t submittedAt = 0;
};

// A run as stored. Score, stage, iterations and duration are the verifier's,
// set only once the run is verified; `reason` only when refused.
struct StoredRun {
    std::int64_t id = 0;
    std::string name;
    RunStatus status = RunStatus::kQueued;
    std::string reason;
    std::int64_t score = 0;
    std::int32_t stage = 0;
    std::uint64_t iterations = 0;
    std::int64_t durationMs = 0;
    std::string gameVersion;  // the verifier's reading of the header; empty while queued
    bool practice = false;
    std::int64_t submittedAt = 0;
    std::int64_t verifiedAt = 0;  // when the verdict was written; 0 while queued
};

struct SubmitResult {
    std::int64_t id = 0;
    bool duplicate = false;  // the same file was there already: `id` is the first run's
};

// One page of the ranked list (verified runs only): score from high to low,
// equal scores in the order they were submitted. `next` continues after the
// page's last row; none when the page is the last.
struct RankedPage {
    std::vector<StoredRun> runs;
    std::optional<std::string> next;
};

enum class DeleteResult { kDeleted, kNotFound, kWrongKey };

// A queued run handed to one verifier. The claim is the worker's until
// `claimedAt + lease`; after that another worker may claim the run again.
struct Claim {
    std::int64_t runId = 0;
    std::vector<std::uint8_t> replay;
    std::string worker;
    std::int64_t claimedAt = 0;
    int attempts = 0;  // how many claims the run has had, this one included
};

// What a verifier found.
struct Verdict {
    RunStatus status = RunStatus::kRefused;  // kVerified or kRefused
    std::string reason;                      // refused: why, in words
    std::int64_t score = 0;
    std::int32_t stage = 0;
    std::uint64_t iterations = 0;
    std::int64_t durationMs = 0;
    std::string gameVersion;
    bool practice = false;
};

class RunStore {
  public:
    virtual ~RunStore() = default;

    // The schema version the database carries.
    virtual int SchemaVersion() = 0;

    // Stores the run, queued, and commits before returning (the API answers
    // 202 only after this). The same file hash again stores nothing and
    // answers the first run's id with `duplicate`.
    virtual SubmitResult Submit(const NewRun& run) = 0;

    virtual std::optional<StoredRun> Get(std::int64_t id) = 0;
    // The file as it was sent.
    virtual std::optional<std::vector<std::uint8_t>> Replay(std::int64_t id) = 0;

    // `after` is a page's `next`, or empty for the first page; a cursor this
    // store did not make throws std::invalid_argument. 1 <= limit.
    virtual RankedPage Ranked(int limit, const std::string& after) = 0;
    // Runs still being checked, oldest first.
    virtual std::vector<StoredRun> Queued(int limit) = 0;

    // Deletes the run when `keyHash` is the one stored with it.
    virtual DeleteResult Delete(std::int64_t id, const std::string& keyHash) = 0;
    // The operator's delete (admin token): any run.
    virtual bool DeleteAny(std::int64_t id) = 0;

    // The oldest queued run that nobody holds, or whose lease (claimedAt +
    // leaseSeconds) has run out, now claimed by `worker`.
    virtual std::optional<Claim> ClaimNext(const std::string& worker, std::int64_t now,
                                           std::int64_t leaseSeconds) = 0;
    // Writes the verdict only if the run is still queued and still this claim's
    // (same worker and claimedAt): false when the lease was lost, so a run is
    // never verified twice.
    virtual bool Finish(const Claim& claim, const Verdict& verdict, std::int64_t now) = 0;
    // Gives the run back to the queue at once (its worker died), if still this claim's.
    virtual bool Release(const Claim& claim) = 0;
    // Gives every claimed run back to the queue; for a store only one server
    // uses (SQLite in its folder), where at start every claim is a dead server's.
    virtual int ReleaseAllClaims() = 0;
};

// SQLite in `folder`/scores.sqlite3, WAL mode, created or upgraded on open.
std::unique_ptr<RunStore> OpenSqliteStore(const std::string& folder);
