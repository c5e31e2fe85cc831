#pragma once
// The picture's history on the disk: one file, `<display file>.history`
// beside the display file, that only ever grows at its end by whole records,
// each with its length and a CRC-32. Each record is written into the file
// when it is made, as the picture is into the display file, so that a kill
// or a crash of the program right after loses none; a thread of its own then
// flushes the file to the disk (fdatasync), as many records at a time as
// came meanwhile, so that a command never waits for the disk (a build without
// threads flushes in the call that wrote them instead). A kill at any
// instant leaves whole records and at most one cut short at the end, which
// the next opening drops. When the records of states long dropped make up a
// third of the file (and 1 MB), the thread writes the states still kept into
// a new file beside it, flushes it and renames it over the old one.
//
// Byte layout, little-endian:
//
//   the file's header, 16 bytes
//   offset  size  content
//   0       8     magic "MIRAHIST"
//   8       2     version, 1
//   10      6     0
//
//   then records one after another, each a 32-byte head and P bytes
//   0       1     kind: 1 a state is kept, 2 the position moves, 3 a state is dropped
//   1       3     0
//   4       4     P: a state's bytes (1 to 1,048,576); 0 for the other kinds
//   8       8     S: the number of the state (numbers grow by one with every state kept)
//   16      8     kind 1: the number of the state the position was at, which the new
//                 one follows (0 while there was none); else 0
//   24      4     CRC-32 of bytes 0 to 23 and the P bytes
//   28      4     0
//   32      P     the state (kind 1)
//
// Read in order the records rebuild the history by the rules of HistoryList:
// a kept state drops every state after the position, follows it and becomes
// the position; a move puts the position on S; a drop removes S. A record
// that breaks this (a state not following the position or numbered no higher
// than it, a number not kept) ends the history as a record cut short does.

#include "platform/video/history_store.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace miravelt {

inline constexpr std::size_t HistoryHeaderBytes = 16;
inline constexpr std::size_t HistoryRecordHeadBytes = 32;
inline constexpr char HistoryMagic[9] = "MIRAHIST";
inline constexpr uint16_t HistoryVersion = 1;
enum class HistoryRecordKind : uint8_t { State = 1, Move = 2, Drop = 3 };

// The file is written afresh once this many bytes of it, and a third of it, are records no longer needed.
inline constexpr uint64_t HistoryRewriteDeadBytes = uint64_t{1} << 20;

// Where the file is flushed and rewritten: on a thread of its own, or in the
// call that wrote the records (for the WebAssembly builds, which have no threads).
enum class HistoryFlushing : uint8_t { OnThread, InCaller };
#ifdef __EMSCRIPTEN__
inline constexpr HistoryFlushing HostHistoryFlushing = HistoryFlushing::InCaller;
#else
inline constexpr HistoryFlushing HostHistoryFlushing = HistoryFlushing::OnThread;
#endif

class HistoryFile final : public HistoryStore {
  public:
    explicit HistoryFile(uint64_t rewriteDeadBytes = HistoryRewriteDeadBytes,
                         HistoryFlushing flushing = HostHistoryFlushing)
        : rewriteDeadBytes_(rewriteDeadBytes), flushing_(flushing) {}
    // The file is flushed first.
    ~HistoryFile() override;
    HistoryFile(const HistoryFile&) = delete;
    HistoryFile& operator=(const HistoryFile&) = delete;

    // Opens the file, or makes it (whole, by rename) when there is none. False,
    // with a message for the user, when it cannot be used: it is left alone.
    bool open(const std::filesystem::path& path, std::string& error);
    // What opening did with an end it could not use, for the user; empty when all was well.
    const std::string& notice() const { return notice_; }

    // The history file of a display file: its name with ".history" after it.
    static std::filesystem::path pathFor(const std::filesystem::path& display);

    std::size_t count() const override;
    std::size_t stateBytes() const override;
    std::size_t position() const override;
    std::optional<std::vector<uint8_t>> read(std::size_t index, std::string& problem) override;
    bool append(std::span<const uint8_t> state, std::string& problem) override;
    void drop(std::size_t index) override;
    void moveTo(std::size_t index) override;
    std::string takeProblem() override;
    // Returns once the file is flushed and no rewrite runs.
    void settle() override;

    // The bytes of the file as written so far, for the tests.
    uint64_t fileBytes() const;

  private:
    // A state: its record's head at `offset` in the file, or, once the disk
    // has failed, its record in `pending` for the rest of the run.
    struct Entry {
        uint64_t number = 0;
        std::size_t size = 0;
        uint64_t offset = 0;
        std::shared_ptr<const std::vector<uint8_t>> pending;
    };

    // Writes a record at the end of the file: false once the disk has failed.
    bool writeRecord(const std::vector<uint8_t>& record, uint64_t& offset);
    void flusherLoop();
    // The file flushed, then rewritten when due; called with the lock held, let go around the disk's work.
    void flushRound(std::unique_lock<std::mutex>& lock);
    // InCaller: the rounds the records just written need, before the call returns.
    void flushInCaller(std::unique_lock<std::mutex>& lock);
    bool rewriteDue() const;
    void rewrite();

    uint64_t rewriteDeadBytes_;
    HistoryFlushing flushing_;
    std::filesystem::path path_;
    int folderFd_ = -1;
    std::string notice_;

    // All of it guarded by mutex_; the flusher alone swaps fd_ (a rewrite).
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    HistoryList<Entry> list_;
    uint64_t nextNumber_ = 1;
    int fd_ = -1;
    uint64_t fileEnd_ = 0;
    bool unflushed_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    bool diskFailed_ = false;
    bool rewriteFailed_ = false;
    std::string problem_;
    std::thread flusher_;
};

} // namespace miravelt
