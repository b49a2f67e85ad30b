// A file of the player's that no save may lose, in the writable path: the last good one is kept
// beside it as NAME.prev, and a damaged one as NAME.damaged before a save replaces it. It knows
// bytes, not what they mean: its owner reads them, says which were good and which damaged, and
// hands it the new bytes to write. Progress keeps the progress file with it; any other file of
// the same kind can be kept the same way.
//
// The rules it holds to:
// - a file that cannot be read (other than by not being there) is never written over: a main file
//   unreadable at start refuses every save of the run, an unreadable .prev or .damaged is left as
//   it is, and so is a folder, FIFO, socket or device in the place of either;
// - the main file is never missing at any point of a save: the old one is kept by a second link
//   (a copy where links fail) before the new one is renamed over it;
// - at start, temporary files left by a killed save are removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KeptFile {
  public:
    // `label` names it in log lines ("progress" gives "progress file ..."); `name` is the file's
    // name in the writable path.
    KeptFile(std::string label, std::string name);

    std::string path() const;
    std::string sidePath(const char* suffix) const;

    enum class Found { Missing, Unreadable, Bytes };
    // At start: removes what killed saves left, then reads the main file. An unreadable one
    // refuses the saves of this run; `error` says why it could not be read.
    Found startReading(std::vector<uint8_t>& bytes, std::string& error);
    // The last good file. An unreadable one is logged once and never written over.
    Found readPrevious(std::vector<uint8_t>& bytes, std::string& error);
    bool mainUnreadable() const { return unreadableMain; }

    // What the owner made of bytes it read: deciphered and taken, or damaged.
    void markGood(const std::vector<uint8_t>& bytes) { remember(bytes, true); }
    void markDamaged(const std::vector<uint8_t>& bytes) { remember(bytes, false); }

    // A main file or .prev on disk now whose bytes the owner has not seen (another game wrote it,
    // or a .prev from before this run): true with its bytes and path, main file first.
    bool unseenOnDisk(std::vector<uint8_t>& bytes, std::string* where = nullptr) const;

    // Replaces the main file with `bytes`, keeping the old one as .prev (good) or .damaged
    // (damaged). False, with one log line, when nothing was written.
    bool write(const std::vector<uint8_t>& bytes);

  private:
    struct Seen {
        std::vector<uint8_t> bytes;
        bool good;
    };
    enum class Side { Kept, LeftAlone, Failed };

    void remember(const std::vector<uint8_t>& bytes, bool good);
    const Seen* find(const std::vector<uint8_t>& bytes) const;
    // Keeps the main file's `bytes` at `suffix` beside it, unless what is there must be left.
    Side keepBeside(const char* suffix, const std::vector<uint8_t>& bytes, std::string& error);

    std::string label;
    std::string name;
    std::vector<Seen> seen;  // newest last, a few at most
    bool unreadableMain = false;
    bool unreadablePrevious = false;
    bool refusalLogged = false;
    bool sideLogged[2] = {false, false};  // .prev, .damaged: left alone, said once
};
