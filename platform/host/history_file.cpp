/*
 * Keeps numbered states in a log file on disk and in a matching list in memory. Opening replays
 * the log's records (a new state, a move of the position, a drop) into the list and cuts the file
 * at the first that fails its checks; later changes write a record at the end of the file, then
 * change the list. A flush round, on a thread or in the caller, makes records durable and may
 * start a rewrite that leaves dead records out. One mutex guards the list, the file's end, the
 * descriptor and the flush flags. After a failed write or flush, new states stay in memory.
 */
#include "platform/host/history_file.h"

#include "platform/host/crc32.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace miravelt {

namespace {

// Byte offsets in a record's head. Bytes 1 to 3 and 28 to 31 are unused and must be zero. The
// checksum comes after all the fields it covers, so the covered part is the first CrcOffset bytes.
constexpr std::size_t KindOffset = 0;
constexpr std::size_t SizeOffset = 4;
constexpr std::size_t NumberOffset = 8;
constexpr std::size_t FollowsOffset = 16;
constexpr std::size_t CrcOffset = 24;
// This one is an offset in the file's header, after the 8 bytes of magic, not in a record.
constexpr std::size_t VersionOffset = 8;

// Low byte first whatever the host's order: 0x01020304 is stored as 04 03 02 01.
void store32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void store64(uint8_t* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Reads from the highest byte down, so that each shift makes room for the next lower one; the
// inverse of store32.
uint32_t load32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}
uint64_t load64(const uint8_t* at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}

// One running checksum over the head's first 24 bytes and then the state, so a state cannot be
// paired with another record's number or size. The unused bytes 28 to 31 are outside it; parseHead
// checks them for zero instead.
uint32_t recordCrc(std::span<const uint8_t> head, std::span<const uint8_t> state) {
    return crc32Of(state, crc32Of(head.first(CrcOffset)));
}

std::vector<uint8_t> makeRecord(HistoryRecordKind kind, uint64_t number, uint64_t follows,
                                std::span<const uint8_t> state) {
    std::vector<uint8_t> record(HistoryRecordHeadBytes + state.size(), 0);
    record[KindOffset] = static_cast<uint8_t>(kind);
    store32(&record[SizeOffset], static_cast<uint32_t>(state.size()));
    store64(&record[NumberOffset], number);
    store64(&record[FollowsOffset], follows);
    if (!state.empty()) std::memcpy(&record[HistoryRecordHeadBytes], state.data(), state.size());
    // Comes last: the checksum is taken over the kind, size, number and follows fields already
    // stored above.
    store32(&record[CrcOffset], recordCrc(record, state));
    return record;
}

// The bytes left at zero belong to the format too, because open compares the whole header with
// this one.
std::vector<uint8_t> makeHeader() {
    std::vector<uint8_t> header(HistoryHeaderBytes, 0);
    std::memcpy(header.data(), HistoryMagic, 8);
    header[VersionOffset] = static_cast<uint8_t>(HistoryVersion);
    header[VersionOffset + 1] = static_cast<uint8_t>(HistoryVersion >> 8);
    return header;
}

// A record's head that keeps to the layout, before its CRC is checked.
struct Head {
    HistoryRecordKind kind;
    std::size_t size;
    // For a State its own number; for a Move or a Drop, the number of the state it acts on.
    uint64_t number;
    // The number of the state at the position when this one was added, 0 when the history was
    // empty. It is 0 in a Move or a Drop.
    uint64_t follows;
    uint32_t crc;
};
std::optional<Head> parseHead(const uint8_t* head) {
    const uint8_t kind = head[KindOffset];
    if (kind < 1 || kind > 3) return std::nullopt;
    if (head[1] || head[2] || head[3] || load32(head + 28) != 0) return std::nullopt;
    const Head h{static_cast<HistoryRecordKind>(kind), load32(head + SizeOffset), load64(head + NumberOffset),
                 load64(head + FollowsOffset), load32(head + CrcOffset)};
    const bool isState = h.kind == HistoryRecordKind::State;
    // A state has at least one byte, and the upper limit keeps a damaged size field from asking
    // for a huge buffer before the checksum can be tested. Moves and drops carry no state and no
    // predecessor.
    if (isState ? (h.size < 1 || h.size > HistoryStateMaxBytes) : (h.size != 0 || h.follows != 0))
        return std::nullopt;
    // Number 0 is kept free, since a follows field of 0 means that there was no state before.
    if (h.number == 0) return std::nullopt;
    return h;
}

// Goes on after short reads and interrupted calls. Reaching the end of the file early is a failure
// too, and as that sets no errno, callers that report a reason fall back to EIO.
bool readAll(int fd, uint8_t* into, std::size_t count, uint64_t offset) {
    while (count > 0) {
        const ssize_t n = ::pread(fd, into, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        into += n;
        count -= static_cast<std::size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

// False can mean that a part was written; the caller must cut the file back or throw it away.
bool writeAll(int fd, const uint8_t* bytes, std::size_t count, uint64_t offset) {
    while (count > 0) {
        const ssize_t n = ::pwrite(fd, bytes, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

// Applies one whole record to the history it rebuilds; false when the record
// does not fit the history so far.
template <class E> bool replay(HistoryList<E>& list, const Head& head, uint64_t offset) {
    switch (head.kind) {
    case HistoryRecordKind::State: {
        // It follows the position, and its number is above the numbers of the states before it.
        const uint64_t at = list.empty() ? 0 : list[list.position()].number;
        // For example, with states 1, 2 and 3 and the position moved back to 2, the next state is
        // number 4 and must say that it follows 2. A record naming 3 would belong to a different
        // course of events.
        if (head.follows != at || (at != 0 && head.number <= at)) return false;
        E entry{};
        entry.number = head.number;
        entry.size = head.size;
        // The offset is that of the record's head, not of the state's bytes; read and rewrite load
        // the record from there.
        entry.offset = offset;
        list.append(std::move(entry));
        return true;
    }
    case HistoryRecordKind::Move:
    case HistoryRecordKind::Drop: {
        const std::size_t index = list.find(head.number);
        // A move or drop of a state the list does not hold means the log no longer makes sense
        // here, and open stops reading at it.
        if (index == HistoryList<E>::NotFound) return false;
        if (head.kind == HistoryRecordKind::Move)
            list.moveTo(index);
        else
            list.drop(index);
        return true;
    }
    }
    return false;
}

// The bytes the records of a history need at the least: its states, and a move when the position is not the
// last.
template <class E> uint64_t liveBytes(const HistoryList<E>& list) {
    // Each state costs its bytes and one head. With three states and the position on the second,
    // the line below adds a fourth head for the move.
    uint64_t bytes = list.bytes() + HistoryRecordHeadBytes * list.count();
    if (!list.empty() && list.position() + 1 != list.count()) bytes += HistoryRecordHeadBytes;
    return bytes;
}

std::string withReason(const std::string& what, int errorNumber) {
    return what + ": " + std::strerror(errorNumber);
}

// In the same folder as the real file, so that the rename stays within one file system. For
// display.mem.history it gives .display.mem.history.new.
std::string temporaryNameOf(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".new";
}

// Writes a whole new file beside the old one, flushed, then renamed over it
// and the rename flushed too. The temporary name is fixed: only the program
// that holds the display file writes it.
bool replaceWhole(int folderFd, const std::filesystem::path& path,
                  const std::function<bool(int fd, uint64_t& end)>& fill, int& error) {
    const std::string temporary = temporaryNameOf(path);
    const int fd =
        ::openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    uint64_t end = 0;
    bool ok = fill(fd, end);
    if (!ok) error = errno ? errno : EIO;
    // The contents must be on the disk before the rename: otherwise a crash could leave the real
    // name on a file whose bytes never arrived.
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    // A failed close counts as a failed write, but does not replace an earlier error, which is the
    // one worth reporting.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::renameat(folderFd, temporary.c_str(), folderFd, path.filename().c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlinkat(folderFd, temporary.c_str(), 0);
        return false;
    }
    ::fsync(folderFd);
    return true;
}

} // namespace

// The suffix is added to the file name itself, not as a further path component: display.mem gives
// display.mem.history.
std::filesystem::path HistoryFile::pathFor(const std::filesystem::path& display) {
    std::filesystem::path history = display;
    history += ".history";
    return history;
}

// The flusher flushes what is still waiting before it ends, so the descriptors are closed only
// after the join. The lock is released before joining, because the thread needs it to wake and
// finish.
HistoryFile::~HistoryFile() {
    if (flusher_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        flusher_.join();
    }
    if (fd_ >= 0) ::close(fd_);
    if (folderFd_ >= 0) ::close(folderFd_);
}

bool HistoryFile::open(const std::filesystem::path& path, std::string& error) {
    path_ = path;
    const std::string name = path.string();
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) {
        error = withReason("cannot open the folder of history file " + name, errno);
        return false;
    }
    const std::string leaf = path.filename().string();
    // What a run killed while writing a new file left.
    ::unlinkat(folderFd_, temporaryNameOf(path).c_str(), 0);
    fd_ = ::openat(folderFd_, leaf.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    // Only a missing file is made. Any other failure, such as a symbolic link refused by
    // O_NOFOLLOW, goes on to the error below.
    if (fd_ < 0 && errno == ENOENT) {
        int failed = 0;
        const std::vector<uint8_t> header = makeHeader();
        const bool made = replaceWhole(
            folderFd_, path,
            [&](int fd, uint64_t& end) {
                end = header.size();
                return writeAll(fd, header.data(), header.size(), 0);
            },
            failed);
        if (!made) {
            error = withReason("cannot create history file " + name, failed);
            return false;
        }
        fd_ = ::openat(folderFd_, leaf.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd_ < 0) {
        error = withReason("cannot open history file " + name, errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "history file " + name + " is not a regular file; it was left alone";
        return false;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    uint8_t header[HistoryHeaderBytes];
    // The whole header must match, so an empty file, another version or some other kind of file is
    // refused before anything in it is cut or written.
    if (size < HistoryHeaderBytes || !readAll(fd_, header, HistoryHeaderBytes, 0) ||
        std::memcmp(header, makeHeader().data(), HistoryHeaderBytes) != 0) {
        error = "history file " + name + " is not a MIRAVELT history of this version; it was left alone";
        return false;
    }
    // The records, up to the first that is cut short, damaged or out of place.
    uint64_t at = HistoryHeaderBytes;
    uint64_t highest = 0;
    std::vector<uint8_t> state;
    while (at + HistoryRecordHeadBytes <= size) {
        uint8_t headBytes[HistoryRecordHeadBytes];
        if (!readAll(fd_, headBytes, HistoryRecordHeadBytes, at)) break;
        const auto head = parseHead(headBytes);
        // The size is compared with what is left of the file before the state is read, so a record
        // cut short in its state ends the loop here.
        if (!head || at + HistoryRecordHeadBytes + head->size > size) break;
        state.resize(head->size);
        if (head->size > 0 && !readAll(fd_, state.data(), head->size, at + HistoryRecordHeadBytes)) break;
        if (recordCrc({headBytes, HistoryRecordHeadBytes}, state) != head->crc) break;
        if (!replay(list_, *head, at)) break;
        // Numbers of dropped states count as well: after states 1, 2 and 3 and a drop of 3, the
        // next state gets 4.
        highest = std::max(highest, head->number);
        at += HistoryRecordHeadBytes + head->size;
    }
    // The loop leaves at just after the last good record, so any difference from the size is the
    // part to drop. New records are written at that point and must not be followed by old bytes.
    if (at != size) {
        // Only the end can be cut short by a kill; whatever follows the first bad record goes with it.
        if (::ftruncate(fd_, static_cast<off_t>(at)) != 0) {
            error = withReason("cannot drop the damaged end of history file " + name, errno);
            return false;
        }
        notice_ = "history file " + name + ": its last " + std::to_string(size - at) +
                  " bytes were cut short or damaged (a run ended while writing them) and were dropped";
    }
    fileEnd_ = at;
    nextNumber_ = highest + 1;
    // The flusher starts with the first record written: a run that changes
    // nothing (a script, a look at the picture) starts no thread for it.
    return true;
}

std::size_t HistoryFile::count() const {
    std::lock_guard lock(mutex_);
    return list_.count();
}

std::size_t HistoryFile::stateBytes() const {
    std::lock_guard lock(mutex_);
    return list_.bytes();
}

std::size_t HistoryFile::position() const {
    std::lock_guard lock(mutex_);
    return list_.position();
}

// Can go down as well as up: a finished rewrite sets it to the end of the smaller file.
uint64_t HistoryFile::fileBytes() const {
    std::lock_guard lock(mutex_);
    return fileEnd_;
}

// The lock is held during the disk read as well, because a rewrite changes the descriptor and the
// offsets together, and an old offset means nothing in the new file.
std::optional<std::vector<uint8_t>> HistoryFile::read(std::size_t index, std::string& problem) {
    std::lock_guard lock(mutex_);
    if (index >= list_.count()) {
        problem = "no such state";
        return std::nullopt;
    }
    const Entry& entry = list_[index];
    // A state that never reached the file is kept as its whole record, so the head is skipped
    // here.
    if (entry.pending)
        return std::vector<uint8_t>(entry.pending->begin() + HistoryRecordHeadBytes, entry.pending->end());
    std::vector<uint8_t> record(HistoryRecordHeadBytes + entry.size);
    if (!readAll(fd_, record.data(), record.size(), entry.offset)) {
        problem = withReason("cannot read " + path_.string(), errno ? errno : EIO);
        return std::nullopt;
    }
    const auto head = parseHead(record.data());
    const std::span<const uint8_t> state(record.data() + HistoryRecordHeadBytes, entry.size);
    // The record is checked again although open or append knew it as good: the file may have
    // changed since. Kind, number and size are compared with the entry, so a valid record of some
    // other state is not returned in its place.
    if (!head || head->kind != HistoryRecordKind::State || head->number != entry.number ||
        head->size != entry.size || recordCrc(record, state) != head->crc) {
        problem = "its record in " + path_.string() + " is damaged";
        return std::nullopt;
    }
    return std::vector<uint8_t>(state.begin(), state.end());
}

// Whole or not at all: a write that fails is taken back, and from then on
// this run keeps its history in memory.
bool HistoryFile::writeRecord(const std::vector<uint8_t>& record, uint64_t& offset) {
    if (diskFailed_) return false;
    // fileEnd_ moves only after the whole record is written, so a failed write leaves it at the
    // end of the last whole record, the place to cut back to.
    if (!writeAll(fd_, record.data(), record.size(), fileEnd_)) {
        const int failed = errno ? errno : EIO;
        (void)::ftruncate(fd_, static_cast<off_t>(fileEnd_));
        diskFailed_ = true;
        problem_ = withReason("cannot write " + path_.string(), failed) +
                   "; the states it holds are whole, the ones after them are kept for this run only";
        return false;
    }
    offset = fileEnd_;
    fileEnd_ += record.size();
    unflushed_ = true;
    if (flushing_ != HistoryFlushing::OnThread) return true; // flushed by the call that wrote it
    // The new thread first waits for the lock the caller holds, then finds unflushed_ set, so the
    // first record needs no wake-up call.
    if (!flusher_.joinable())
        flusher_ = std::thread([this] { flusherLoop(); });
    else
        wake_.notify_one();
    return true;
}

bool HistoryFile::append(std::span<const uint8_t> state, std::string& problem) {
    // parseHead refuses the same sizes. A record outside them would be written, but would end the
    // reading of the file at the next start.
    if (state.empty() || state.size() > HistoryStateMaxBytes) {
        problem = "a state of " + std::to_string(state.size()) + " bytes";
        return false;
    }
    std::unique_lock lock(mutex_);
    // Taken before the list changes, and the same value that replay computes when it checks this
    // record later.
    const uint64_t follows = list_.empty() ? 0 : list_[list_.position()].number;
    Entry entry{nextNumber_++, state.size(), 0, nullptr};
    auto record = std::make_shared<const std::vector<uint8_t>>(
        makeRecord(HistoryRecordKind::State, entry.number, follows, state));
    // When the record did not reach the file, the entry keeps it in memory and read serves it from
    // there.
    if (!writeRecord(*record, entry.offset)) entry.pending = std::move(record);
    list_.append(std::move(entry));
    flushInCaller(lock);
    return true;
}

void HistoryFile::drop(std::size_t index) {
    std::unique_lock lock(mutex_);
    if (index >= list_.count()) return;
    uint64_t offset = 0;
    // The number has to be looked up before the list drops the entry. A failed write is not passed
    // on here: the drop still holds for this run, and takeProblem tells the user.
    writeRecord(makeRecord(HistoryRecordKind::Drop, list_[index].number, 0, {}), offset);
    list_.drop(index);
    flushInCaller(lock);
}

void HistoryFile::moveTo(std::size_t index) {
    std::unique_lock lock(mutex_);
    // A move to where the position already is writes nothing, so repeating it does not grow the
    // file.
    if (index >= list_.count() || index == list_.position()) return;
    uint64_t offset = 0;
    writeRecord(makeRecord(HistoryRecordKind::Move, list_[index].number, 0, {}), offset);
    list_.moveTo(index);
    flushInCaller(lock);
}

// Hands the message over once; the next call gets an empty string unless something new went wrong.
std::string HistoryFile::takeProblem() {
    std::lock_guard lock(mutex_);
    return std::exchange(problem_, {});
}

// Waits until all records are flushed and any rewrite is over. Without a thread it returns at
// once: either nothing was written or the callers flushed their own records.
void HistoryFile::settle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (!unflushed_ && !busy_) || !flusher_.joinable(); });
}

void HistoryFile::flusherLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Unflushed work is looked at before the wish to stop, so a stop that comes with records
        // waiting still gets them a round.
        wake_.wait(lock, [this] { return unflushed_ || stopping_; });
        if (!unflushed_) break; // stopping, with everything flushed
        flushRound(lock);
    }
    busy_ = false;
    idle_.notify_all();
}

// Entered and left with the lock held, but releases it during the slow disk work, so callers can
// go on adding records.
void HistoryFile::flushRound(std::unique_lock<std::mutex>& lock) {
    // Cleared before the flush, not after: a record written while fdatasync runs sets it again and
    // gets a round of its own. Clearing it afterwards would lose that request.
    unflushed_ = false;
    busy_ = true;
    const int fd = fd_;
    lock.unlock();
    const bool flushed = ::fdatasync(fd) == 0;
    // Saved before the lock is taken again, which could change errno.
    const int failed = errno;
    lock.lock();
    if (!flushed && !diskFailed_) {
        diskFailed_ = true;
        problem_ = withReason("cannot flush " + path_.string(), failed) +
                   "; the states after its last flush are kept for this run only";
    }
    if (rewriteDue()) {
        lock.unlock();
        rewrite();
        lock.lock();
    }
    busy_ = false;
    // A rewrite, or a record added meanwhile, sets unflushed_ again; those in settle then wait for
    // the next round.
    if (!unflushed_) idle_.notify_all();
}

// Does nothing when the thread does the flushing. The lock is given up and retaken inside each
// round, so callers must have finished their change to the list first.
void HistoryFile::flushInCaller(std::unique_lock<std::mutex>& lock) {
    // A rewrite leaves its new file to flush: a second round, and no rewrite is due after one.
    while (flushing_ == HistoryFlushing::InCaller && unflushed_) flushRound(lock);
}

bool HistoryFile::rewriteDue() const {
    // States held only in memory count as live bytes but are not in the file. They exist only
    // after a disk failure, so leaving here keeps them out of the subtraction below.
    if (diskFailed_ || rewriteFailed_) return false;
    const uint64_t dead = fileEnd_ - (HistoryHeaderBytes + liveBytes(list_));
    // Both limits must be met: enough dead bytes to be worth the work, and at least a third of the
    // file. In a file of 3000 bytes, 1000 dead bytes reach the third (3000 >= 3000) and 999 do not
    // (2997).
    return dead >= rewriteDeadBytes_ && dead * 3 >= fileEnd_;
}

// The states still kept, written into a new file that replaces the old one
// only once it is whole on the disk. The program goes on meanwhile: what it
// adds to the old file is copied over at the end, under the lock.
void HistoryFile::rewrite() {
    std::deque<Entry> kept;
    std::size_t position = 0;
    uint64_t copiedUpTo = 0;
    int oldFd = -1;
    {
        // Later records go after copiedUpTo and never change what lies before it, so the snapshot
        // can be copied from the old file without the lock.
        std::lock_guard lock(mutex_);
        kept = list_.entries();
        position = list_.position();
        copiedUpTo = fileEnd_;
        oldFd = fd_;
    }
    const std::string temporary = temporaryNameOf(path_);
    const int fd =
        ::openat(folderFd_, temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        rewriteFailed_ = true;
        return;
    }
    // The history as the new file describes it. Every record is replayed into it before it is
    // written, which proves that the next open will accept the new file and gives the new offsets.
    HistoryList<Entry> fresh;
    uint64_t end = 0;
    std::vector<uint8_t> record;
    // A record from the old file, checked, then its copy at the new file's end.
    auto copy =
        [&](uint64_t from, std::size_t size,
            const std::function<std::vector<uint8_t>(const Head&, std::span<const uint8_t>)>& remake) {
            record.resize(HistoryRecordHeadBytes + size);
            if (!readAll(oldFd, record.data(), record.size(), from)) return false;
            const auto head = parseHead(record.data());
            const std::span<const uint8_t> state(record.data() + HistoryRecordHeadBytes, size);
            // A damaged record ends the rewrite, so damage is not copied under a fresh checksum.
            if (!head || head->size != size || recordCrc(record, state) != head->crc) return false;
            const std::vector<uint8_t> made = remake(*head, state);
            const auto madeHead = parseHead(made.data());
            if (!madeHead || !replay(fresh, *madeHead, end) || !writeAll(fd, made.data(), made.size(), end))
                return false;
            end += made.size();
            return true;
        };
    bool ok = true;
    {
        const std::vector<uint8_t> header = makeHeader();
        ok = writeAll(fd, header.data(), header.size(), 0);
        end = header.size();
    }
    uint64_t follows = 0;
    for (const Entry& e : kept) {
        // A state held only in memory has no record to copy.
        if (!ok || e.pending) {
            ok = false;
            break;
        }
        // The records are made anew because the predecessor may be gone. With states 1, 2 and 3
        // and 2 dropped, the old record of 3 says it follows 2, and the new one must say 1.
        ok = copy(e.offset, e.size, [&](const Head& h, std::span<const uint8_t> state) {
            return makeRecord(HistoryRecordKind::State, h.number, follows, state);
        });
        follows = e.number;
    }
    // Writing the states in order leaves the position on the last one, so a move is needed only
    // when it was elsewhere.
    if (ok && !kept.empty() && position + 1 != kept.size()) {
        const std::vector<uint8_t> move = makeRecord(HistoryRecordKind::Move, kept[position].number, 0, {});
        const auto head = parseHead(move.data());
        ok = replay(fresh, *head, end) && writeAll(fd, move.data(), move.size(), end);
        end += move.size();
    }
    // The long flush happens before the lock is taken, so that callers are not held up by it.
    ok = ok && ::fsync(fd) == 0;
    std::unique_lock lock(mutex_);
    // What came meanwhile, record by record as the old file has it.
    while (ok && copiedUpTo < fileEnd_) {
        uint8_t headBytes[HistoryRecordHeadBytes];
        const auto head = readAll(oldFd, headBytes, HistoryRecordHeadBytes, copiedUpTo) ? parseHead(headBytes)
                                                                                        : std::nullopt;
        ok = head &&
             copy(copiedUpTo, head->size, [&](const Head&, std::span<const uint8_t>) { return record; });
        if (head) copiedUpTo += HistoryRecordHeadBytes + head->size;
    }
    // On failure the old file stays in use with all its records, and no other rewrite is tried in
    // this run.
    if (!ok || ::renameat(folderFd_, temporary.c_str(), folderFd_, path_.filename().c_str()) != 0) {
        ::close(fd);
        ::unlinkat(folderFd_, temporary.c_str(), 0);
        rewriteFailed_ = true;
        return;
    }
    // From here to the unlock the descriptor, the end and the offsets change as one step, so that
    // no reader uses an old offset with the new file.
    fd_ = fd;
    fileEnd_ = end;
    // A state whose write failed during the copying is not in the new file; it is not found here
    // and goes on being served from memory.
    for (std::size_t i = 0; i < list_.count(); ++i)
        if (const std::size_t at = fresh.find(list_[i].number); at != HistoryList<Entry>::NotFound)
            list_[i].offset = fresh[at].offset;
    // The records copied under the lock came after the fsync, so the new file needs one more flush
    // round.
    unflushed_ = true;
    lock.unlock();
    ::close(oldFd);
    ::fsync(folderFd_);
}

} // namespace miravelt
