#pragma once

#include <filesystem>

namespace enginetest {

// The calls a test program makes on one file's name, watched from inside the program: a program
// that links WatchedFile.cpp has open(), rename() and fsync() of its own, found ahead of the C
// library's, which pass every call on another name through. Opens of the watched name can be made
// to fail with an error (as a failing disk or a permission does, for root as well), always or a
// number of times, or to wait until they are released; renames onto it and syncs of the temporary
// files written for it (".<name>.tmp-...") can be made to fail as a full or failing disk does; opens
// of it and renames onto it are counted. One watch at a time; any thread.
class WatchedFile {
public:
    explicit WatchedFile(const std::filesystem::path& file);
    // Releases held opens and ends the watch.
    ~WatchedFile();
    WatchedFile(const WatchedFile&) = delete;
    WatchedFile& operator=(const WatchedFile&) = delete;

    // Opens of the name fail with `error` from now on (the next `times` of them, when given); 0
    // lets them through again.
    void FailOpens(int error, int times = -1);
    // Renames onto the name, and syncs of its temporary files, fail with `error`; 0 lets them through.
    void FailRenames(int error);
    void FailSyncs(int error);
    // Opens of the name wait from now on, until ReleaseOpens.
    void HoldOpens();
    // Waits until an open is held; false when none came within a limit far above any loaded run.
    bool WaitForHeldOpen();
    void ReleaseOpens();

    int opens() const;
    int renames() const;
};

}  // namespace enginetest
