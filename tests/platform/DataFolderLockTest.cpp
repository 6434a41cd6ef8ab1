// One game per data folder: the lock excludes a second holder (in this process too), says who
// holds it, frees the folder when its holder ends, and tells a folder where no lock can be made.
#include <filesystem>
#include <fstream>
#include <utility>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/io/DataFolderLock.h"
#include "support/TempDataFolder.h"

namespace {

using Status = hb::DataFolderLock::Status;

TEST(DataFolderLock, OneHolderAtATimeAndTheFolderIsFreeWhenItEnds) {
  hb::test::TempDataFolder folder;
  {
    hb::DataFolderLock first = hb::DataFolderLock::Take(folder.Path());
    ASSERT_EQ(first.State(), Status::Held);
    hb::DataFolderLock second = hb::DataFolderLock::Take(folder.Path());
    EXPECT_EQ(second.State(), Status::Busy);
    EXPECT_EQ(second.OwnerPid(), getpid());
    hb::DataFolderLock moved = std::move(first);  // the lock goes with the object
    EXPECT_EQ(moved.State(), Status::Held);
    EXPECT_EQ(hb::DataFolderLock::Take(folder.Path()).State(), Status::Busy);
  }
  EXPECT_EQ(hb::DataFolderLock::Take(folder.Path()).State(), Status::Held);

  // A holder that dies without cleaning up (here a child killed outright) frees the folder too.
  pid_t child = fork();
  if (child == 0) {
    hb::DataFolderLock held = hb::DataFolderLock::Take(folder.Path());
    if (held.State() == Status::Held) raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not get the lock";
  std::ifstream pid(hb::DataFolderLock::FileIn(folder.Path()));
  long written = 0;
  pid >> written;
  EXPECT_EQ(written, child);  // the holder said who it was
  EXPECT_EQ(hb::DataFolderLock::Take(folder.Path()).State(), Status::Held);
}

TEST(DataFolderLock, AFolderWhereNoLockCanBeMadeIsUnavailableWithTheReason) {
  hb::test::TempDataFolder folder;
  std::ofstream(folder.Path() / "file") << "x";
  hb::DataFolderLock lock = hb::DataFolderLock::Take(folder.Path() / "file" / "data");
  EXPECT_EQ(lock.State(), Status::Unavailable);
  EXPECT_NE(lock.Reason().find("Not a directory"), std::string::npos) << lock.Reason();
}

}  // namespace
